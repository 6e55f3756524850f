// Pictures as they arrive from any address (friends' photos): decoded, and a decoded picture is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithImageData(data, size)) return 0;
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || w > engine::Image::kMaxSide || h > engine::Image::kMaxSide ||
        image.getData().size() != size_t(w) * size_t(h) * 4)
        std::abort();
    image.premultiplyAlpha();
    return 0;
}
