#include "engine/platform/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "engine/base/FileUtils.h"

namespace engine {
namespace {

// One entry per line: the name and the secret, each in hex, separated by a space.
std::string toHex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool fromHex(const std::string& s, std::string& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexValue(s[i]), lo = hexValue(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
    }
    return true;
}

using Entries = std::map<std::string, std::string>;

// Lines that do not parse are dropped. False when the file exists but cannot be read, so that a rewrite
// never drops the other entries.
bool readEntries(const std::string& path, Entries& entries) {
    entries.clear();
    auto& fu = FileUtils::getInstance();
    if (!fu.isFileExist(path)) return true;
    std::vector<uint8_t> data;
    if (!fu.getFileData(path, data)) return false;
    std::string text(data.begin(), data.end());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        size_t sp = line.find(' ');
        std::string name, secret;
        if (sp != std::string::npos && fromHex(line.substr(0, sp), name) &&
            fromHex(line.substr(sp + 1), secret))
            entries[name] = secret;
    }
    return true;
}

// The temporary file is created with mode 0600 from the start, so the secrets are never readable by others.
bool writeEntries(const std::string& path, const Entries& entries) {
    if (entries.empty()) {
        std::remove(path.c_str());
        return !FileUtils::getInstance().isFileExist(path);
    }
    std::string text;
    for (const auto& [name, secret] : entries) text += toHex(name) + " " + toHex(secret) + "\n";
    std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

CredentialStore& CredentialStore::getInstance() {
    static CredentialStore instance;
    return instance;
}

std::string CredentialStore::getPath() const {
    return FileUtils::getInstance().getWritablePath() + "credentials";
}

bool CredentialStore::store(const std::string& name, const std::string& secret) {
    std::string path = getPath();
    Entries entries;
    if (!readEntries(path, entries)) return false;
    entries[name] = secret;
    return writeEntries(path, entries);
}

bool CredentialStore::fetch(const std::string& name, std::string& secret) const {
    secret.clear();
    Entries entries;
    if (!readEntries(getPath(), entries)) return false;
    auto it = entries.find(name);
    if (it == entries.end()) return false;
    secret = it->second;
    return true;
}

bool CredentialStore::remove(const std::string& name) {
    std::string path = getPath();
    Entries entries;
    if (!readEntries(path, entries)) return false;
    if (entries.erase(name) == 0) return true;
    return writeEntries(path, entries);
}

}  // namespace engine
