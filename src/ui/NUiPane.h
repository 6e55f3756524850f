#pragma once

#include <cstdint>
#include <string>

#include "engine/widgets/Control.h"

namespace engine {
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine
class File;
class NSpriteTexture;

// Widget class codes: the record type of a layout record and the type code of every widget.
enum eUI_PANE_TYPE {
    eUI_PANE_TYPE_PANE = 0,
    eUI_PANE_TYPE_BUTTON = 1,
    eUI_PANE_TYPE_PROGRESS_BAR = 2,
    eUI_PANE_TYPE_NUMBER_PANE = 3,
    eUI_PANE_TYPE_TEXT = 4,
    eUI_PANE_TYPE_SCROLL_VIEW = 5,
    eUI_PANE_TYPE_RESIZE_PANE = 6,
    eUI_PANE_TYPE_CLIP_PANE = 7,
    eUI_PANE_TYPE_COUNT = 8,
};

// Control-event bits that screens register handlers for.
enum eUI_CONTROL_EVENT : unsigned {
    eUI_EVENT_TOUCH_DOWN = 1,
    eUI_EVENT_DRAG_INSIDE = 2,
    eUI_EVENT_DRAG_OUTSIDE = 4,
    eUI_EVENT_DRAG_ENTER = 8,
    eUI_EVENT_DRAG_EXIT = 16,
    eUI_EVENT_TOUCH_UP_INSIDE = 32,
    eUI_EVENT_TOUCH_UP_OUTSIDE = 64,
    eUI_EVENT_TOUCH_CANCEL = 128,
    eUI_EVENT_BAR_WRAP = 512,
    eUI_EVENT_TEXT_GOAL = 1024,
    eUI_EVENT_BAR_AUTO_END = 2048,
    eUI_EVENT_SCROLL_END = 8192,
    eUI_EVENT_LONG_PRESS = 16384,
};

// Reading limits of the layout file: names live in buffers of this size, and deeper trees are refused (a
// crafted file could otherwise recurse until the stack runs out).
constexpr int kUiNameBufferSize = 256;
constexpr int kUiMaxDepth = 64;

// Tag of the sprite batch node that buttons and number panes keep their images in.
constexpr int kUiBatchTag = -100;

// The widget base: a control that shows a frame of a sprite sheet, may fill a rectangle, clips its children
// when asked, aligns itself in its parent and claims touches.
class NUiPane : public engine::Control {
public:
    static NUiPane* createNUi();
    // A new widget of the class of a type code (autoreleased); null for a code without a class.
    static NUiPane* createByType(int type);
    // A copy of the source's class with every tag raised by the offset; null for a null source or a code
    // without a class.
    static NUiPane* createCopyNUi(NUiPane* source, int tagOffset);

    NUiPane();
    ~NUiPane() override;

    bool init() override { return Init(); }
    virtual bool Init();
    // Record readers; false when the record cannot be taken (the whole load then fails).
    virtual bool Load(File* file, short version);
    virtual bool LoadChild(File* file, short version, int depth = 0);
    virtual void setFlipX(bool flip);
    virtual bool getFlipX() const;
    virtual bool TouchBegan(engine::Touch* touch);
    virtual void TouchMoved(engine::Touch* touch) {}
    virtual void TouchEnded(engine::Touch* touch) {}
    virtual void TouchCancelled(engine::Touch* touch) {}
    virtual int CopyUi(NUiPane* source, int tagOffset);
    void CopyUiChild(NUiPane* source, int tagOffset);
    virtual int SetSamsFile(const char* name);
    virtual void SetHighlightedColorRate(float rate);
    virtual engine::Sprite* getPaneSprite() const { return m_pPaneSprite; }
    virtual void setPaneSprite(engine::Sprite* sprite);

    int GetPaneType() const { return m_nType; }
    void SetSprIdx(int index);
    int GetSprIdx() const { return m_nSprIdx; }
    void SetDisableIdx(int index);
    int GetDisableIdx() const { return m_nDisableIdx; }
    // The sheet the pane sprite shows, or null.
    NSpriteTexture* GetPaneSheet() const;

    void setEnabled(bool enabled) override;
    void setColor(const engine::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void setContentSize(const engine::Size& size) override;

    void SetUiAlign(int code);
    int GetUiAlign() const { return m_nAlign; }
    void SetUiResize(int code) { m_nResize = code; }
    int GetUiResize() const { return m_nResize; }
    // Places this pane in its parent by its align code, then its pane descendants.
    void UpdateAlign();

    void SetEatTouch(bool on);
    bool GetEatTouch() const { return m_bEatTouch; }
    void SetResetTouch();

    // The fill rectangle lies in the pane's own space (origin relative to its lower left corner).
    void SetFill(bool on, const engine::Rect& rect, const engine::Color4F& color);
    // A loaded fill's origin is on the layout's screen: turns it into the pane's own space from where the
    // loaded tree puts the pane (relative to the parent of this pane's topmost ancestor), for this pane and
    // its widget descendants. Call once the tree is built and before anything moves it.
    void PlaceFillInNodeSpace();
    bool GetFill() const { return m_bFill; }
    const engine::Rect& GetFillRect() const { return m_FillRect; }
    const engine::Color4F& GetFillColor() const { return m_FillColor; }
    void SetScissor(bool on) { m_bScissor = on; }
    bool GetScissor() const { return m_bScissor; }
    // The pane's rectangle on screen, through its own and its ancestors' scales.
    engine::Rect GetViewRect() const;

    NUiPane* GetIsScrollViewParne() const;
    NUiPane* GetIsButtonParent() const;
    NUiPane* GetTooltipParentUi() const;
    // Loads an image file (a friend's photo) through the texture cache in the background and shows it when
    // the load ends; the pane is held until then.
    void LoadPhotoAsync(const std::string& path);
    virtual void OnPhotoLoadEnd(engine::Texture2D* texture);

    // The touch lies in the pane's bounding box (taken in the parent's space).
    bool IsTouchInPane(engine::Touch* touch) const;
    // False when the pane sits in a scroll view and the touch lies outside that view: rows scrolled out of
    // sight take no touch meant for what is drawn there.
    bool IsTouchInScrollView(engine::Touch* touch) const;

    void touchesBegan(engine::TouchSet& touches) override;
    void touchesMoved(engine::TouchSet& touches) override;
    void touchesEnded(engine::TouchSet& touches) override;
    void touchesCancelled(engine::TouchSet& touches) override;

    void draw() override;
    void visit() override;

protected:
    // Reads a sheet name (16-bit length, bytes); false for a name that does not fit the buffer.
    static bool ReadName(File* file, char (&name)[kUiNameBufferSize]);
    // Sets the sprite to frame `index` of `sheet` (empty for an invalid index); true when it was valid.
    static bool ShowFrame(engine::Sprite* sprite, NSpriteTexture* sheet, int index, bool force);
    void ApplySpriteTint();

    uint8_t m_nType = eUI_PANE_TYPE_PANE;
    engine::Sprite* m_pPaneSprite = nullptr;  // retained
    int16_t m_nSprIdx = -1;
    int16_t m_nDisableIdx = -1;
    bool m_bFill = false;
    engine::Rect m_FillRect;
    engine::Color4F m_FillColor{1, 1, 1, 1};
    bool m_bFillOnScreen = false;  // loaded, not yet placed in the pane's own space
    int m_nAlign = 0;
    int m_nResize = 0;
    engine::Color3B m_SavedColor{255, 255, 255};
    bool m_bScissor = false;
    bool m_bEatTouch = false;
};
