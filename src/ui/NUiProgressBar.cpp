/*
 * Shows a rate from 0 to 1 by cutting the pane sprite's texture rect down to that share of its
 * frame. SetRate, SetProgressType, Load and CopyUi all end in UpdateBarRate, which also moves the
 * edge pane and rewrites the percent text. SetAutoRate sets up an animation that StepAuto carries
 * out through SetRate, reporting wraps and the end as control events. A drop seen by SetRate may
 * leave a segment, which StepChangeBars sinks and fades and visit draws.
 */
#include "ui/NUiProgressBar.h"

#include <cmath>
#include <cstdio>

#include "anim/NSpriteTexture.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Sprite.h"
#include "ui/NUiRead.h"
#include "ui/NUiText.h"

namespace {

// Separate keys let the fill animation stop without halting the fading segments, and the reverse.
const char* const kAutoKey = "NUiProgressBar.auto";
const char* const kChangeKey = "NUiProgressBar.change";

// These types animate by rising and wrap from full to empty; the FillsDown types fall and wrap
// from empty to full. A type in neither group runs straight to its goal.
bool FillsUp(int type) {
    return type == NUiProgressBar::ePROGRESS_BAR_LEFT || type == NUiProgressBar::ePROGRESS_BAR_BOTTOM;
}
bool FillsDown(int type) {
    return type == NUiProgressBar::ePROGRESS_BAR_RIGHT || type == NUiProgressBar::ePROGRESS_BAR_TOP;
}

}  // namespace

NUiProgressBar* NUiProgressBar::createNUi() {
    auto* bar = new NUiProgressBar();
    if (!bar->Init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

NUiProgressBar::NUiProgressBar() {
    m_nType = eUI_PANE_TYPE_PROGRESS_BAR;
}

NUiProgressBar::~NUiProgressBar() {
    if (m_pEdge) m_pEdge->release();
    if (m_pRateText) m_pRateText->release();
}

bool NUiProgressBar::Init() {
    if (!NUiPane::Init()) return false;
    SetbShowChangeBar(false, 0);
    return true;
}

void NUiProgressBar::setUiPaneEdge(NUiPane* pane) {
    if (pane == m_pEdge) return;
    // Retaining first keeps the new pane alive even if releasing the old one drops other
    // references to it. The pane is not moved until the next UpdateBarRate.
    if (pane) pane->retain();
    if (m_pEdge) m_pEdge->release();
    m_pEdge = pane;
}

void NUiProgressBar::setUiTextRate(NUiText* text) {
    if (text == m_pRateText) return;
    if (text) text->retain();
    if (m_pRateText) m_pRateText->release();
    m_pRateText = text;
}

bool NUiProgressBar::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    m_nBarType = uiread::Value<int32_t>(file, 0);
    m_fRate = uiread::Value<float>(file, 1.0f);
    // A NaN or infinite rate would spoil the rectangles and the integer conversion of the percent
    // text.
    if (!std::isfinite(m_fRate)) m_fRate = 1.0f;
    UpdateBarRate();
    return true;
}

int NUiProgressBar::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* bar = dynamic_cast<NUiProgressBar*>(source)) {
        m_nBarType = bar->m_nBarType;
        m_fRate = bar->m_fRate;
        UpdateBarRate();
    }
    // Children are copied even when the source is no progress bar. The edge pane, rate text,
    // running animation and segments are not taken over here.
    CopyUiChild(source, tagOffset);
    return 1;
}

void NUiProgressBar::SetProgressType(int type) {
    if (type == m_nBarType) return;
    m_nBarType = type;
    UpdateBarRate();
}

