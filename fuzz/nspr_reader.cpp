// Sprite-sheet file images: read, then every record, grid and anchor walked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anim/NSpriteTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* sheet = new NSpriteTexture();
    if (sheet->ReadSams(data, size)) {
        for (int i = 0; i < sheet->GetSpriteCount(); ++i) {
            CSpriteData* d = sheet->GetSpriteData(i);
            if (!d) std::abort();
            sheet->GetSpriteCenter(i);
            for (bool attack : {false, true}) {
                const CSpriteData::Grid& grid = d->GetGrid(attack, false);
                const CSpriteData::Grid& mirrored = d->GetGrid(attack, true);
                // Equal sizes come first: the mirrored index below is computed from the size of
                // the plain grid.
                if (grid.size() != mirrored.size()) std::abort();
                int cell = d->GetGridCell(attack);
                for (size_t c = 0; c < grid.size(); ++c) {
                    // Mirroring reverses the columns and leaves the rows alone: with three
                    // columns, 0 is compared with 2, 1 with 1 and 2 with 0.
                    if (grid[c] != mirrored[grid.size() - 1 - c]) std::abort();
                    // A cell is a flag, 0 or 1.
                    for (size_t r = 0; r < grid[c].size(); ++r)
                        if (grid[c][r] > 1) std::abort();
                    // An empty column has no row 0 to ask a rectangle for.
                    if (!grid[c].empty()) d->GetCellRect(static_cast<int>(c), 0, cell);
                }
            }
        }
    }
    sheet->release();
    return 0;
}
