/*
 * Plays one motion at a time: step turns elapsed time into whole frames, UpdateEvent fires the
 * events of each frame reached, and ApplyCurFrame has the motion show the result. Nothing here
 * compares the frame with a motion length, so looping, jumping, changing, holding and ending come
 * from control events alone. Callbacks run in the middle of a step and may clear or move the
 * action, so the generation count and the target are compared again after them.
 */
#include <cstdint>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/render/Sprite.h"

namespace {

// A jump may set any frame; stepping past either end of the int range wraps instead of overflowing.
int NextFrame(int frame, int by) {
    // Adding -1 as unsigned adds 4294967295, which wraps around to one less: 12 becomes 11.
    return static_cast<int>(static_cast<uint32_t>(frame) + static_cast<uint32_t>(by));
}

}  // namespace

void NKoAniAction::startWithTarget(engine::Node* target) {
    // Only the engine's bookkeeping: the frame and the motion are PlayMotion's.
    engine::ActionInterval::startWithTarget(target);
}

void NKoAniAction::step(float dt) {
    engine::Node* target = m_target;
    // Returning before dt is added means that time spent hidden, paused or held is not caught up
    // later.
    if (!target || !target->isAllParentsVisible() || m_bDone || m_bHold || m_bPause) return;
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // An interval of 0 would keep the loop below running forever; the negated test also rejects
    // NaN.
    if (!(interval > 0.0)) return;

    // Callbacks may drop the last references to this action or its node.
    engine::RefPtr<NKoAniAction> self(this);
    engine::RefPtr<engine::Node> holdTarget(target);
    unsigned generation = m_nGeneration;

    m_elapsed += dt;
    while (static_cast<double>(m_elapsed) >= interval) {
        // The remainder carries over: with an interval of 0.02, a dt of 0.05 plays two frames and
        // leaves about 0.01.
        m_elapsed = static_cast<float>(m_elapsed - interval);
        m_nCurFrame = NextFrame(m_nCurFrame, 1);
        if (!UpdateEvent()) return;
        if (generation != m_nGeneration || m_target != target) return;
        ApplyCurFrame();
        // Done or held: no further frame may fire its events in this step.
        if (m_bDone || m_bHold || m_bPause) break;
    }
}

bool NKoAniAction::UpdateEvent() {
    NAniMotion* motion = GetCurMotion();
    if (!motion) return true;
    // Control events change m_nCurFrame, so the list being walked is fixed by this copy.
    const int frame = m_nCurFrame;
    engine::Node* target = m_target;
    const unsigned generation = m_nGeneration;
    auto alive = [&] { return generation == m_nGeneration && m_target == target; };

    for (size_t i = 0;; ++i) {
        // Looked up again each time: a callback may add events to this frame.
        const std::vector<stEventKey>* list = motion->GetEvent(frame);
        if (!list || i >= list->size()) return true;
        // Copied because a callback that adds events may reallocate the list.
        const stEventKey ev = (*list)[i];
        switch (ev.nType) {
            case eANI_EVENT_CONTROL:
                switch (ev.nValue) {
                    case eANI_CONTROL_LOOP:
                        m_elapsed = 0;
                        m_nCurFrame = 0;
                        Run(m_pCbLoop, ev.nValue);
                        break;
                    case eANI_CONTROL_JUMP:
                        m_elapsed = 0;
                        // The target frame is shown, but its events do not fire in this pass: a
                        // jump to 5 shows 5, and the next step fires those of 6.
                        m_nCurFrame = ev.nTarget;
                        break;
                    case eANI_CONTROL_CHANGE:
                        m_elapsed = 0;
                        m_nCurFrame = 0;
                        PlayMotion(ev.nTarget, m_target);
                        if (!alive()) return false;
                        Run(m_pCbChangeMot, ev.nValue);
                        // The old motion's remaining events are dropped, since the current motion
                        // may now be another one.
                        return alive();
                    case eANI_CONTROL_HOLD:
                        m_elapsed = 0;
                        // The frame that carries the hold is not shown: a hold on frame 12 rests
                        // on 11.
                        m_nCurFrame = NextFrame(m_nCurFrame, -1);
                        if (!m_bHold) {
                            m_bHold = true;
                            Run(m_pCbLastAni, ev.nValue);
                        }
                        break;
                    case eANI_CONTROL_END:
                        // Set before the callback, so that a PlayMotion inside it can clear the
                        // flag and start again.
                        m_bDone = true;
                        Run(m_pCbAniEnd, ev.nValue);
                        break;
                    default:
                        break;
                }
                break;
            case eANI_EVENT_SOUND:
                Run(m_pCbSound, ev.nValue);
                break;
            case eANI_EVENT_COLLISION:
                Run(m_pCbCollision, ev.nValue);
                break;
            case eANI_EVENT_TRIGGER:
                Run(m_pCbTrigger, ev.nValue);
                break;
            default:
                break;
        }
        // Must come before the next lookup, because clearing the action may have destroyed the
        // motion.
        if (!alive()) return false;
    }
}

