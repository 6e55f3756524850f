/*
 * Builds the bytes of a sprite sheet: the image name, the sprite count, then each sprite's six
 * numbers and its damage and attack grids. PutGrid turns a grid's text into one byte per cell,
 * taking the dimensions from the sprite and not from the text.
 */
#include "tools/lib/NsprWriter.h"

#include "tools/lib/ByteWriter.h"

namespace testsupport {

namespace {

void PutGrid(std::vector<uint8_t>& out, const NsprGrid& grid, const NsprSprite& s) {
    Put<uint8_t>(out, grid.flag);
    if (!grid.flag) return;
    Put<int8_t>(out, grid.cell);
    int cell = grid.cell;
    if (cell < 1 || cell > s.w || cell > s.h) return;
    // Rounded up so that a part cell at the edge counts: a 10 by 7 sprite with cell 4 has 3
    // columns and 2 rows, so 6 grid bytes.
    int cols = (s.w + cell - 1) / cell, rows = (s.h + cell - 1) / cell;
    // The bytes go column by column although the text is held by rows. Missing rows or characters
    // count as empty.
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            bool solid = j < static_cast<int>(grid.rows.size()) &&
                         i < static_cast<int>(grid.rows[j].size()) && grid.rows[j][i] == '#';
            Put<uint8_t>(out, solid ? 1 : 0);
        }
}

}  // namespace

NsprGrid NsprSolidGrid(int8_t cell, std::vector<std::string> rows) {
    NsprGrid g;
    g.flag = 1;
    g.cell = cell;
    g.rows = std::move(rows);
    return g;
}

std::vector<uint8_t> WriteNspr(const NsprSheet& sheet) {
    std::vector<uint8_t> out;
    PutText16(out, sheet.image);
    Put<uint16_t>(out, static_cast<uint16_t>(sheet.sprites.size()));
    for (const NsprSprite& s : sheet.sprites) {
        Put(out, s.x);
        Put(out, s.y);
        Put(out, s.w);
        Put(out, s.h);
        Put(out, s.cx);
        Put(out, s.cy);
        PutGrid(out, s.damage, s);
        PutGrid(out, s.attack, s);
    }
    return out;
}

bool WriteNsprFile(const std::string& path, const NsprSheet& sheet) {
    return WriteBytesFile(path, WriteNspr(sheet));
}

}  // namespace testsupport
