/*
 * Drives one frame at a time: mainLoop drains posted work, advances timers and actions, makes a
 * staged scene switch, draws, and last tears down the scenes of an ended director and empties the
 * autorelease pool. runWithScene and replaceScene only stage a scene in m_nextScene; setNextScene
 * switches to it between updating and drawing. updateDesignResolution turns the frame size,
 * requested design size and policy into the scales and design size that the viewport and touch
 * conversion read. m_redrawNeeded lets setters force a frame that drawScene might otherwise skip.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scissor.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {
// A plain bool has no destructor, so hasInstance can still be asked after the director is gone. It
// is also false before the first getInstance call.
bool s_alive = false;
}

Director* Director::getInstance() {
    static Director director;
    return &director;
}

bool Director::hasInstance() {
    return s_alive;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keyDispatcher(std::make_unique<KeyDispatcher>()) {
    s_alive = true;
    scheduleActionManager();
}

Director::~Director() {
    // Nodes released from here on must not reach back into a half-destroyed director.
    s_alive = false;
    if (m_notificationNode) m_notificationNode->release();
    m_notificationNode = nullptr;
    if (m_nextScene) m_nextScene->release();
    if (m_runningScene) m_runningScene->release();
    m_nextScene = m_runningScene = nullptr;
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_actionManager->release();
    m_scheduler->release();
}

void Director::scheduleActionManager() {
    // Actions advance through the scheduler, so a paused director stops them along with the
    // timers. resetForTests calls this again after its unscheduleAll.
    ActionManager* am = m_actionManager;
    m_scheduler->scheduleSystemUpdate(am, kPriorityActionManager, [am](float dt) { am->update(dt); });
}

void Director::setAnimationInterval(double interval) {
    if (interval > 0) m_animationInterval = interval;
}

void Director::mainLoop(float dt) {
    if (!m_ended && m_animating) {
        MainQueue::getInstance().drain();
        // m_ended is tested again after each step because posted work, a timer or a scene callback
        // may call end. Pausing holds back only the scheduler; posted work, scene switches and
        // drawing go on.
        if (!m_paused && !m_ended) m_scheduler->update(dt);
        if (!m_ended && m_nextScene) setNextScene();
        if (!m_ended) drawScene();
    }
    if (m_purgePending) purgeScenes();
    AutoreleasePool::getInstance().clear();
}

void Director::setSkipUnchangedFrames(bool on) {
    m_skipUnchanged = on;
    // m_lastFrameSum is not kept up while skipping is off, so the first frame after the switch
    // must not be judged by it.
    m_redrawNeeded = true;
}

void Director::setDrawOnlyDamage(bool on) {
    m_drawOnlyDamage = on;
    m_redrawNeeded = true;
}

void Director::drawScene() {
    Renderer::setProjection(Rect(0, 0, m_designSize.width, m_designSize.height));
    Renderer::setViewport(getViewportRect());
    std::vector<gl::PixelRect> damage;
    bool clear = true;
    if (m_skipUnchanged && GLContext::isAvailable()) {
        // The scene is visited twice: this pass gathers a checksum and the changed areas, and the
        // one further down draws.
        Renderer::beginProbe();
        Scissor::reset();
        if (m_runningScene) m_runningScene->visit();
        if (m_notificationNode) m_notificationNode->visit();
        const uint64_t sum = Renderer::endProbe();
        bool unchanged = !m_redrawNeeded && sum == m_lastFrameSum;
        const gl::PixelRect surface{0, 0, static_cast<GLint>(m_frameSize.width),
                                    static_cast<GLint>(m_frameSize.height)};
        // An empty damage list has two meanings in turn. Straight from getProbeDamage it means
        // that nothing on the surface changed, and the frame is skipped; after this block it means
        // the whole surface. So a single rectangle equal to the surface, such as 0, 0, 600, 960,
        // is replaced by an empty list, and a forced redraw leaves the list empty.
        if (!unchanged && !m_redrawNeeded && m_drawOnlyDamage) {
            damage = Renderer::getProbeDamage(surface);
            // What changed lies outside the surface (a crop of the design area).
            unchanged = damage.empty();
            if (damage.size() == 1 && damage[0] == surface) damage.clear();
        }
        m_lastFrameSum = sum;
        if (unchanged) {
            m_lastFrameDrawn = false;
            return;
        }
        m_redrawNeeded = false;
        // Opaque panes under everything (a screen's background) make the clear of the drawn pixels
        // needless: a clear in each damaged rectangle costs the driver about as much as a draw.
        clear = !Renderer::probeHidesClear(damage.empty() ? std::vector<gl::PixelRect>{surface} : damage);
    }
    m_lastFrameDrawn = true;
    Renderer::beginFrame(Color4F(0, 0, 0, 1), damage, clear);
    Scissor::reset();
    if (m_runningScene) m_runningScene->visit();
    if (m_notificationNode) m_notificationNode->visit();
    Renderer::endFrame();
}

void Director::setNotificationNode(Node* node) {
    if (node == m_notificationNode) return;
    if (node) node->retain();
    if (m_notificationNode) {
        m_notificationNode->onExit();
        m_notificationNode->release();
    }
    m_notificationNode = node;
    // Running, so that its timers and actions (a turning spinner) go on.
    if (m_notificationNode) m_notificationNode->onEnter();
}

void Director::onSurfaceCreated() {
    // A new surface does not hold the last frame, so an equal checksum must not skip the next one.
    m_redrawNeeded = true;
    Renderer::setProjection(Rect(0, 0, m_designSize.width, m_designSize.height));
    Renderer::setViewport(getViewportRect());
    Renderer::onSurfaceCreated();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene || m_nextScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_nextScene = scene;
    m_sendCleanupToScene = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == m_nextScene) return;
    // Asking for the running scene does nothing only while no other is staged; otherwise it takes
    // the staged one's place, since the last request wins.
    if (scene == m_runningScene && !m_nextScene) return;
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
    m_sendCleanupToScene = true;
}

bool Director::isNextScenePending() const {
    return m_nextScene != nullptr || dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    // Cleared before any scene callback, so that a replaceScene from onEnter or onExit is staged
    // for the next frame. The reference moves from m_nextScene to m_runningScene without a retain.
    m_nextScene = nullptr;
    Scene* old = m_runningScene;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // The incoming scene of a transition has entered already; a transition about to start exits the
    // outgoing scene itself when it ends.
    bool nextEntered = oldTransition && oldTransition->getInScene() == next;
    if (nextEntered) oldTransition->handOver();
    m_runningScene = next;
    // Going from a menu to a game through a transition takes two switches. The first enters the
    // transition and leaves the menu running; the second exits the transition, while the game,
    // entered already, gets no second onEnter. A transition replaced by another transition is
    // exited here as well.
    if (old && (!nextIsTransition || oldTransition)) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (m_sendCleanupToScene) old->cleanup();
    }
    // A starting transition holds the outgoing scene from here on.
    if (old) old->release();
    if (!nextEntered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::pause() {
    m_paused = true;
}
void Director::resume() {
    m_paused = false;
}

void Director::end() {
    m_ended = true;
    m_purgePending = true;
}

void Director::purgeScenes() {
    m_purgePending = false;
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (Scene* scene = m_runningScene) {
        m_runningScene = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    m_touchDispatcher->clearTouches();
}

// --- design resolution

void Director::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    // Without a policy the design area follows the frame, one point per pixel; with one, the
    // requested size stays.
    if (m_policy == ResolutionPolicy::UNKNOWN) m_requestedDesignSize = m_frameSize;
    updateDesignResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void Director::updateDesignResolution() {
    // Starts from the requested size, not from m_designSize, so that repeated resizes do not build
    // on an earlier result.
    Size design = m_requestedDesignSize;
    const Size& frame = m_frameSize;
    // The scales stay 1 when a size is zero or negative, which keeps the divisions in convertToGL
    // defined.
    m_scaleX = m_scaleY = 1;
    if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0) {
        m_designSize = design;
        return;
    }
    float sx = frame.width / design.width, sy = frame.height / design.height;
    // For a 600 by 960 design in a 1200 by 1600 frame, sx is 2 and sy about 1.667. NO_BORDER takes
    // 2 and crops the height, SHOW_ALL takes 1.667 and leaves bars left and right, FIXED_HEIGHT
    // widens the design to 720, and FIXED_WIDTH shortens it to 800.
    switch (m_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            design.width = frame.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            design.height = frame.height / sy;
            break;
        case ResolutionPolicy::UNKNOWN:
            sx = sy = 1;
            break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    m_designSize = design;
}

Size Director::getVisibleSize() const {
    // Only NO_BORDER lets the design area overrun the frame. A 600 by 960 design at scale 2 in a
    // 1200 by 1600 frame shows 600 by 800 points, with the visible origin at 0, 80.
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return m_designSize;
}

Vec2 Director::getVisibleOrigin() const {
    if (m_policy != ResolutionPolicy::NO_BORDER) return Vec2();
    Size visible = getVisibleSize();
    return Vec2((m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2);
}

Rect Director::getViewportRect() const {
    // The origin is positive where there are bars and negative where the area is cropped: a design
    // height of 960 at scale 2 is 1920 pixels, so in a frame 1600 high y is -160.
    float w = m_designSize.width * m_scaleX, h = m_designSize.height * m_scaleY;
    return Rect((m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h);
}

Vec2 Director::convertToGL(const Vec2& framePoint) const {
    // The viewport is centred, so its offset from the top equals its offset from the bottom.
    Rect vp = getViewportRect();
    // With that crop, the frame point 600, 0 gives x = 300 and yDown = 80, so y is 960 - 80 = 880,
    // the top of the visible part.
    float x = (framePoint.x - vp.origin.x) / m_scaleX;
    float yDown = (framePoint.y - vp.origin.y) / m_scaleY;
    return Vec2(x, m_designSize.height - yDown);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    Rect vp = getViewportRect();
    return Vec2(designPoint.x * m_scaleX + vp.origin.x,
                (m_designSize.height - designPoint.y) * m_scaleY + vp.origin.y);
}

// --- input

bool Director::inputBlocked() const {
    // No input while a transition runs: both scenes' receivers are registered then.
    return m_ended || dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
}

// phase travels as an int because the header only forward-declares TouchDispatcher, so its nested
// Phase cannot be named there. Blocked touches still reach the dispatcher, marked by the last
// argument, whereas blocked keys stop in the director.
void Director::handleTouches(int phase, int count, const int ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    std::vector<Vec2> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) points[static_cast<size_t>(i)] = convertToGL(Vec2(xs[i], ys[i]));
    m_touchDispatcher->handleTouches(static_cast<TouchDispatcher::Phase>(phase), count, ids, points.data(),
                                     !inputBlocked());
}

void Director::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(static_cast<int>(TouchDispatcher::Phase::Began), count, ids, xs, ys);
}
void Director::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(static_cast<int>(TouchDispatcher::Phase::Moved), count, ids, xs, ys);
}
void Director::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(static_cast<int>(TouchDispatcher::Phase::Ended), count, ids, xs, ys);
}
void Director::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(static_cast<int>(TouchDispatcher::Phase::Cancelled), count, ids, xs, ys);
}

void Director::handleKeyBack() {
    if (!inputBlocked()) m_keyDispatcher->dispatchBack();
}
void Director::handleKeyMenu() {
    if (!inputBlocked()) m_keyDispatcher->dispatchMenu();
}

// This switch is independent of inputBlocked, which looks only at m_ended and a running
// transition.
void Director::setTouchDispatchEnabled(bool on) {
    m_touchDispatcher->setDispatchEvents(on);
}
bool Director::isTouchDispatchEnabled() const {
    return m_touchDispatcher->isDispatchEvents();
}
void Director::setKeyDispatchEnabled(bool on) {
    m_keyDispatcher->setDispatchEvents(on);
}
bool Director::isKeyDispatchEnabled() const {
    return m_keyDispatcher->isDispatchEvents();
}

void Director::resetForTests() {
    m_ended = false;
    setNotificationNode(nullptr);
    purgeScenes();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    scheduleActionManager();
    m_scheduler->setTimeScale(1.0f);
    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->clearTouches();
    m_touchDispatcher->setDispatchEvents(true);
    m_keyDispatcher->removeAllDelegates();
    m_keyDispatcher->setDispatchEvents(true);
    // Cleared after the teardown above, so that work posted by exit callbacks goes too.
    MainQueue::getInstance().clear();
    AutoreleasePool::getInstance().clear();
    NotificationCenter::getInstance()->resetForTests();
    m_paused = false;
    m_animating = true;
    m_sendCleanupToScene = false;
    m_animationInterval = 1.0 / 60.0;
    m_skipUnchanged = false;
    m_drawOnlyDamage = false;
    m_redrawNeeded = true;
    m_frameSize = Size(600, 960);
    m_requestedDesignSize = m_frameSize;
    m_policy = ResolutionPolicy::UNKNOWN;
    // Comes last, since it derives the scales and the design size from the three values set just
    // before.
    updateDesignResolution();
}

}  // namespace engine
