/*
 * Draws what the desktop host wants shown as nodes over the scene, and passes the player's answers
 * back to it. Each frame, update runs the host's countdowns, then compares the host's front box,
 * spinner flag and toast with what was drawn last and touches the nodes only where they differ.
 * ShowBox is the one place that builds or removes a box; it also refills the button rectangles
 * that HandleBoxTouch tests. The host owns the queue of boxes, so an answer goes to the host first
 * and ShowBox then draws whatever has moved to the front.
 */
#include "HostOverlay.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "DesktopNative.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {
constexpr unsigned kToastMs = 2500;
constexpr int kTagSpin = 1;
}  // namespace

HostOverlay* HostOverlay::create(DesktopNative* host) {
    auto* overlay = new HostOverlay();
    if (!overlay->initOverlay(host)) {
        overlay->release();
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

// The host is kept as a plain pointer and not owned, so it must outlive the overlay. With a null
// host, update does nothing and both input handlers return false. The spinner and toast are sized
// here once, while ShowBox reads the window size again for each box.
bool HostOverlay::initOverlay(DesktopNative* host) {
    m_host = host;
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);

    m_spinner = LayerColor::create(Color4B(255, 255, 255, 200), 36, 36);
    m_spinner->ignoreAnchorPointForPosition(false);
    m_spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_spinner->setPosition(Vec2(win.width / 2, win.height / 2));
    m_spinner->setVisible(false);
    addChild(m_spinner);

    m_toastBack = LayerColor::create(Color4B(20, 20, 20, 210), win.width - 80, 56);
    m_toastBack->setPosition(Vec2(40, 60));
    m_toastBack->setVisible(false);
    addChild(m_toastBack);
    m_toastLabel = LabelTTF::create("", "", 22, Size(win.width - 100, 56), TextHAlignment::CENTER,
                                    TextVAlignment::CENTER);
    m_toastLabel->setAnchorPoint(Vec2(0, 0));
    m_toastLabel->setPosition(Vec2(10, 0));
    m_toastBack->addChild(m_toastLabel);

    scheduleUpdate();
    return true;
}

void HostOverlay::update(float dt) {
    if (!m_host) return;
    // Runs before ShowBox, so a box whose countdown ends in this frame is already answered when
    // the front box is drawn.
    m_host->AdvanceBoxes(dt);
    ShowBox();
    // A countdown's text changes while its box shows: the box is laid out again around the new text.
    if (m_box && m_host->GetPendingBoxData().text != m_boxText) {
        // -1 is neither 0 nor a counted serial, so ShowBox can't return early although the box is
        // the same.
        m_boxShown = -1;
        ShowBox();
    }
    bool busy = m_host->IsSpinnerShown();
    // Acts only on a change: restarting the rotation each frame would hold the spinner at its
    // start.
    if (busy != m_spinner->isVisible()) {
        m_spinner->setVisible(busy);
        m_spinner->stopAllActions();
        if (busy) {
            Action* spin = RepeatForever::create(RotateBy::create(1.0f, 360));
            spin->setTag(kTagSpin);
            m_spinner->runAction(spin);
        }
    }
    const std::string& toast = m_host->GetToast();
    // The unsigned difference stays right when the tick counter wraps round to 0.
    bool showToast = !toast.empty() && SDL_GetTicks() - m_host->GetToastTick() < kToastMs;
    if (showToast && toast != m_toastShown) {
        m_toastLabel->setString(toast);
        m_toastShown = toast;
    }
    m_toastBack->setVisible(showToast);
    if (!showToast) m_toastShown.clear();
}

bool HostOverlay::IsBoxShown() const {
    return m_box != nullptr;
}

// Builds the box's picture when the host's front box changed: a dimmed screen, a panel with the title, the
// text and one or two buttons with their labels.
void HostOverlay::ShowBox() {
    const DesktopNative::Box& box = m_host->GetPendingBoxData();
    // Compares serials, not types, so two boxes of the same type in a row are still drawn as two.
    const int shown = box.type >= 0 ? box.serial : 0;
    if (shown == m_boxShown) return;
    if (m_box) removeChild(m_box, true);
    m_box = nullptr;
    m_boxShown = shown;
    // The label pointers belong to children of the removed box, so they are dropped along with it,
    // as are its rectangles.
    m_buttonRects.clear();
    m_boxLabels.clear();
    m_boxText = box.text;
    if (shown == 0) return;

    const Size win = Director::getInstance()->getWinSize();
    auto* dim = LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height);
    addChild(dim, 10);
    m_box = dim;
    const float w = std::min(win.width - 40, 520.0f), x0 = (win.width - w) / 2;
    auto* text = LabelTTF::create(box.text, "", 24, Size(w - 40, 0), TextHAlignment::CENTER);
    float textH = text->getContentSize().height;
    // Title, gaps and buttons take the rest: a longer text is cut after the lines that fit, with "...".
    const float chrome = 60 + 30 + 64 + 24;
    // The fixed parts add up to 178, so a window 640 high leaves 640 - 20 - 178 = 442 for the text
    // and the panel keeps 10 free above and below. The floor of 30 leaves room for some text in a
    // very low window.
    const float maxTextH = std::max(30.0f, win.height - 20 - chrome);
    if (textH > maxTextH) {
        textH = CutToHeight(text, maxTextH);
    }
    const float h = 60 + textH + 30 + 64 + 24;
    const float y0 = (win.height - h) / 2;
    auto* panel = LayerColor::create(Color4B(245, 245, 245, 255), w, h);
    panel->setPosition(Vec2(x0, y0));
    dim->addChild(panel);
    auto* title =
        LabelTTF::create(box.title, "", 28, Size(w - 40, 40), TextHAlignment::CENTER, TextVAlignment::CENTER);
    title->setFontFillColor(Color3B(20, 20, 20));
    title->setPosition(Vec2(w / 2, h - 34));
    panel->addChild(title);
    text->setFontFillColor(Color3B(40, 40, 40));
    text->setPosition(Vec2(w / 2, h - 60 - textH / 2));
    panel->addChild(text);
    m_boxLabels = {title, text};

    const int n = box.buttons == 2 ? 2 : 1;
    // With a window 960 wide, w is 520 and x0 is 220: two buttons are 230 wide at 20 and 270 in
    // the panel, while a single one is 240 wide at 140.
    const float bw = n == 2 ? (w - 60) / 2 : std::min(w - 40, 240.0f), bh = 64;
    for (int i = 0; i < n; ++i) {
        const float bx = n == 2 ? 20 + i * (bw + 20) : (w - bw) / 2;
        auto* button =
            LayerColor::create(i == 0 ? Color4B(40, 110, 200, 255) : Color4B(120, 120, 120, 255), bw, bh);
        button->setPosition(Vec2(bx, 24));
        panel->addChild(button);
        auto* label = LabelTTF::create(i == 0 ? box.label1 : box.label2, "", 26, Size(bw - 8, bh),
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setPosition(Vec2(bw / 2, bh / 2));
        button->addChild(label);
        m_boxLabels.push_back(label);
        // Panel and button offsets are added up because touches come in design points, not in
        // panel coordinates. The index here is the button number the host is answered with.
        m_buttonRects.emplace_back(x0 + bx, y0 + 24, bw, bh);
    }
}

float HostOverlay::CutToHeight(LabelTTF* label, float maxHeight) {
    // A copy, taken before setString below lays the label out anew.
    const std::vector<std::string> lines = label->getLines();
    const float lineH = label->getContentSize().height / float(std::max<size_t>(1, lines.size()));
    const size_t keep = std::max<size_t>(1, size_t(maxHeight / std::max(1.0f, lineH)));
    std::string cut;
    for (size_t i = 0; i < keep && i < lines.size(); ++i) cut += (i ? "\n" : "") + lines[i];
    // The dots may need room on the last line: characters go from its end until they fit.
    for (;;) {
        label->setString(cut + "...");
        if (label->getContentSize().height <= maxHeight || cut.empty()) break;
        // Steps back over UTF-8 continuation bytes to the character's first byte, so that a whole
        // character goes: for C3 A9 both bytes are removed. An empty cut has left the loop
        // already, so size() - 1 can't wrap.
        size_t n = cut.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80) --n;
        cut.resize(n);
    }
    return label->getContentSize().height;
}

