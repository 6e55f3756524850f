#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/Layer.h"

class NUiPane;

// The root of a screen, popup or display: reads a layout file into a tree of widgets, hands the widgets out
// by tag and plays the open and close animations of the whole layer and of single panes.
class NUiGame : public engine::Layer {
public:
    enum eUI_OPEN_TYPE {
        eUI_OPEN_NONE = 0,
        eUI_OPEN_SCALE = 1,
        eUI_OPEN_FADE = 2,
        eUI_OPEN_RIGHT = 3,
        eUI_OPEN_TOP = 4,
        eUI_OPEN_LEFT = 5,
        eUI_OPEN_RIGHT_EASE = 6,
        eUI_OPEN_TOP_EASE = 7,
        eUI_OPEN_LEFT_EASE = 8,
        eUI_OPEN_BOTTOM = 9,
        eUI_OPEN_BOTTOM_DELAY = 10,
        eUI_OPEN_CLOSE_RIGHT = 11,
        eUI_OPEN_CLOSE_LEFT = 12,
        eUI_OPEN_DELAY_CLOSE = 13,
    };
    static constexpr float kOpenSeconds = 0.35f;
    static constexpr int kOpenActionTag = 0;
    static constexpr int kCloseActionTag = 1;

    // Puts itself into the autorelease pool: whoever keeps a screen takes a reference.
    NUiGame();
    ~NUiGame() override;

    bool init() override { return Init(); }
    virtual bool Init();
    virtual void SetUiVisible(bool visible);
    virtual void OnCompleteOpen(engine::Node* node) {}
    virtual void OnCompleteClose(engine::Node* node) {}
    virtual void Clear() {}
    virtual void SetSubUiType(char type) { m_SubUiType = static_cast<signed char>(type); }
    virtual void OnEndUiOpen(engine::Node* node);
    virtual void OnEndUiClose(engine::Node* node);

    // Reads a layout file; false when it cannot be read or is damaged, and the layer then keeps what it had.
    bool Load(const char* name);
    // The same from a file image in memory.
    bool LoadFromData(const uint8_t* data, size_t size);

    NUiPane* GetFindTagUi(int tag) const;
    static NUiPane* GetFindTagUi(NUiPane* pane, int tag);
    static int GetChildCount(NUiPane* pane);
    void SetEatTouch(bool on);
    void SetResetTouch();
    void PlayUiOpen(int kind, const engine::Vec2& home, NUiPane* pane);
    void PlayUiClose(int kind, const engine::Vec2& home, NUiPane* pane);

    void setOpacity(uint8_t opacity) override;

    int m_OpenType = 0;
    int m_SubUiType = -1;

protected:
    engine::Vec2 m_HomePos;
};
