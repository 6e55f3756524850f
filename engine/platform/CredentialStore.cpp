#include "engine/platform/CredentialStore.h"

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/FileUtils.h"

namespace engine {
namespace {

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

using Entries = CredentialStore::Entries;

}  // namespace

bool CredentialStore::parseEntries(const std::vector<uint8_t>& data, Entries& entries) {
    entries.clear();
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
    return !entries.empty();
}

std::string CredentialStore::formatEntries(const Entries& entries) {
    std::string text;
    for (const auto& [name, secret] : entries) text += toHex(name) + " " + toHex(secret) + "\n";
    return text;
}

namespace {

// False when the file exists but cannot be read.
bool readEntries(const std::string& path, Entries& entries) {
    entries.clear();
    auto& fu = FileUtils::getInstance();
    if (!fu.isFileExist(path)) return true;
    std::vector<uint8_t> data;
    if (!fu.getFileData(path, data)) return false;
    CredentialStore::parseEntries(data, entries);
    return true;
}

// Reads, changes and writes the entries under the file's lock, so that two processes storing different
// names keep both. A file that gave no entry is moved aside first, never overwritten; the temporary file is
// made with mode 0600 from the start, so the secrets are never readable by others.
bool rewriteEntries(const std::string& path, const std::function<bool(Entries&)>& change) {
    auto& fu = FileUtils::getInstance();
    bool keptAside = true;
    const bool ok = fu.updateFileAtomic(
        path,
        [&](const std::vector<uint8_t>* current, std::string& next) {
            Entries entries;
            // A file that gave no entry may once have held a secret.
            if (current && !CredentialStore::parseEntries(*current, entries)) {
                std::string aside = fu.keepAside(path);
                if (aside.empty()) {
                    keptAside = false;
                    return FileUtils::Update::Keep;
                }
                std::fprintf(stderr, "CredentialStore: %s holds no entry; kept as %s\n", path.c_str(),
                             aside.c_str());
            }
            if (!change(entries)) return FileUtils::Update::Keep;
            if (entries.empty()) return FileUtils::Update::Remove;
            next = CredentialStore::formatEntries(entries);
            return FileUtils::Update::Write;
        },
        0600);
    return ok && keptAside;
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
    return rewriteEntries(getPath(), [&](Entries& entries) {
        entries[name] = secret;
        return true;
    });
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
    return rewriteEntries(getPath(), [&](Entries& entries) { return entries.erase(name) > 0; });
}

}  // namespace engine
