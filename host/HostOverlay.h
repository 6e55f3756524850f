#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class DesktopNative;
namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

// Drawn over every scene: the host's busy spinner, its toasts, the message boxes the desktop cannot show
// natively, all of which a phone draws natively, and the boxes of the host's own stand-in services (their
// countdowns run on the frames' time).
class HostOverlay : public engine::Node {
public:
    static HostOverlay* create(DesktopNative* host);
    void update(float dt) override;

    // While a box shows it takes every key and touch (it is modal, as a native box is): Enter answers its
    // first button, Escape its second (or the only one); a touch released on a button answers that one.
    // True when the input was the box's.
    enum class BoxKey { Enter, Escape };
    bool HandleBoxKey(BoxKey key);
    // A touch at a design point (y up); released says it is the touch's end.
    bool HandleBoxTouch(const engine::Vec2& point, bool released);
    bool IsBoxShown() const;
    // The box's button rectangles in design points (one or two), and the texts it shows: title, text, labels.
    const std::vector<engine::Rect>& GetBoxButtons() const { return m_buttonRects; }
    std::vector<std::string> GetBoxTexts() const;

private:
    bool initOverlay(DesktopNative* host);
    void ShowBox();
    // Cuts the label's text after the lines that fit the height, ending it in "..."; its new height.
    static float CutToHeight(engine::LabelTTF* label, float maxHeight);
    DesktopNative* m_host = nullptr;
    engine::LayerColor* m_spinner = nullptr;
    engine::LayerColor* m_toastBack = nullptr;
    engine::LabelTTF* m_toastLabel = nullptr;
    std::string m_toastShown;
    engine::Node* m_box = nullptr;  // a child; rebuilt for each box
    int m_boxShown = 0;             // the serial of the box drawn, 0 for none
    std::string m_boxText;          // the text it was drawn from
    std::vector<engine::Rect> m_buttonRects;
    std::vector<engine::LabelTTF*> m_boxLabels;
};
