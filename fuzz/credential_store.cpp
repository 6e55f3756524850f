// The credential store's file as found on disk: read, and a secret stored over it reads back while the other
// entries it held stay readable. In memory: the file's text is what the store reads and writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/CredentialStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::CredentialStore;
    CredentialStore::Entries entries;
    CredentialStore::parseEntries(std::vector<uint8_t>(data, data + size), entries);
    const CredentialStore::Entries before = entries;
    entries["fuzz"] = std::string("p\0w\n ", 5);
    const std::string text = CredentialStore::formatEntries(entries);
    CredentialStore::Entries back;
    if (!CredentialStore::parseEntries(std::vector<uint8_t>(text.begin(), text.end()), back)) std::abort();
    if (back != entries) std::abort();
    back.erase("fuzz");
    for (const auto& [name, secret] : before)
        if (name != "fuzz" && (!back.count(name) || back[name] != secret)) std::abort();
    return 0;
}
