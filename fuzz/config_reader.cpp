// Configuration file images: read, written back as version 11 and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/NGameConfig.h"

// Round trip of one configuration image; a refused one ends the run, since there is nothing to
// write back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NGameConfig config;
    if (!config.ReadConfigData(data, size)) return 0;
    std::string image = config.BuildConfigData();
    // A fresh object, so that the fields compared below cannot be left over from the first read.
    NGameConfig again;
    int version = 0;
    if (!again.ReadConfigData(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &version) ||
        version != NGameConfig::kVersion ||
        std::strcmp(again.GetGameAccount(), config.GetGameAccount()) != 0 ||
        again.GetLanguage() != config.GetLanguage() || again.GetResVersion() != config.GetResVersion())
        std::abort();
    return 0;
}