void NUiProgressBar::UpdateBarRate() {
    NSpriteTexture* sheet = GetPaneSheet();
    // Without a valid frame nothing below runs, so the edge pane and rate text keep their last
    // state too.
    if (!m_pPaneSprite || !sheet || m_nSprIdx < 0 || m_nSprIdx >= sheet->GetSpriteCount()) return;
    engine::Rect f = sheet->GetSpriteRect(m_nSprIdx);
    const float r = m_fRate, fx = f.origin.x, fy = f.origin.y, fw = f.size.width, fh = f.size.height;
    const bool flip = m_pPaneSprite->isFlipX();
    engine::Rect part = f;
    engine::Vec2 offset, edge = getPosition();
    // For a 200 wide frame at rate 0.25, LEFT shows the first 50 units and puts the edge at x +
    // 50; RIGHT shows the last 50, shifts the sprite by 150 and puts the edge at x + 150. A
    // flipped sprite is drawn mirrored, so its piece comes from the opposite end of the frame.
    switch (m_nBarType) {
        case ePROGRESS_BAR_LEFT:
            part = engine::Rect(flip ? fx + fw * (1 - r) : fx, fy, fw * r, fh);
            edge.x += fw * r;
            break;
        case ePROGRESS_BAR_RIGHT:
            part = engine::Rect(flip ? fx : fx + fw * (1 - r), fy, fw * r, fh);
            offset = engine::Vec2(fw * (1 - r), 0);
            edge.x += fw * (1 - r);
            break;
        case ePROGRESS_BAR_BOTTOM:
            // Texture y runs downwards while node y runs upwards, so the lower part of the picture
            // starts at fy + fh * (1 - r).
            part = engine::Rect(fx, fy + fh * (1 - r), fw, fh * r);
            edge.y += fh * r;
            break;
        case ePROGRESS_BAR_TOP:
            part = engine::Rect(fx, fy, fw, fh * r);
            offset = engine::Vec2(0, fh * (1 - r));
            edge.y += fh * (1 - r);
            break;
        default:
            break;
    }
    m_pPaneSprite->setTextureRect(part, false, part.size, true);
    m_pPaneSprite->setPosition(offset);
    if (m_pEdge) m_pEdge->setPosition(edge);
    if (m_pRateText) {
        char buf[32];
        // The cast truncates: 0.999 shows 99%, and 100% appears only at a full bar.
        std::snprintf(buf, sizeof(buf), "%d%%", static_cast<int>(r * 100));
        m_pRateText->SetText(buf);
    }
}

void NUiProgressBar::SetRate(float rate) {
    // NaN fails both clamp comparisons below and would be stored as the rate.
    if (rate == m_fRate || std::isnan(rate)) return;
    // Must be taken before UpdateBarRate resizes the sprite, as the segment is the difference
    // between the two boxes.
    engine::Rect oldBox = m_pPaneSprite ? m_pPaneSprite->boundingBox() : engine::Rect();
    const float old = m_fRate;
    m_fRate = rate >= 1 ? 1.0f : rate <= 0 ? 0.0f : rate;
    UpdateBarRate();
    if (m_fRate >= old || !m_bShowChange || !m_pPaneSprite || !GetPaneSheet()) return;
    engine::Rect newBox = m_pPaneSprite->boundingBox();
    stChangeBar seg;
    seg.rect = oldBox;
    // A 200 wide LEFT bar going from 0.75 to 0.5 shrinks from 150 to 100, leaving a segment at x
    // 100, 50 wide. For RIGHT the sprite's origin moves from 50 to 100, so the segment starts at
    // the old origin.
    if (m_nBarType == ePROGRESS_BAR_LEFT) {
        seg.rect.origin.x = newBox.size.width;
        seg.rect.size.width = oldBox.size.width - newBox.size.width;
    } else if (m_nBarType == ePROGRESS_BAR_RIGHT) {
        seg.rect.size.width = newBox.origin.x - oldBox.origin.x;
    } else {
        return;
    }
    seg.rect.origin += getPosition();
    m_ChangeBars.push_back(seg);
}

void NUiProgressBar::SetbShowChangeBar(bool on, int colour) {
    m_bShowChange = on;
    m_nChangeColor = colour;
    if (on)
        schedule([this](float dt) { StepChangeBars(dt); }, kChangeKey);
    else
        unschedule(kChangeKey);
}

