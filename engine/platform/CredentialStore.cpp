#include "engine/platform/CredentialStore.h"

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
// never drops the other entries. `damaged` tells of a file that is there but gave no entry at all (empty, or
// nothing but lines that do not parse): it may once have held a secret and is kept aside before a rewrite.
bool readEntries(const std::string& path, Entries& entries, bool* damaged = nullptr) {
    entries.clear();
    if (damaged) *damaged = false;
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
    if (damaged) *damaged = entries.empty();
    return true;
}

// Through the shared atomic write, its temporary file created with mode 0600 from the start, so the secrets
// are never readable by others and two writers never tear the file.
bool writeEntries(const std::string& path, const Entries& entries) {
    if (entries.empty()) {
        std::remove(path.c_str());
        return !FileUtils::getInstance().isFileExist(path);
    }
    std::string text;
    for (const auto& [name, secret] : entries) text += toHex(name) + " " + toHex(secret) + "\n";
    return FileUtils::getInstance().writeFileAtomic(path, text.data(), text.size(), 0600);
}

// Reads the entries for a rewrite: a file that gave none is moved aside first, never overwritten.
bool readForRewrite(const std::string& path, Entries& entries) {
    bool damaged = false;
    if (!readEntries(path, entries, &damaged)) return false;
    if (damaged) {
        std::string aside = FileUtils::getInstance().keepAside(path);
        if (aside.empty()) return false;
        std::fprintf(stderr, "CredentialStore: %s holds no entry; kept as %s\n", path.c_str(), aside.c_str());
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
    if (!readForRewrite(path, entries)) return false;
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
    if (!readForRewrite(path, entries)) return false;
    if (entries.erase(name) == 0) return true;
    return writeEntries(path, entries);
}

}  // namespace engine
