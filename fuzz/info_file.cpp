// The download server's information file: one line of fields, a notice, or anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shell/NTitleScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The title reads no more than this of the file either.
    if (size > 64 * 1024) return 0;
    stCdnInfo info;
    NTitleScene::ParseCdnInfo(std::string(reinterpret_cast<const char*>(data), size), info);
    return 0;
}
