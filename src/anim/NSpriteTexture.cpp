#include "anim/NSpriteTexture.h"

#include <cstring>

#include "anim/NAniReader.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "model/NGameConfig.h"

// --- CSpriteData

void CSpriteData::SetDamageColl(int cell) {
    if (!IsValidCell(cell)) return;
    if (!DamageColl.empty() && nDamageCell != cell) DelDamageColl();
    nDamageCell = static_cast<int8_t>(cell);
    nDamageCols = GridCols(cell);
    nDamageRows = GridRows(cell);
    DamageColl.assign(nDamageCols, std::vector<uint8_t>(nDamageRows, 0));
    RDamageColl = DamageColl;
    bDamage = 1;
}

void CSpriteData::SetAttColl(int cell) {
    if (!IsValidCell(cell)) return;
    if (!AttColl.empty() && nAttCell != cell) DelAttColl();
    nAttCell = static_cast<int8_t>(cell);
    nAttCols = GridCols(cell);
    nAttRows = GridRows(cell);
    AttColl.assign(nAttCols, std::vector<uint8_t>(nAttRows, 0));
    RAttColl = AttColl;
    bAtt = 1;
}

void CSpriteData::SetRDamageColl() {
    RDamageColl.assign(DamageColl.rbegin(), DamageColl.rend());
}

void CSpriteData::SetRAttColl() {
    RAttColl.assign(AttColl.rbegin(), AttColl.rend());
}

void CSpriteData::DelDamageColl() {
    DamageColl.clear();
    RDamageColl.clear();
    nDamageCols = nDamageRows = 0;
}

void CSpriteData::DelAttColl() {
    AttColl.clear();
    RAttColl.clear();
    nAttCols = nAttRows = 0;
}

const CSpriteData::Grid& CSpriteData::GetGrid(bool attack, bool mirrored) const {
    if (attack) return mirrored ? RAttColl : AttColl;
    return mirrored ? RDamageColl : DamageColl;
}

engine::Rect CSpriteData::GetCellRect(int i, int j, int cell) const {
    float c = static_cast<float>(cell);
    return engine::Rect(i * c, static_cast<float>(h) - (j + 1) * c, c, c);
}

bool CSpriteData::AnySolidCell(bool attack, bool mirrored, const engine::Node& node,
                               const std::function<bool(const engine::Rect&)>& hits) const {
    const Grid& grid = GetGrid(attack, mirrored);
    if (grid.empty()) return false;  // spares the transform
    const int cell = GetGridCell(attack);
    const engine::AffineTransform toWorld = node.nodeToWorldTransform();
    for (size_t i = 0; i < grid.size(); ++i)
        for (size_t j = 0; j < grid[i].size(); ++j)
            if (grid[i][j] == 1 &&
                hits(toWorld.apply(GetCellRect(static_cast<int>(i), static_cast<int>(j), cell))))
                return true;
    return false;
}

// --- NSpriteTexture

namespace {

// A short file loads (the records and cells it lacks are zeros), but counts this far past the data would
// only make empty entries: such a file is refused.
constexpr size_t kMaxEmptySprites = 4096;
constexpr size_t kMaxEmptyGridCells = size_t(1) << 18;

// Reads one grid (its cell byte and, for a cell that fits, its bytes) into the record. Cells past the end
// of the data are empty; false when those would make a grid too large to be real.
bool ReadGrid(NAniReader& in, CSpriteData& d, bool attack) {
    int8_t cell = 0;
    in.Get(cell);
    if (!d.IsValidCell(cell)) return true;  // no grid, no bytes
    size_t cols = static_cast<size_t>(d.GridCols(cell)), rows = static_cast<size_t>(d.GridRows(cell));
    // checked before anything is allocated
    if (cols * rows > kMaxEmptyGridCells && in.Remaining() < cols * rows) return false;
    if (attack)
        d.SetAttColl(cell);
    else
        d.SetDamageColl(cell);
    CSpriteData::Grid& grid = attack ? d.AttColl : d.DamageColl;
    for (size_t i = 0; i < cols; ++i)
        for (size_t j = 0; j < rows; ++j) {
            uint8_t b = 0;
            in.Get(b);
            grid[i][j] = b == 1 ? 1 : 0;
        }
    if (attack)
        d.SetRAttColl();
    else
        d.SetRDamageColl();
    return true;
}

}  // namespace

NSpriteTexture* NSpriteTexture::createWithSamsFile(const char* name, bool background) {
    if (!name || !*name) return nullptr;
    // Each language's picture is cached under its own name, so a language change never shows the old words.
    const std::string sheetName = GetLanguageSheet(name);
    const char* path = sheetName.c_str();
    auto* cached = dynamic_cast<NSpriteTexture*>(engine::TextureCache::getInstance().textureForKey(path));
    if (cached) return cached;
    if (background)
        if (NSpriteTexture* loading = g_pNStage->GetBackLoadSprite(path)) return loading;
    auto* sheet = new NSpriteTexture();
    if (!sheet->LoadSams(path, background)) {
        sheet->release();
        return nullptr;
    }
    return sheet;
}

std::string NSpriteTexture::GetLanguageSheet(const char* path) {
    std::string plain = path ? path : "";
    const std::string suffix = NLanguageSuffix(g_pNGameConfig->GetLanguage());
    const size_t dot = plain.rfind('.');
    if (suffix.empty() || dot == std::string::npos || dot < suffix.size() ||
        plain.compare(dot - suffix.size(), suffix.size(), suffix) == 0)
        return plain;
    std::string local = plain.substr(0, dot) + suffix + plain.substr(dot);
    if (local.size() >= kNameSize || engine::FileUtils::getInstance().findFile(local).empty()) return plain;
    return local;
}

