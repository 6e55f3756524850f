#include "anim/NKoAniAction.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>

#include "anim/NAniReader.h"
#include "anim/NSpriteTexture.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace {

constexpr size_t kKeySize = 56;
constexpr size_t kEventSize = 16;
// Deeper layer trees are refused: the layer walks recurse.
constexpr int kMaxLayerDepth = 128;
// A short file loads with what it lacks at its initial values, but a count this far past the data would
// only make that many empty entries: such a file is refused.
constexpr size_t kMaxEmptyMotions = 256;
constexpr size_t kMaxEmptyLayers = 1024;
constexpr size_t kMaxEmptyEvents = 1024;

template <typename T>
T At(const uint8_t* p, size_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

// A key cut by the end of the data (`size` below 56) keeps the initial value of every field it lacks.
std::unique_ptr<NAniKeyData> ReadKey(const uint8_t* k, size_t size, size_t sheetCount) {
    auto key = std::make_unique<NAniKeyData>();
    // A field cut by the end of the data takes the bytes that are there over its start value.
    auto take = [&](auto& field, size_t offset) {
        if (offset >= size) return;
        std::memcpy(&field, k + offset, std::min(sizeof(field), size - offset));
    };
    if (size >= 1) {
        int16_t sheet = key->nSprTexIdx;
        take(sheet, 0);
        if (sheet >= 0 && static_cast<size_t>(sheet) < sheetCount) key->nSprTexIdx = sheet;
    }
    take(key->nSprIdx, 2);
    take(key->nFrame, 6);
    take(key->nDuration, 14);
    take(key->fX, 22);
    take(key->fY, 26);
    take(key->fScaleX, 30);
    take(key->fScaleY, 34);
    take(key->fRotate, 38);
    take(key->fAnchorX, 42);
    take(key->fAnchorY, 46);
    take(key->r, 50);
    take(key->g, 51);
    take(key->b, 52);
    take(key->a, 53);
    take(key->nBlend, 54);
    return key;
}

// Root of a layer's tree with path halving; `up` holds each layer's parent index or -1.
int FindRoot(std::vector<int>& up, int i) {
    while (up[static_cast<size_t>(i)] >= 0) {
        int p = up[static_cast<size_t>(i)];
        int gp = up[static_cast<size_t>(p)];
        if (gp >= 0) up[static_cast<size_t>(i)] = gp;
        i = p;
    }
    return i;
}

bool ReadMotion(NAniReader& in, int version, size_t sheetCount, NAniMotion& motion) {
    // Every read below may find the data ended: the field then keeps its initial value (see NAniReader).
    std::string name;
    int32_t value = 0;
    uint16_t layerCount = 0;
    in.GetShortName8(name);
    in.Get(value);
    in.Get(layerCount);
    motion.SetMotionName(name);
    motion.SetMotionValue(value);
    // A layer takes at least its name length, its key count and its parent index.
    if (layerCount > kMaxEmptyLayers && in.Remaining() / 5 < layerCount) return false;

    std::vector<std::unique_ptr<NAniLayer>> layers(layerCount);
    uint8_t keyBytes[kKeySize];
    for (size_t i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<NAniLayer>();
        layer->SetID(static_cast<int>(i));
        uint16_t keyCount = 0;
        in.GetShortName8(name);
        in.Get(keyCount);
        layer->SetLayerName(name);
        NAniKeyData* previous = nullptr;
        for (size_t k = 0; k < keyCount; ++k) {
            bool ended = in.Remaining() == 0;
            size_t got = in.GetUpTo(keyBytes, kKeySize);
            std::unique_ptr<NAniKeyData> key = ReadKey(keyBytes, got, sheetCount);
            NAniKeyData* raw = key.get();
            int frame = key->nFrame;
            bool added = layer->AddKeyData(frame, std::move(key));
            if (added) {
                raw->pPrev = previous;
                if (previous) previous->pNext = raw;
                previous = raw;
            }
            // Keys past the data are all alike (frame 0): after the first, every one is a repeat.
            if (ended) break;
        }
        layers[i] = std::move(layer);
    }

    // Parents: a link that would close a cycle (or name the layer itself) leaves the layer a root.
    std::vector<int> parent(layerCount, -1), up(layerCount, -1);
    for (size_t i = 0; i < layerCount; ++i) {
        int16_t p = -1;  // a parent past the data leaves the layer a root
        in.Get(p);
        if (p < 0 || p >= layerCount || static_cast<size_t>(p) == i) continue;
        if (FindRoot(up, p) == static_cast<int>(i)) continue;
        parent[i] = p;
        up[i] = p;
    }
    std::vector<int> depth(layerCount, 0);
    std::vector<int> chain;
    for (size_t i = 0; i < layerCount; ++i) {
        chain.clear();
        int j = static_cast<int>(i);
        while (parent[static_cast<size_t>(j)] >= 0 && depth[static_cast<size_t>(j)] == 0) {
            chain.push_back(j);
            j = parent[static_cast<size_t>(j)];
        }
        int d = depth[static_cast<size_t>(j)];
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[static_cast<size_t>(*it)] = ++d;
        if (depth[i] > kMaxLayerDepth) return false;
    }
    std::vector<NAniLayer*> raw(layerCount);
    for (size_t i = 0; i < layerCount; ++i) raw[i] = layers[i].get();
    for (size_t i = 0; i < layerCount; ++i)
        if (parent[i] >= 0) raw[static_cast<size_t>(parent[i])]->AddChildLayer(std::move(layers[i]));
    for (size_t i = 0; i < layerCount; ++i)
        if (layers[i]) motion.AddRootLayer(std::move(layers[i]));

    uint16_t eventCount = 0;
    in.Get(eventCount);
    size_t eventSize = kEventSize + (version >= 2 ? 1 : 0);
    if (eventCount > kMaxEmptyEvents && in.Remaining() / eventSize < eventCount) return false;
    for (size_t e = 0; e < eventCount; ++e) {
        stEventKey ev;
        int32_t kind = 0;
        in.Get(ev.nFrame);
        in.Get(kind);
        in.Get(ev.nValue);
        in.Get(ev.nTarget);
        ev.nType = static_cast<int8_t>(kind & 0xFF);
        if (version >= 2) {
            in.GetShortName8(name);  // at most 255 bytes: fits the field with its terminator
            std::memcpy(ev.szName, name.data(), name.size());
        }
        motion.AddEvent(ev.nFrame, ev);
    }
    return true;
}

void ForEachLayer(NAniLayer* layer, const std::function<void(NAniLayer*)>& fn) {
    fn(layer);
    for (size_t i = 0; i < layer->GetChildCount(); ++i)
        ForEachLayer(layer->GetChildLayer(static_cast<int>(i)), fn);
}

}  // namespace

