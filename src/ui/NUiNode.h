#pragma once

#include <algorithm>

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

// Small node helpers the screens and popups share; each takes a widget that may be missing from its layout.
namespace NUiNode {

inline void Show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

inline float H(const engine::Node* node) {
    return node ? node->getContentSize().height : 0.0f;
}

// The node's position on the screen, read from its parent (0 without a node).
inline float WorldY(const engine::Node* node) {
    if (!node) return 0.0f;
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()).y : node->getPositionY();
}

inline engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// What the window shows beyond the 600 x 960 design screen on each side (frame points): a frame of another
// shape centres the design screen between two bands, and a backdrop of the design screen reaches over them.
inline engine::Size FrameBands() {
    const engine::Size s = engine::Director::getInstance()->getVisibleSize();
    return engine::Size(std::max(0.0f, (s.width - 600.0f) / 2), std::max(0.0f, (s.height - 960.0f) / 2));
}

// A fill of the node (a rectangle in its own space) that spans the design screen from edge to edge, across or
// from bottom to top, goes on into the band beyond each edge it reaches: backdrops, veils and bars then cover
// the window of any shape. Any other fill is left as it is, so a button at an edge keeps its size.
engine::Rect SpreadIntoBands(const engine::Node* node, const engine::Rect& fill);

}  // namespace NUiNode
