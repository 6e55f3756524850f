/*
 * Declares a bar whose shown rate can be set at once with SetRate or animated with SetAutoRate.
 * Both use the same stored rate and geometry, so a SetRate call during an animation is overwritten
 * by the next step, which continues from m_fValue.
 */
#pragma once

#include <vector>

#include "ui/NUiPane.h"

class NUiText;

// A fill bar: shows a fraction of its frame, animates the fill (wrapping through full for level-ups) and
// leaves fading segments where the fill dropped.
class NUiProgressBar : public NUiPane {
public:
    // The side the fill is anchored to. Load reads these numbers from the layout record, so
    // existing values must not change.
    enum ePROGRESS_BAR_TYPE {
        ePROGRESS_BAR_LEFT = 0,
        ePROGRESS_BAR_RIGHT = 1,
        ePROGRESS_BAR_BOTTOM = 2,
        ePROGRESS_BAR_TOP = 3,
    };
    // One piece of lost fill; it stays still until delay runs out and is removed once alpha falls
    // below zero.
    struct stChangeBar {
        engine::Rect rect;  // in the bar's parent space
        float alpha = 1.0f;
        float delay = 0.5f;
    };
    static constexpr float kSegmentDelay = 0.5f;
    static constexpr float kSegmentSink = 0.5f;
    static constexpr float kSegmentFade = 0.05f;

    static NUiProgressBar* createNUi();
    NUiProgressBar();
    ~NUiProgressBar() override;

    bool Init() override;
    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    void visit() override;

    virtual NUiPane* getUiPaneEdge() const { return m_pEdge; }
    // The edge pane is placed in the bar's parent space, at the moving end of the fill.
    virtual void setUiPaneEdge(NUiPane* pane);
    virtual NUiText* getUiTextRate() const { return m_pRateText; }
    virtual void setUiTextRate(NUiText* text);

    void SetRate(float rate);
    float GetRate() const { return m_fRate; }
    void SetProgressType(int type);
    int GetProgressType() const { return m_nBarType; }
    void SetAutoRate(float start, float end, float seconds, bool resetAtFull);
    bool IsAutoRate() const { return m_bAnimating; }
    void SetbShowChangeBar(bool on, int colour);
    const std::vector<stChangeBar>& GetChangeBars() const { return m_ChangeBars; }
    void UpdateBarRate();

private:
    void StepAuto(float dt);
    void StepChangeBars(float dt);
    void FinishAuto();

    NUiPane* m_pEdge = nullptr;      // retained
    NUiText* m_pRateText = nullptr;  // retained
    int m_nBarType = 0;
    float m_fRate = 1.0f;
    // m_fValue is the unclamped animation position, m_fEnd loses 1 per upward wrap while it is at
    // least 1, and m_fSpeed is signed, in bar lengths per second for timed runs.
    float m_fValue = 0, m_fEnd = 0, m_fSpeed = 0;
    bool m_bAnimating = false;
    bool m_bResetAtFull = false;
    bool m_bShowChange = false;
    int m_nChangeColor = 0;
    std::vector<stChangeBar> m_ChangeBars;
};
