/*
 * Runs a temporary scene between the running one and the next, and holds a reference to both until
 * it is destroyed. onEnter() starts the incoming scene while the outgoing one still runs, and a
 * scheduled callback feeds progress from 0 to 1 into updateTransition(). At 1, finish() asks the
 * director to replace the transition with the incoming scene, and onExit() shuts down the outgoing
 * one. Only one of the two is drawn at a time, chosen by m_showIncoming.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    Scene::init();
    m_duration = std::max(0.0f, duration);
    m_inScene = scene;
    if (m_inScene) m_inScene->retain();
    m_outScene = Director::getInstance()->getRunningScene();
    if (m_outScene) m_outScene->retain();
    // Fails for a null scene or the one already running. The references are taken even then, and
    // the destructor gives them back.
    return m_inScene != nullptr && m_inScene != m_outScene;
}

TransitionScene::~TransitionScene() {
    if (m_inScene) m_inScene->release();
    if (m_outScene) m_outScene->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_outScene && m_outScene->isRunning()) m_outScene->onExitTransitionDidStart();
    if (m_inScene && !m_inScene->isRunning()) m_inScene->onEnter();
    m_elapsed = 0;
    m_finished = false;
    updateTransition(0);
    schedule(
        [this](float dt) {
            if (m_finished) return;
            m_elapsed += dt;
            // A duration of 0 finishes on the first callback and is never divided by.
            float t = m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
            updateTransition(t);
            if (t >= 1.0f) finish();
        },
        "transition");
}

void TransitionScene::finish() {
    // Set before the scene is replaced, so that a late callback cannot finish the transition
    // twice.
    m_finished = true;
    m_showIncoming = true;
    unschedule("transition");
    Director::getInstance()->replaceScene(m_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (m_outScene && m_outScene->isRunning()) m_outScene->onExit();
    if (m_outScene) m_outScene->cleanup();
    if (!m_inScene) return;
    // After a handover the incoming scene is already running and only needs to hear that the
    // transition is over.
    if (m_handedOver) {
        m_inScene->onEnterTransitionDidFinish();
    } else if (m_inScene->isRunning()) {
        // Replaced by another scene before it ended: the incoming scene never runs.
        m_inScene->onExit();
        m_inScene->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    unschedule("transition");
}

void TransitionScene::draw() {
    Scene* shown = m_showIncoming ? m_inScene : m_outScene;
    if (shown) shown->visit();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene, color)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    bool ok = TransitionScene::initWithDuration(duration, scene);
    Size size = Director::getInstance()->getWinSize();
    m_fadeLayer = LayerColor::create(Color4B(color.r, color.g, color.b, 0), size.width, size.height);
    addChild(m_fadeLayer, 1);
    return ok;
}

void TransitionFade::updateTransition(float t) {
    // Up to full colour at the halfway point, where the incoming scene takes the outgoing one's place.
    float opacity;
    if (t < 0.5f) {
        opacity = t * 2;
    } else {
        m_showIncoming = true;
        opacity = (1 - t) * 2;
    }
    // At t 0.25 and 0.75 the opacity is 0.5, which rounds to 128; at 0.5 it is 255 and hides the
    // switch.
    m_fadeLayer->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f));
}

}  // namespace engine