bool NKoAniAction::ReadAniData(const uint8_t* data, size_t size, stAniFileData& out) {
    NAniReader in(data, size);
    stAniFileData file;
    uint16_t sheetCount = 0;
    if (!in.Get(file.nVersion)) return false;
    // From here a short file loads: what it lacks keeps its initial value.
    in.Get(sheetCount);
    if (sheetCount > kMaxSheets) return false;
    std::string name;
    for (size_t i = 0; i < sheetCount; ++i) {
        in.GetShortName8(name);  // a name past the data is empty and names no sheet
        file.Sheets.push_back(name);
    }
    uint16_t motionCount = 0;
    in.Get(motionCount);
    // name length, value, layer and event counts
    if (motionCount > kMaxEmptyMotions && in.Remaining() / 9 < motionCount) return false;
    for (size_t m = 0; m < motionCount; ++m) {
        auto motion = std::make_unique<NAniMotion>();
        if (!ReadMotion(in, file.nVersion, file.Sheets.size(), *motion)) return false;
        file.Motions.push_back(std::move(motion));
    }
    out = std::move(file);
    return true;
}

NKoAniAction* NKoAniAction::create(const char* path, engine::Node* node, bool background) {
    auto* action = new NKoAniAction();
    if (!action->Load(path, node, background)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

NKoAniAction* NKoAniAction::createForUi(const char* path, engine::Node* node) {
    NKoAniAction* action = create(path, node, false);
    if (action) action->SetUiTint(true);
    return action;
}

NKoAniAction::NKoAniAction() {
    initWithDuration(0.0f);
}

NKoAniAction::~NKoAniAction() {
    Clear();
}

bool NKoAniAction::Load(const char* path, engine::Node* node, bool background) {
    if (!path || !*path || !node) return false;
    auto& files = engine::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    std::vector<uint8_t> data;
    if (!files.getFileData(full.empty() ? std::string(path) : full, data)) return false;
    return LoadFromData(data.data(), data.size(), node, background);
}

bool NKoAniAction::LoadFromData(const uint8_t* data, size_t size, engine::Node* node, bool background) {
    if (!node) return false;
    stAniFileData file;
    if (!ReadAniData(data, size, file)) return false;  // a damaged file changes nothing
    Clear();
    m_SheetNames = std::move(file.Sheets);
    m_Motions = std::move(file.Motions);
    LoadSheets(background && g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE);
    CreateSprite(node);
    return true;
}

void NKoAniAction::LoadSheets(bool background) {
    // Each sheet once, on its first use by a key; a sheet that does not load stays unregistered.
    std::vector<bool> tried(m_SheetNames.size(), false);
    for (const auto& motion : m_Motions)
        for (size_t r = 0; r < motion->GetRootCount(); ++r)
            ForEachLayer(motion->GetAniLayer(static_cast<int>(r)), [&](NAniLayer* layer) {
                for (const auto& [frame, key] : layer->GetKeys()) {
                    int idx = key->nSprTexIdx;
                    if (idx < 0 || static_cast<size_t>(idx) >= tried.size() ||
                        tried[static_cast<size_t>(idx)])
                        continue;
                    tried[static_cast<size_t>(idx)] = true;
                    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(
                        m_SheetNames[static_cast<size_t>(idx)].c_str(), background);
                    AddSprTex(sheet, idx);
                }
            });
}

void NKoAniAction::Clear() {
    ++m_nGeneration;
    RemoveSprite();
    m_pCbAniEnd.reset();
    m_pCbLastAni.reset();
    m_pCbLoop.reset();
    m_pCbTrigger.reset();
    m_pCbCollision.reset();
    m_pCbSound.reset();
    m_pCbChangeMot.reset();
    std::vector<std::unique_ptr<NAniMotion>> motions;
    motions.swap(m_Motions);
    motions.clear();
    std::map<int, NSpriteTexture*> sheets;
    sheets.swap(m_SprTex);
    for (auto& [index, sheet] : sheets) sheet->release();
    m_SheetNames.clear();
    m_nCurMotion = -1;
    m_nCurFrame = 0;
    m_bDone = m_bHold = false;
}

bool NKoAniAction::CreateSprite(engine::Node* node) {
    if (!node) return false;
    for (const auto& motion : m_Motions) motion->CreateSprite(this, node);
    return true;
}

void NKoAniAction::RemoveSprite() {
    for (const auto& motion : m_Motions) motion->RemoveSprite();
}

void NKoAniAction::AddSprTex(NSpriteTexture* sheet, int index) {
    if (!sheet || m_SprTex.count(index)) return;
    sheet->retain();
    m_SprTex.emplace(index, sheet);
}

NSpriteTexture* NKoAniAction::GetSprTex(int index) const {
    auto it = m_SprTex.find(index);
    return it == m_SprTex.end() ? nullptr : it->second;
}

NAniMotion* NKoAniAction::GetMotion(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Motions.size())) return nullptr;
    return m_Motions[static_cast<size_t>(i)].get();
}