std::string NSpriteTexture::GetSheetKey(const char* image) {
    if (!image || !*image) return std::string();
    std::string full = engine::FileUtils::getInstance().fullPathForFilename(image);
    if (full.empty()) full = image;
    if (full.size() >= 4) full.resize(full.size() - 4);
    return full + ".nspr";
}

NSpriteTexture::NSpriteTexture() = default;

NSpriteTexture::~NSpriteTexture() {
    ClearReserved();
    NStage::OnSheetDestroyed(this);
}

bool NSpriteTexture::ReadSams(const uint8_t* data, size_t size) {
    NAniReader in(data, size);
    std::string image;
    if (!in.GetName16(image, kNameSize - 1)) return false;
    // From here a short file loads: every field past the end of the data stays 0 (a missing flag is no
    // grid, missing grid bytes are empty cells).
    uint16_t count = 0;
    in.Get(count);
    constexpr size_t kMinRecord = 6 * 2 + 2;  // the six numbers and two zero flags
    if (count > kMaxEmptySprites && in.Remaining() / kMinRecord < count) return false;

    std::vector<CSpriteData> sprites(count);
    for (CSpriteData& d : sprites) {
        if (in.Remaining() == 0) break;  // the rest are all zeros
        in.Get(d.x), in.Get(d.y), in.Get(d.w), in.Get(d.h), in.Get(d.cx), in.Get(d.cy);
        in.Get(d.bDamage);
        if (d.bDamage && !ReadGrid(in, d, false)) return false;
        in.Get(d.bAtt);
        if (d.bAtt && !ReadGrid(in, d, true)) return false;
    }

    std::memset(m_szImageName, 0, sizeof(m_szImageName));
    std::memcpy(m_szImageName, image.data(), image.size());
    m_Sprites = std::move(sprites);
    m_nSpriteCount = count;
    return true;
}

bool NSpriteTexture::LoadSams(const char* path, bool background) {
    if (!path || !*path) return false;
    size_t len = std::strlen(path);
    if (len >= kNameSize) return false;  // the sheet path field holds 63 characters
    auto& files = engine::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    std::vector<uint8_t> data;
    if (!files.getFileData(full.empty() ? std::string(path) : full, data)) return false;
    if (!ReadSams(data.data(), data.size())) return false;
    std::memset(m_szSheetPath, 0, sizeof(m_szSheetPath));
    std::memcpy(m_szSheetPath, path, len);

    if (background) {
        m_nLoadState = eLOAD_BACKGROUND;
        g_pNStage->LoadBackSprite(m_szSheetPath, m_szImageName, this);
    } else {
        // The cache takes over our reference; an image it cannot read leaves an empty (but loaded) sheet.
        engine::TextureCache::getInstance().addImageInto(this, m_szImageName, GetSheetKey(m_szImageName));
        m_nLoadState = eLOAD_DONE;
    }
    return true;
}

CSpriteData* NSpriteTexture::GetSpriteData(int i) {
    if (i < 0 || i >= static_cast<int>(m_Sprites.size())) return nullptr;
    return &m_Sprites[static_cast<size_t>(i)];
}

engine::Rect NSpriteTexture::GetSpriteRect(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Sprites.size())) return engine::Rect();
    const CSpriteData& d = m_Sprites[static_cast<size_t>(i)];
    return engine::Rect(d.x, d.y, d.w, d.h);
}

engine::Vec2 NSpriteTexture::GetSpriteCenter(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Sprites.size())) return engine::Vec2();
    const CSpriteData& d = m_Sprites[static_cast<size_t>(i)];
    // A side of 0 has no fraction to give: that coordinate of the anchor is 0.
    float ax = d.w ? static_cast<float>(d.cx) / d.w : 0.0f;
    float ay = d.h ? 1.0f - static_cast<float>(d.cy) / d.h : 0.0f;
    return engine::Vec2(ax, ay);
}

engine::Sprite* NSpriteTexture::CreateFrameSprite(int i) {
    if (i < 0 || i >= GetSpriteCount()) return nullptr;
    return engine::Sprite::createWithTexture(this, GetSpriteRect(i));
}

engine::SpriteBatchNode* NSpriteTexture::GetBatchNode(engine::Node* parent, int tag, int z) {
    if (!parent) return nullptr;
    if (engine::Node* child = parent->getChildByTag(tag))
        return dynamic_cast<engine::SpriteBatchNode*>(child);
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(this, 29);
    if (batch) parent->addChild(batch, z, tag);
    return batch;
}

void NSpriteTexture::AddReservedSprite(engine::Sprite* sprite, const engine::Rect& rect) {
    if (!sprite) return;
    for (stReserveSprite& r : m_ReserveSprites)
        if (r.pSprite == sprite) {
            r.rect = rect;
            return;
        }
    sprite->retain();
    m_ReserveSprites.push_back(stReserveSprite{sprite, rect});
}

void NSpriteTexture::OnTextureLoadEnd(engine::Ref* object, bool loaded) {
    m_nLoadState = eLOAD_DONE;
    std::vector<stReserveSprite> list;
    list.swap(m_ReserveSprites);
    for (stReserveSprite& r : list) {
        // A sprite only the reservation holds was dropped by its user: it gets nothing.
        if (loaded && r.pSprite->getReferenceCount() > 1) {
            r.pSprite->setTexture(this);
            r.pSprite->setTextureRect(r.rect, false, r.rect.size, true);
        }
        r.pSprite->release();
    }
}

void NSpriteTexture::ClearReserved() {
    std::vector<stReserveSprite> list;
    list.swap(m_ReserveSprites);
    for (stReserveSprite& r : list) r.pSprite->release();
}
