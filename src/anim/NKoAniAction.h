#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/NAniLayer.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "foundation/NKoCallback.h"

class NSpriteTexture;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The contents of a ".nani" file before anything is loaded: its sheet names and its motions.
struct stAniFileData {
    int32_t nVersion = 0;
    std::vector<std::string> Sheets;
    std::vector<std::unique_ptr<NAniMotion>> Motions;
};

// A key-frame animation loaded from a ".nani" file, played one motion at a time on a scene node.
class NKoAniAction : public engine::ActionInterval {
public:
    static constexpr int kMaxSheets = 32767;

    // Autoreleased; null when the file does not load. Background loading of the sheets only in the battle.
    static NKoAniAction* create(const char* path, engine::Node* node, bool background);
    // For screens and popups: never in the background, tints follow the widget.
    static NKoAniAction* createForUi(const char* path, engine::Node* node);
    // Reads a ".nani" image; false for a damaged one (nothing half-built is kept in `out`).
    static bool ReadAniData(const uint8_t* data, size_t size, stAniFileData& out);

    NKoAniAction();
    ~NKoAniAction() override;

    bool Init(const char* path, engine::Node* node, bool background) { return Load(path, node, background); }
    bool Load(const char* path, engine::Node* node, bool background);
    // The same from a file image in memory.
    bool LoadFromData(const uint8_t* data, size_t size, engine::Node* node, bool background);
    void Clear();
    bool CreateSprite(engine::Node* node);
    void RemoveSprite();
    void AddSprTex(NSpriteTexture* sheet, int index);
    NSpriteTexture* GetSprTex(int index) const;
    NAniMotion* GetMotion(int i) const;
    NAniMotion* GetCurMotion() const { return GetMotion(m_nCurMotion); }
    size_t GetMotionCount() const { return m_Motions.size(); }

    // --- engine action
    void startWithTarget(engine::Node* target) override;
    void update(float t) override {}
    bool isDone() const override { return m_bDone; }
    void step(float dt) override;

    // --- playback
    void PlayMotion(int i, engine::Node* node);
    void PauseMotion() { m_bPause = true; }
    void ResumeMotion() { m_bPause = false; }
    void SetCurMotionFrame(int frame);
    void RefreshCurMotion();
    void SetFlipX(bool flip);
    bool IsFlipX() const { return m_bFlipX; }
    int GetCurMotionIndex() const { return m_nCurMotion; }
    int GetCurMotionFrame() const { return m_nCurFrame; }
    bool IsHold() const { return m_bHold; }
    bool IsPause() const { return m_bPause; }
    bool IsUiTint() const { return m_bUiTint; }
    void SetUiTint(bool on) { m_bUiTint = on; }

    NAniLayer* GetLayer(const char* name) const;
    engine::Sprite* GetLayerSprite(const char* name) const;
    void SetUseCustomSprite(const char* name, bool on);
    void SetUseCustomAnchor(const char* name, bool on);
    void SetAddCustomPos(const char* name, const engine::Vec2& offset);

    void AddCallbackAniEnd(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbAniEnd = NKoCallback::create(target, func);
    }
    void AddCallbackLastAni(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbLastAni = NKoCallback::create(target, func);
    }
    void AddCallbackLoop(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbLoop = NKoCallback::create(target, func);
    }
    void AddCallbackTrigger(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbTrigger = NKoCallback::create(target, func);
    }
    void AddCallbackCollision(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbCollision = NKoCallback::create(target, func);
    }
    void AddCallbackSound(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbSound = NKoCallback::create(target, func);
    }
    void AddCallbackChangeMot(engine::Ref* target, SEL_KoCallFunc func) {
        m_pCbChangeMot = NKoCallback::create(target, func);
    }

    engine::Rect GetContentSize() const;
    bool IsCollision(const engine::Rect& rect, int checkType) const;

private:
    // Fires the events of the current frame; false when a callback cleared the action or took its target.
    bool UpdateEvent();
    void ApplyCurFrame();
    // Runs a callback through a copy, so that a callback replacing itself is safe.
    void Run(const std::unique_ptr<NKoCallback>& callback, int value);
    void LoadSheets(bool background);

    std::vector<std::unique_ptr<NAniMotion>> m_Motions;
    std::map<int, NSpriteTexture*> m_SprTex;  // one reference held on each
    int m_nCurMotion = -1;
    int m_nCurFrame = 0;
    bool m_bDone = false;
    bool m_bHold = false;
    bool m_bPause = false;
    bool m_bUiTint = false;
    bool m_bFlipX = false;
    std::vector<std::string> m_SheetNames;
    // Counts Clear calls, so that the step notices a callback that emptied the action.
    unsigned m_nGeneration = 0;

    std::unique_ptr<NKoCallback> m_pCbAniEnd;
    std::unique_ptr<NKoCallback> m_pCbLastAni;
    std::unique_ptr<NKoCallback> m_pCbLoop;
    std::unique_ptr<NKoCallback> m_pCbTrigger;
    std::unique_ptr<NKoCallback> m_pCbCollision;
    std::unique_ptr<NKoCallback> m_pCbSound;
    std::unique_ptr<NKoCallback> m_pCbChangeMot;
};
