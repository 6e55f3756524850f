/*
 * Keeps a single font label inside a pane and lays it out again whenever its text, font size,
 * alignment, effects or the pane's size change. The ways of setting a text end in SetText(const
 * char*), and PlaceLabel then anchors the label by the alignment code and shrinks it to the pane.
 * Init makes the label, so the setters have nothing to work on before it. Two scheduled callbacks
 * add motion: one steps m_fCurrent towards m_nGoal and writes it as text, the other swaps the font
 * colour.
 */
#include "ui/NUiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/LabelTTF.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "ui/NUiRead.h"

namespace {

// Separate schedule keys let a finished count be unscheduled without stopping a blink.
const char* const kCountKey = "NUiText.count";
const char* const kBlinkKey = "NUiText.blink";

}  // namespace

NUiText* NUiText::createNUi() {
    auto* text = new NUiText();
    if (!text->Init()) {
        delete text;
        return nullptr;
    }
    text->autorelease();
    return text;
}

NUiText::NUiText() {
    m_nType = eUI_PANE_TYPE_TEXT;
}

NUiText::~NUiText() {
    if (m_pLabel) m_pLabel->release();
}

bool NUiText::Init() {
    if (!NUiPane::Init()) return false;
    engine::LabelTTF* label = engine::LabelTTF::create("", NHelper::GetFontName(), 12);
    if (!label) return false;
    setTextLabel(label);
    addChild(label);
    return true;
}

// Retains the new label before it releases the old one, and drops the label when given null. The
// child link is not touched here; Init adds the label to the pane itself.
void NUiText::setTextLabel(engine::LabelTTF* label) {
    if (label == m_pLabel) return;
    if (label) label->retain();
    if (m_pLabel) m_pLabel->release();
    m_pLabel = label;
}

// The reads must keep this order, since each one continues where the last stopped: font size,
// alignment, colour, shadow, then the stroke.
bool NUiText::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    SetFontSize(uiread::Value<uint8_t>(file, 0));
    SetTextAlign(static_cast<char>(uiread::Value<int32_t>(file, 4)));
    uint8_t rgb[3] = {0, 0, 0};
    file->Read(rgb, 3);
    SetFontColor(engine::Color3B(rgb[0], rgb[1], rgb[2]));
    if (uiread::Flag(file, false)) {
        // The values are read in declarations, which run from left to right. As arguments of one
        // call their order would be unspecified and x and y could change places.
        float x = uiread::Value<float>(file, 0), y = uiread::Value<float>(file, 0);
        float opacity = uiread::Value<float>(file, 0), blur = uiread::Value<float>(file, 0);
        SetEnableShadow(engine::Size(x, y), opacity, blur);
    }
    // The version is tested first, so for version 1 no flag is read and the file position stays
    // where it is.
    if (version >= 2 && uiread::Flag(file, false)) {
        uint8_t c[3] = {0, 0, 0};
        file->Read(c, 3);
        float size = uiread::Value<float>(file, 0);
        SetEnableStorke(engine::Color3B(c[0], c[1], c[2]), size);
    }
    return true;
}

// A source that is a pane but no text still gives its pane data and children, and the result is 1.
// A running count or blink is not taken over. Shadow and stroke are only switched on here, so
// those this text already has stay when the source has none.
int NUiText::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    if (auto* text = dynamic_cast<NUiText*>(source)) {
        SetFontSize(text->GetFontSize());
        SetFontColor(text->GetFontColor());
        SetTextAlign(static_cast<char>(text->m_nAlign));
        if (text->m_bShadow)
            SetEnableShadow(text->m_ShadowOffset, text->m_fShadowOpacity, text->m_fShadowBlur);
        if (text->m_bStroke) SetEnableStorke(text->m_StrokeColor, text->m_fStrokeSize);
        if (text->m_pLabel) SetMaxLineWidth(text->m_pLabel->getMaxLineWidth());
    }
    CopyUiChild(source, tagOffset);
    return 1;
}

