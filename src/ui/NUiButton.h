#pragma once

#include "ui/NUiPane.h"

namespace engine {
class SpriteBatchNode;
}

// The pressable widget: turns touches into control events, darkens and shrinks while pressed, plays a click
// sound, reports a long press and shows a label and an add-on image from its sheet.
class NUiButton : public NUiPane {
public:
    // Its own action tag for the press scaling, apart from the open and close sequences (0 and 1) that a
    // screen may run on the same button.
    static constexpr int kPressScaleTag = 0x4255;
    static constexpr float kLongPressSeconds = 0.5f;
    static constexpr float kPressedColorRate = 0.2f;
    static constexpr float kPressShrink = 0.02f;
    // A squared move step inside a scroll view longer than this drops the press.
    static constexpr float kScrollDropStep2 = 30.0f;
    static constexpr int kAddSpriteZ = 2147483646;

    static NUiButton* createNUi();
    NUiButton();
    ~NUiButton() override;

    bool Init() override;
    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    int SetSamsFile(const char* name) override;
    void SetHighlightedColorRate(float rate) override;
    bool TouchBegan(engine::Touch* touch) override;
    void TouchMoved(engine::Touch* touch) override;
    void TouchEnded(engine::Touch* touch) override;
    void TouchCancelled(engine::Touch* touch) override;

    virtual engine::Sprite* getLabelSprite() const { return m_pLabelSprite; }
    virtual void setLabelSprite(engine::Sprite* sprite);
    virtual engine::Sprite* getAddSprite() const { return m_pAddSprite; }
    virtual void setAddSprite(engine::Sprite* sprite);

    void SetLabelIdx(int index);
    int GetLabelIdx() const { return m_nLabelIdx; }
    int SetAddFrontImgIdx(int index, const engine::Vec2& position);
    int GetAddFrontImgIdx() const { return m_nAddIdx; }
    engine::Vec2 GetAddImgPos() const;

    void setColor(const engine::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void setHighlighted(bool highlighted) override;

    bool IsPressed() const { return m_bPressed; }

    bool m_bKeepPress = false;
    int m_SoundType = 0;

private:
    engine::SpriteBatchNode* GetOrMakeBatch(NSpriteTexture* sheet);
    void Press(engine::Touch* touch, unsigned event);
    void DropPress(bool sendExit);
    void OnLongPress(float dt);
    void PlayClickSound();
    void TintImages();

    int m_nLabelIdx = -1;
    int m_nAddIdx = -1;
    engine::Vec2 m_AddPos;
    float m_fRestScale = 0;
    bool m_bPressed = false;
    int m_nTouchId = -1;                       // the touch that pressed the button
    engine::Sprite* m_pLabelSprite = nullptr;  // retained
    engine::Sprite* m_pAddSprite = nullptr;    // retained
};
