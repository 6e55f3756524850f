// Colour mark-up of chat lines and table texts: the runs put together are the text without its mark-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/ColorMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const engine::TextRun& run : engine::parseColorMarkup(text)) {
        if (run.text.empty()) std::abort();
        joined += run.text;
    }
    if (joined != engine::stripColorMarkup(text) || joined.size() > size) std::abort();
    return 0;
}
