#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The title layer (tag -9001 under the running scene): its state, which the host bridge and the transport
// read and set. Entering a state runs nothing yet.
class NTitleScene : public engine::Layer {
public:
    enum eTitle_State {
        eTITLE_STATE_NONE = 0,
        eTITLE_STATE_LOGO = 1,
        eTITLE_STATE_CDN_START = 2,
        eTITLE_STATE_PATCH = 3,
        eTITLE_STATE_LOAD = 4,
        eTITLE_STATE_LOGIN_READY = 5,
        eTITLE_STATE_LOGIN_START = 6,
        eTITLE_STATE_LOGIN_SELECT = 7,
        eTITLE_STATE_USER_INFO = 8,
    };
    static constexpr int kTag = -9001;

    static NTitleScene* create();  // autoreleased
    // A new scene holding a new title layer.
    static engine::Scene* scene();

    // Entering makes the stage's scene kind the title; leaving lets the stage forget the background sheets
    // nothing holds.
    void onEnter() override;
    void onExit() override;

    // A state equal to the current one is ignored; every other one is stored and entered.
    virtual void SetTitleState(eTitle_State state) {
        if (state == m_State) return;
        m_State = state;
    }
    eTitle_State GetTitleState() const { return m_State; }
    // The title layer of the running scene, or null.
    static NTitleScene* GetRunningTitle();

private:
    eTitle_State m_State = eTITLE_STATE_NONE;
};