// Codes 0 to 8 run row by row from the top left. The same fraction serves as anchor and as
// position in the pane, so the label's edge meets the pane's edge: code 5 gives ax = 2 * 0.5 = 1
// and ay = 1 - 1 * 0.5 = 0.5, the middle of the right side. An empty text keeps its last anchor
// and position.
void NUiText::PlaceLabel() {
    if (!m_pLabel) return;
    const engine::Size& pane = getContentSize();
    if (!m_pLabel->getString().empty()) {
        if (m_nAlign >= 0 && m_nAlign <= 8) {
            float ax = (m_nAlign % 3) * 0.5f, ay = 1.0f - (m_nAlign / 3) * 0.5f;
            m_pLabel->setAnchorPoint(engine::Vec2(ax, ay));
            m_pLabel->setPosition(pane.width * ax, pane.height * ay);
        } else {
            // A code outside 0 to 8 puts the text at the bottom left corner.
            m_pLabel->setAnchorPoint(engine::Vec2(0, 0));
            m_pLabel->setPosition(0, 0);
        }
    }
    if (!m_bFitToPane) {
        m_pLabel->setScale(1.0f);
        return;
    }
    const engine::Size& text = m_pLabel->getContentSize();
    // Only shrinks, with one factor for both axes so that the letters keep their shape. A text of
    // 200 x 20 in a pane of 100 x 40 gives sx 0.5 and sy 1, hence a scale of 0.5. A pane of width
    // 0 scales a text that has a width down to 0.
    float sx = text.width > pane.width && text.width > 0 ? pane.width / text.width : 1.0f;
    float sy = text.height > pane.height && text.height > 0 ? pane.height / text.height : 1.0f;
    m_pLabel->setScale(std::min(sx, sy));
}

// Null leaves the old text in place; an empty string clears it.
void NUiText::SetText(const char* text) {
    if (!text || !m_pLabel) return;
    m_pLabel->setString(text);
    PlaceLabel();
}

void NUiText::SetText(int value, bool grouped) {
    SetText((grouped ? NHelper::GetCommaString(value) : std::to_string(value)).c_str());
}

void NUiText::SetTextTable(int id) {
    if (!g_pNTblString) return;
    SetText(g_pNTblString->GetString(id).c_str());
}

const char* NUiText::GetText() const {
    return m_pLabel ? m_pLabel->getString().c_str() : nullptr;
}

int NUiText::GetFontSize() const {
    return m_pLabel ? static_cast<int>(m_pLabel->getFontSize()) : 0;
}

// The size before the scale that PlaceLabel sets, so a shrunk text reports more than it covers on
// screen.
engine::Size NUiText::GetTextSize() const {
    return m_pLabel ? m_pLabel->getContentSize() : engine::Size();
}

engine::Rect NUiText::GetTextBoundingBox() const {
    if (!m_pLabel) return engine::Rect();
    return engine::Rect(m_pLabel->boundingBox().origin, m_pLabel->getContentSize());
}

void NUiText::SetFontSize(int size) {
    if (!m_pLabel || static_cast<float>(size) == m_pLabel->getFontSize()) return;
    m_pLabel->setFontSize(static_cast<float>(size));
    PlaceLabel();
}

void NUiText::SetFontColor(const engine::Color3B& color) {
    if (!m_pLabel || m_pLabel->getFontFillColor() == color) return;
    m_pLabel->setFontFillColor(color);
}

engine::Color3B NUiText::GetFontColor() const {
    return m_pLabel ? m_pLabel->getFontFillColor() : engine::Color3B(0, 0, 0);
}

// Codes outside 0 to 8 are stored as well, but the label keeps its former line alignment. Code 7
// picks h[1] and v[2], centred at the bottom.
void NUiText::SetTextAlign(char code) {
    if (!m_pLabel || code == m_nAlign) return;
    m_nAlign = code;
    if (code >= 0 && code <= 8) {
        static const engine::TextHAlignment h[3] = {
            engine::TextHAlignment::LEFT, engine::TextHAlignment::CENTER, engine::TextHAlignment::RIGHT};
        static const engine::TextVAlignment v[3] = {
            engine::TextVAlignment::TOP, engine::TextVAlignment::CENTER, engine::TextVAlignment::BOTTOM};
        m_pLabel->setHorizontalAlignment(h[code % 3]);
        m_pLabel->setVerticalAlignment(v[code / 3]);
    }
    PlaceLabel();
}

void NUiText::SetEnableShadow(const engine::Size& offset, float opacity, float blur) {
    if (!m_pLabel) return;
    m_bShadow = true;
    m_ShadowOffset = offset;
    m_fShadowOpacity = opacity;
    m_fShadowBlur = blur;
    m_pLabel->enableShadow(offset, opacity, blur);
    PlaceLabel();
}

