#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One collision grid of a sprite, drawn as rows of text from the top: '#' a solid cell, anything else empty.
// A set flag with a cell that does not fit the sprite writes the cell byte and no grid bytes.
struct NsprGrid {
    uint8_t flag = 0;
    int8_t cell = 0;
    std::vector<std::string> rows;
};

struct NsprSprite {
    uint16_t x = 0, y = 0, w = 0, h = 0;
    int16_t cx = 0, cy = 0;
    NsprGrid damage;
    NsprGrid attack;
};

struct NsprSheet {
    std::string image;
    std::vector<NsprSprite> sprites;
};

// A grid of the given cell side; the rows as above.
NsprGrid NsprSolidGrid(int8_t cell, std::vector<std::string> rows);

// The ".nspr" file image of a sheet.
std::vector<uint8_t> WriteNspr(const NsprSheet& sheet);
bool WriteNsprFile(const std::string& path, const NsprSheet& sheet);

}  // namespace testsupport
