#pragma once

#include <string>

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

private:
    CredentialStore() = default;
};

}  // namespace engine
