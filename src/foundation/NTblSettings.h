#pragma once

#include <cstddef>
#include <cstdint>

// The three fixed values of our table file format. The data files (the sample-data generator, the test
// writer) are produced with the same values, so change them only together with the data.
namespace NTblSettings {

// Fewer than 32 bytes, and no byte may equal the text key (its scrambled form would hold a zero byte).
inline constexpr char kMarker[] = "QBTBL:scrambled-table:v1";
inline constexpr uint8_t kTextKey = 0x5A;
inline constexpr uint8_t kBodyKey = 0xA7;
inline constexpr size_t kMarkerBlockSize = 32;

constexpr bool MarkerIsUsable() {
    size_t n = sizeof(kMarker) - 1;
    if (n == 0 || n >= kMarkerBlockSize) return false;
    for (size_t i = 0; i < n; ++i)
        if (static_cast<uint8_t>(kMarker[i]) == kTextKey) return false;
    return true;
}
static_assert(MarkerIsUsable(), "the marker must scramble to a text without zero bytes");

}  // namespace NTblSettings
