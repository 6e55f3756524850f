#pragma once

#include <algorithm>
#include <limits>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "ui/NUiPane.h"
#include "ui/NUiResizePane.h"

namespace testsupport {

// Where the overlay's arrow points, in world points, as its picture is drawn now: the arrow points down, so
// its tip is the middle of its picture's lower edge. False when no picture of the arrow is shown.
inline bool TutorialArrowTip(const NUiGamePopUpTutorial* overlay, engine::Vec2* tip) {
    NUiPane* arrow = overlay ? overlay->getpArrowAni() : nullptr;
    if (!arrow || !arrow->isVisible()) return false;
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0;
    for (engine::Node* child : arrow->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || !sprite->isVisible()) continue;
        const engine::Size s = sprite->getContentSize();
        // The arrow is drawn outside the scene, in the overlay's own space.
        for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(s.width, 0),
                                           engine::Vec2(0, s.height), engine::Vec2(s.width, s.height)}) {
            const engine::Vec2 p = overlay->convertToWorldSpace(sprite->convertToWorldSpace(corner));
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y);
        }
    }
    if (x0 > x1) return false;
    *tip = engine::Vec2((x0 + x1) / 2, y0);
    return true;
}

// The overlay's explanation box as its pieces are drawn now, in world points; empty when it is not shown.
inline engine::Rect TutorialBubbleBox(const NUiGamePopUpTutorial* overlay) {
    NUiResizePane* bubble = overlay ? overlay->getpInfoBg() : nullptr;
    if (!bubble || !bubble->isVisible()) return engine::Rect();
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (int i = 0; i < NUiResizePane::kPieces; ++i) {
        engine::Sprite* piece = bubble->GetPiece(i);
        if (!piece || !piece->isVisible()) continue;
        const engine::Size s = piece->getContentSize();
        // Drawn outside the scene, in the overlay's own space, as the arrow is.
        for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(s.width, 0),
                                           engine::Vec2(0, s.height), engine::Vec2(s.width, s.height)}) {
            const engine::Vec2 p = overlay->convertToWorldSpace(piece->convertToWorldSpace(corner));
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return x0 > x1 ? engine::Rect() : engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace testsupport
