#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

// One sprite of a sheet: its rectangle in the image, its pivot and its two optional collision grids.
// Grids are stored column by column (grid[i][j]: column i, row j from the top); 1 marks a solid cell.
class CSpriteData {
public:
    using Grid = std::vector<std::vector<uint8_t>>;

    uint16_t x = 0, y = 0, w = 0, h = 0;
    int16_t cx = 0, cy = 0;

    uint8_t bDamage = 0;
    int8_t nDamageCell = 0;
    Grid DamageColl;
    Grid RDamageColl;  // mirrored: column i is column (columns - 1 - i), for a sprite drawn flipped
    int32_t nDamageCols = 0, nDamageRows = 0;

    uint8_t bAtt = 0;
    int8_t nAttCell = 0;
    Grid AttColl;
    Grid RAttColl;
    int32_t nAttCols = 0, nAttRows = 0;

    // Whether a cell side fits this sprite (1 <= cell <= w and cell <= h).
    bool IsValidCell(int cell) const { return cell >= 1 && cell <= w && cell <= h; }
    // Columns and rows of a grid with that cell side; 0 for an invalid cell.
    int GridCols(int cell) const { return IsValidCell(cell) ? (w + cell - 1) / cell : 0; }
    int GridRows(int cell) const { return IsValidCell(cell) ? (h + cell - 1) / cell : 0; }

    void SetDamageColl(int cell);
    void SetAttColl(int cell);
    void SetRDamageColl();
    void SetRAttColl();
    void DelDamageColl();
    void DelAttColl();

    // The grid a test reads: attack or damage, plain or mirrored.
    const Grid& GetGrid(bool attack, bool mirrored) const;
    int GetGridCell(bool attack) const { return attack ? nAttCell : nDamageCell; }
    // The square of cell (i, j) in the sprite's node space (origin bottom-left, y up).
    engine::Rect GetCellRect(int i, int j, int cell) const;
    // Whether some solid cell of a grid, in world space through `node`'s transform, passes `hits`.
    bool AnySolidCell(bool attack, bool mirrored, const engine::Node& node,
                      const std::function<bool(const engine::Rect&)>& hits) const;
};

// A sprite waiting for its sheet's image, with the rectangle it will show.
struct stReserveSprite {
    engine::Sprite* pSprite = nullptr;  // one reference held
    engine::Rect rect;
};

// A sprite sheet: an engine texture that also carries the sprite records of its ".nspr" file.
class NSpriteTexture : public engine::Texture2D {
public:
    static constexpr size_t kNameSize = 64;  // 63 characters and a terminator
    enum eLOAD_STATE { eLOAD_NONE = 0, eLOAD_BACKGROUND = 1, eLOAD_DONE = 2 };

    // The sheet for a ".nspr" file in the current language (GetLanguageSheet), from the texture cache, the
    // stage's background loads or read anew; null when the file cannot be read. No extra reference is given.
    static NSpriteTexture* createWithSamsFile(const char* path, bool background);
    // The sheet a name stands for in the current language: a sheet whose pictures draw words has one per
    // language ("effects_KR.nspr"); the plain one when the language has none.
    static std::string GetLanguageSheet(const char* path);
    // The key the texture cache files a sheet under: the image's full path ending in ".nspr".
    static std::string GetSheetKey(const char* image);

    NSpriteTexture();
    ~NSpriteTexture() override;

    bool LoadSams(const char* path, bool background);
    // Reads a sheet file image into this sheet (records and image name, no image load); false for a damaged
    // image, which leaves the sheet unchanged.
    bool ReadSams(const uint8_t* data, size_t size);

    CSpriteData* GetSpriteData(int i);
    engine::Rect GetSpriteRect(int i) const;
    engine::Vec2 GetSpriteCenter(int i) const;
    // An autoreleased sprite showing record i of this sheet; null for an index out of range.
    engine::Sprite* CreateFrameSprite(int i);
    engine::Texture2D* GetCCTexture2D() { return this; }
    engine::SpriteBatchNode* GetBatchNode(engine::Node* parent, int tag, int z);

    void AddReservedSprite(engine::Sprite* sprite, const engine::Rect& rect);
    // End of a background image load; `loaded` false when the image could not be read: the reserved
    // sprites are then let go without a texture.
    void OnTextureLoadEnd(engine::Ref* object, bool loaded = true);

    const char* GetSheetPath() const { return m_szSheetPath; }
    const char* GetImageName() const { return m_szImageName; }
    int GetSpriteCount() const { return m_nSpriteCount; }
    int GetLoadState() const { return m_nLoadState; }
    size_t GetReservedCount() const { return m_ReserveSprites.size(); }

private:
    void ClearReserved();

    char m_szSheetPath[kNameSize] = {};
    char m_szImageName[kNameSize] = {};
    std::vector<CSpriteData> m_Sprites;
    uint16_t m_nSpriteCount = 0;
    int32_t m_nLoadState = eLOAD_NONE;
    std::vector<stReserveSprite> m_ReserveSprites;
};