void NUiProgressBar::StepChangeBars(float dt) {
    for (size_t i = 0; i < m_ChangeBars.size();) {
        stChangeBar& seg = m_ChangeBars[i];
        seg.delay -= dt;
        if (seg.delay <= 0) {
            // Sink and fade are amounts per call, not scaled by dt: once the delay is over, a
            // segment lasts about 20 calls.
            seg.rect.origin.y -= kSegmentSink;
            seg.alpha -= kSegmentFade;
        }
        if (seg.alpha < 0)
            m_ChangeBars.erase(m_ChangeBars.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void NUiProgressBar::visit() {
    NUiPane::visit();
    if (m_ChangeBars.empty() || !isVisible()) return;
    engine::setDrawBlend(engine::kBlendAdd);
    for (const stChangeBar& seg : m_ChangeBars) {
        const float a = seg.alpha;
        engine::Color4F c = m_nChangeColor == 0   ? engine::Color4F(1, 0, 0, a)
                            : m_nChangeColor == 1 ? engine::Color4F(1, 1, 0, a)
                            : m_nChangeColor == 2 ? engine::Color4F(1, 0.8f, 0, a)
                                                  : engine::Color4F(a, a, a, a);
        engine::drawSolidRect(seg.rect.origin,
                              seg.rect.origin + engine::Vec2(seg.rect.size.width, seg.rect.size.height), c);
    }
}

void NUiProgressBar::SetAutoRate(float start, float end, float seconds, bool resetAtFull) {
    m_fValue = start;
    m_fEnd = end;
    m_bAnimating = true;
    m_bResetAtFull = resetAtFull;
    SetRate(start);
    // The signed way to travel, including a wrap. LEFT from 0.8 to 0.3 gives -0.5 + 1 = 0.5, up
    // through full; RIGHT from 0.2 to 0.7 gives 0.5 - 1 = -0.5, down through empty.
    float distance = end - start;
    if (FillsUp(m_nBarType) && start > end) distance += 1;
    if (FillsDown(m_nBarType) && start < end) distance -= 1;
    if (!std::isfinite(distance)) {
        FinishAuto();
        return;
    }
    if (seconds > 0) {
        m_fSpeed = distance / seconds;
        schedule([this](float dt) { StepAuto(dt); }, kAutoKey);
        return;
    }
    // No time to animate in: run the whole fill now in steps short enough to pass every wrap, so the
    // wrap and end events still arrive.
    m_fSpeed = distance;
    // A distance of 1.75 gives 4 steps of 0.4375, each under half a bar so that no wrap is
    // skipped. The 3 spare steps absorb rounding, and the cap bounds the loop for huge distances.
    const int steps = static_cast<int>(std::min(10000.0f, std::ceil(std::fabs(distance) / 0.5f))) + 3;
    engine::RefPtr<NUiProgressBar> keep(this);
    for (int i = 0; i < steps && m_bAnimating; ++i)
        StepAuto(1.0f / static_cast<float>(steps - 3 > 0 ? steps - 3 : 1));
    if (m_bAnimating) FinishAuto();
}

void NUiProgressBar::FinishAuto() {
    m_fValue = 0;
    // State and timer are cleared before the event, so a handler can start a new animation without
    // it being cancelled here.
    m_bAnimating = false;
    unschedule(kAutoKey);
    sendActionsForControlEvents(eUI_EVENT_BAR_AUTO_END);
}

void NUiProgressBar::StepAuto(float dt) {
    if (!m_bAnimating) {
        unschedule(kAutoKey);
        return;
    }
    // An event handler may drop the last outside reference to the bar while this step still uses
    // its members.
    engine::RefPtr<NUiProgressBar> keep(this);
    m_fValue += m_fSpeed * dt;
    float target = m_fEnd;
    if (FillsUp(m_nBarType)) {
        const bool wrapDue = m_fEnd > 1;
        // An end above 1 asks for several fills. From 0.5 to 2.25 the target is 0.25; each wrap
        // takes 1 off m_fEnd, so two wraps pass before the bar may stop there.
        target = wrapDue ? m_fEnd - std::floor(m_fEnd) : m_fEnd;
        if (m_fRate > target || wrapDue) {
            if (m_fValue >= 1) {
                m_fValue -= 1;
                if (m_fEnd >= 1) m_fEnd -= 1;
                sendActionsForControlEvents(eUI_EVENT_BAR_WRAP);
                // The handler may have ended the animation, and going on would send a second end
                // event.
                if (!m_bAnimating) return;
            }
        } else if (m_fValue > target) {
            m_fValue = target;
        }
    } else if (FillsDown(m_nBarType)) {
        // While the shown rate is below the target the bar still has to pass empty; after that it
        // falls to the target.
        if (m_fRate < target) {
            if (m_fValue <= 0) m_fValue += 1;
        } else if (m_fValue < target) {
            m_fValue = target;
        }
    } else if ((m_fSpeed > 0 && m_fValue > target) || (m_fSpeed < 0 && m_fValue < target) || m_fSpeed == 0) {
        m_fValue = target;
    }
    SetRate(m_fValue);
    // Exact comparison works because the branches above assign the target itself on overshoot.
    if (m_fValue != target) return;
    if (m_bResetAtFull && m_fValue == 1.0f) {
        sendActionsForControlEvents(eUI_EVENT_BAR_WRAP);
        SetRate(0);
    }
    FinishAuto();
}