bool HostOverlay::HandleBoxKey(BoxKey key) {
    if (!m_host || m_host->GetPendingBox() < 0) return false;
    const int buttons = m_host->GetPendingBoxData().buttons;
    m_host->AnswerPendingBox(key == BoxKey::Enter || buttons < 2 ? 0 : 1);
    // Draws the next waiting box, or clears the screen, at once instead of at the next frame.
    ShowBox();
    return true;
}

bool HostOverlay::HandleBoxTouch(const Vec2& point, bool released) {
    if (!m_host || m_host->GetPendingBox() < 0) return false;
    // Brings the rectangles up to date with the host's front box before the point is tested
    // against them. A press, or a release beside the buttons, is still taken but answers nothing.
    ShowBox();
    if (!released) return true;
    for (size_t i = 0; i < m_buttonRects.size(); ++i)
        if (m_buttonRects[i].containsPoint(point)) {
            m_host->AnswerPendingBox(static_cast<int>(i));
            // This refills m_buttonRects, so the loop has to end here; going on could answer the
            // next box with the same touch.
            ShowBox();
            break;
        }
    return true;
}

std::vector<std::string> HostOverlay::GetBoxTexts() const {
    std::vector<std::string> out;
    // Gives the texts as drawn, so a long one comes back cut, with its dots.
    for (const LabelTTF* label : m_boxLabels) out.push_back(label->getString());
    return out;
}
