#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

// Appends values to a file image in the game's byte order (little-endian), whatever the host's.
namespace testsupport {

// The low `width` bytes of v, least significant first.
inline void PutLE(std::vector<uint8_t>& out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A number in its own width; floats as their IEEE bits.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_floating_point_v<T>) {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8);
        std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t> bits;
        std::memcpy(&bits, &v, sizeof(T));
        PutLE(out, bits, sizeof(T));
    } else {
        PutLE(out, static_cast<uint64_t>(v), sizeof(T));  // sign extension keeps the low bytes right
    }
}

// A 16-bit length, then every byte; past 65535 bytes the length wraps but no byte is dropped.
inline void PutText16(std::vector<uint8_t>& out, const std::string& text) {
    Put<uint16_t>(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Writes a file image to disk; false when the file cannot be written.
inline bool WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace testsupport
