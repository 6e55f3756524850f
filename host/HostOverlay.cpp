#include "HostOverlay.h"

#include <SDL2/SDL.h>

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

HostOverlay* HostOverlay::create(const DesktopNative* host) {
    auto* overlay = new HostOverlay();
    if (!overlay->initOverlay(host)) {
        overlay->release();
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

bool HostOverlay::initOverlay(const DesktopNative* host) {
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

void HostOverlay::update(float) {
    if (!m_host) return;
    bool busy = m_host->IsSpinnerShown();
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
    bool showToast = !toast.empty() && SDL_GetTicks() - m_host->GetToastTick() < kToastMs;
    if (showToast && toast != m_toastShown) {
        m_toastLabel->setString(toast);
        m_toastShown = toast;
    }
    m_toastBack->setVisible(showToast);
    if (!showToast) m_toastShown.clear();
}