void NKoAniAction::Run(const std::unique_ptr<NKoCallback>& callback, int value) {
    if (!callback) return;
    NKoCallback copy = *callback;
    copy.RunFun(m_target, value);
}

void NKoAniAction::ApplyCurFrame() {
    if (NAniMotion* motion = GetCurMotion()) motion->Update(m_nCurFrame, this);
}

// A bad index or null node leaves the current motion playing. Pause is not reset: a paused action
// shows frame 0 of the new motion and waits for ResumeMotion.
void NKoAniAction::PlayMotion(int i, engine::Node* node) {
    if (i < 0 || i >= static_cast<int>(m_Motions.size()) || !node) return;
    engine::RefPtr<NKoAniAction> self(this);
    // Has to precede the index change, after which GetCurMotion no longer finds the old layers.
    if (NAniMotion* current = GetCurMotion()) current->SetLayerVisible(false);
    m_elapsed = 0;
    m_nCurFrame = 0;
    m_nCurMotion = i;
    m_bHold = false;
    m_bDone = false;
    if (!m_target) {
        node->runAction(this);
    } else if (m_target != node) {
        RemoveSprite();
        m_target->stopAction(this);
        node->runAction(this);
        CreateSprite(node);
    }
    ApplyCurFrame();
}

// Fires no events, checks no range and leaves hold and done as they are.
void NKoAniAction::SetCurMotionFrame(int frame) {
    m_nCurFrame = frame;
    ApplyCurFrame();
}

void NKoAniAction::RefreshCurMotion() {
    ApplyCurFrame();
}

void NKoAniAction::SetFlipX(bool flip) {
    m_bFlipX = flip;
    // Every motion is flipped, not just the current one, so a later PlayMotion needs no extra
    // call.
    for (const auto& motion : m_Motions) motion->SetFlipX(flip);
    ApplyCurFrame();
}

NAniLayer* NKoAniAction::GetLayer(const char* name) const {
    NAniMotion* motion = GetCurMotion();
    return motion ? motion->GetAniLayer(name) : nullptr;
}

engine::Sprite* NKoAniAction::GetLayerSprite(const char* name) const {
    NAniLayer* layer = GetLayer(name);
    return layer ? layer->getSprite() : nullptr;
}

// Looks only in the current motion and ignores an unknown name. Like the two setters below, it
// does not redraw; RefreshCurMotion does.
void NKoAniAction::SetUseCustomSprite(const char* name, bool on) {
    if (NAniLayer* layer = GetLayer(name)) layer->m_bCustomSprite = on;
}

void NKoAniAction::SetUseCustomAnchor(const char* name, bool on) {
    if (NAniLayer* layer = GetLayer(name)) layer->m_bCustomAnchor = on;
}

void NKoAniAction::SetAddCustomPos(const char* name, const engine::Vec2& offset) {
    if (NAniLayer* layer = GetLayer(name)) layer->m_CustomPos = offset;
}

engine::Rect NKoAniAction::GetContentSize() const {
    NAniMotion* motion = GetCurMotion();
    return motion ? motion->GetContentSize() : engine::Rect();
}

bool NKoAniAction::IsCollision(const engine::Rect& rect, int checkType) const {
    NAniMotion* motion = GetCurMotion();
    return motion && motion->IsCollision(rect, checkType);
}
