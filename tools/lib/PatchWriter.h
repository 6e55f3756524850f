#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The download server's files: the information file, a version's archive list and a zip archive.
std::string CdnInfoText(const std::string& label, const std::string& host, const std::string& page);
std::vector<uint8_t> PatchListBytes(const std::vector<int32_t>& sizes);
// A zip archive of the given (name, bytes) entries, stored as named (no checks: tests build bad ones too).
// Entries carry a fixed time so that the same files give the same archive.
bool ZipArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                std::vector<uint8_t>& out);

}  // namespace testsupport
