#pragma once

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

}  // namespace NUiNode