void NUiText::SetEnableStorke(const engine::Color3B& color, float size) {
    // m_bStroke is part of the test because the initial colour and size, black and 0, could equal
    // the first request.
    if (!m_pLabel || (m_bStroke && size == m_fStrokeSize && color == m_StrokeColor)) return;
    m_bStroke = true;
    m_StrokeColor = color;
    m_fStrokeSize = size;
    m_pLabel->enableStroke(color, size);
    PlaceLabel();
}

void NUiText::SetDimensions(const engine::Size& size) {
    if (!m_pLabel) return;
    m_pLabel->setDimensions(size);
    PlaceLabel();
}

void NUiText::SetMaxLineWidth(float width) {
    if (!m_pLabel) return;
    m_pLabel->setMaxLineWidth(width);
    PlaceLabel();
}

void NUiText::setContentSize(const engine::Size& size) {
    // The pane takes its size first, as PlaceLabel reads it back through getContentSize.
    NUiPane::setContentSize(size);
    PlaceLabel();
}

void NUiText::setOpacity(uint8_t opacity) {
    NUiPane::setOpacity(opacity);
    // Passes on the opacity the pane reports after the change, not the argument.
    if (m_pLabel) m_pLabel->setOpacity(getOpacity());
}

void NUiText::SetGoalNumber(int from, int to, float seconds, eTEXT_GOAL_NUMBER_TYPE format) {
    m_bCounting = true;
    m_nGoal = to;
    m_fCurrent = static_cast<float>(from);
    // A duration of 0 or less jumps to the goal at the first frame.
    m_fRate = seconds > 0 ? (static_cast<float>(to) - static_cast<float>(from)) / seconds : 0.0f;
    m_nFormat = format;
    // The negated test also catches a duration that is not a number.
    if (!(seconds > 0)) m_fCurrent = static_cast<float>(to);
    schedule([this](float dt) { UpdateCount(dt); }, kCountKey);
    ShowCount();
}

// The cast cuts the fraction off, so 74.9 shows as 74. The hundredths format works on the float
// instead: 1234 becomes 12.34 followed by the unit.
void NUiText::ShowCount() {
    int v = static_cast<int>(m_fCurrent);
    char buf[64];
    switch (m_nFormat) {
        case eTEXT_GOAL_PERCENT:
            std::snprintf(buf, sizeof(buf), "%d%%", v);
            SetText(buf);
            break;
        case eTEXT_GOAL_COMMA:
            SetText(NHelper::GetCommaString(v).c_str());
            break;
        case eTEXT_GOAL_PLUS:
            std::snprintf(buf, sizeof(buf), "+%d", v);
            SetText(buf);
            break;
        case eTEXT_GOAL_HUNDREDTHS: {
            std::snprintf(buf, sizeof(buf), "%0.2f", m_fCurrent / 100.0f);
            std::string unit =
                g_pNTblString ? g_pNTblString->GetString(kHundredthsUnitStringId) : std::string();
            SetText((buf + unit).c_str());
            break;
        }
        default:
            std::snprintf(buf, sizeof(buf), "%d", v);
            SetText(buf);
            break;
    }
}

void NUiText::UpdateCount(float dt) {
    if (!m_bCounting) {
        unschedule(kCountKey);
        return;
    }
    const float goal = static_cast<float>(m_nGoal);
    m_fCurrent += m_fRate * dt;
    // A step past the goal is pulled back in either direction, for example 290 + 15 to 300. That
    // makes the exact comparison with the goal below reliable.
    if ((m_fRate > 0 && m_fCurrent > goal) || (m_fRate < 0 && m_fCurrent < goal) ||
        !std::isfinite(m_fCurrent))
        m_fCurrent = goal;
    ShowCount();
    if (m_fCurrent == goal) EndCount();
}

// The state is cleared before the event goes out, so a handler can start the next count without
// having it wiped. The reference held here keeps the text alive if the handler releases it. The
// goal stays on screen, because ShowCount has already run.
void NUiText::EndCount() {
    engine::RefPtr<NUiText> keep(this);
    m_fCurrent = 0;
    m_bCounting = false;
    unschedule(kCountKey);
    sendActionsForControlEvents(eUI_EVENT_TEXT_GOAL);
}

void NUiText::SetFontColorAni(float interval, const engine::Color3B& a, const engine::Color3B& b) {
    SetFontColor(a);
    m_BlinkA = a;
    m_BlinkB = b;
    // Any colour other than the first switches to the first, so a colour set in between joins the
    // blink at the next step.
    schedule([this](float) { SetFontColor(GetFontColor() == m_BlinkA ? m_BlinkB : m_BlinkA); }, kBlinkKey,
             std::max(0.0f, interval));
}
