#pragma once

#include "engine/scene/Node.h"

class DesktopNative;
namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

// Drawn over every scene: the host's busy spinner and its toasts, which a phone draws natively.
class HostOverlay : public engine::Node {
public:
    static HostOverlay* create(const DesktopNative* host);
    void update(float dt) override;

private:
    bool initOverlay(const DesktopNative* host);
    const DesktopNative* m_host = nullptr;
    engine::LayerColor* m_spinner = nullptr;
    engine::LayerColor* m_toastBack = nullptr;
    engine::LabelTTF* m_toastLabel = nullptr;
    std::string m_toastShown;
};
