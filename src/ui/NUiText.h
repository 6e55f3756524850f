#pragma once

#include <string>

#include "ui/NUiPane.h"

namespace engine {
class LabelTTF;
}

// A text in a font label, placed inside the pane by a 3 x 3 alignment and shrunk to fit it; counts numbers
// to a goal and blinks between two colours.
class NUiText : public NUiPane {
public:
    enum eTEXT_GOAL_NUMBER_TYPE {
        eTEXT_GOAL_NUMBER = 0,
        eTEXT_GOAL_PERCENT = 1,
        eTEXT_GOAL_COMMA = 2,
        eTEXT_GOAL_PLUS = 3,
        eTEXT_GOAL_HUNDREDTHS = 4,
    };
    // The unit shown after a count in hundredths.
    static constexpr int kHundredthsUnitStringId = 31;

    static NUiText* createNUi();
    NUiText();
    ~NUiText() override;

    bool Init() override;
    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    void setContentSize(const engine::Size& size) override;
    void setOpacity(uint8_t opacity) override;

    virtual engine::LabelTTF* getTextLabel() const { return m_pLabel; }
    virtual void setTextLabel(engine::LabelTTF* label);

    void SetText(const char* text);
    void SetText(int value, bool grouped);
    void SetTextTable(int id);
    const char* GetText() const;
    int GetFontSize() const;
    engine::Size GetTextSize() const;
    engine::Rect GetTextBoundingBox() const;
    void SetFontSize(int size);
    void SetFontColor(const engine::Color3B& color);
    engine::Color3B GetFontColor() const;
    void SetTextAlign(char code);
    int GetTextAlign() const { return m_nAlign; }
    void SetEnableShadow(const engine::Size& offset, float opacity, float blur);
    void SetEnableStorke(const engine::Color3B& color, float size);
    float GetStrokeSize() const { return m_fStrokeSize; }
    void SetDimensions(const engine::Size& size);
    // A text wider than this wraps at word (or CJK character) boundaries and grows in height; the label
    // keeps the size of its text. 0 lets a line run as long as it is.
    void SetMaxLineWidth(float width);
    void SetGoalNumber(int from, int to, float seconds, eTEXT_GOAL_NUMBER_TYPE format);
    bool IsCounting() const { return m_bCounting; }
    void SetFontColorAni(float interval, const engine::Color3B& a, const engine::Color3B& b);

    bool m_bFitToPane = true;

private:
    void PlaceLabel();
    void ShowCount();
    void UpdateCount(float dt);
    void EndCount();

    int m_nAlign = 0;
    engine::LabelTTF* m_pLabel = nullptr;  // retained
    bool m_bShadow = false;
    engine::Size m_ShadowOffset;
    float m_fShadowOpacity = 0, m_fShadowBlur = 0;
    bool m_bStroke = false;
    engine::Color3B m_StrokeColor{0, 0, 0};
    float m_fStrokeSize = 0;
    int m_nGoal = 0;
    float m_fCurrent = 0;
    float m_fRate = 0;
    bool m_bCounting = false;
    int m_nFormat = 0;
    engine::Color3B m_BlinkA{255, 255, 255}, m_BlinkB{255, 255, 255};
};
