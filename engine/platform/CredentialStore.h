#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The application's secret store: secrets filed under a name. On this desktop it is one file in the writable
// folder that only the user can read (mode 0600), rewritten whole through a temporary file and a rename.
// Secrets are never logged.
class CredentialStore {
public:
    static CredentialStore& getInstance();

    bool store(const std::string& name, const std::string& secret);
    // False (and an empty secret) when nothing is filed under the name or the store cannot be read.
    bool fetch(const std::string& name, std::string& secret) const;
    // True when the name is absent afterwards.
    bool remove(const std::string& name);

    // The store's file (in the current writable folder).
    std::string getPath() const;

    // The file's text: one entry a line, the name and the secret each in hex, separated by a space. Lines
    // that do not parse are dropped; true when at least one entry was read.
    using Entries = std::map<std::string, std::string>;
    static bool parseEntries(const std::vector<uint8_t>& data, Entries& entries);
    static std::string formatEntries(const Entries& entries);

private:
    CredentialStore() = default;
};

}  // namespace engine
