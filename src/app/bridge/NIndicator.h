#pragma once

#include "engine/scene/Node.h"
#include "foundation/NSingleton.h"

// The busy indicator: a count of running busy operations. While it is above zero, touch and key dispatch
// are off; the host's spinner shows when a start asks for it.
class NIndicator : public engine::Node {
public:
    // Makes the node active, so that its timed stops run although it is in no scene.
    void Init();
    void StartIndicator(bool spinner);
    // When the count falls to zero or below, dispatch comes back and the host hides the spinner.
    void StopIndicator();
    // A start without the spinner that stops itself after the given time. Each timed start has a stop of
    // its own, so overlapping timed starts never leave the count raised.
    void StartWaitIndicator(float seconds);
    void TimeWaitEnd(float dt);

    int GetCount() const { return m_Count; }

private:
    void SetDispatch(bool on);

    int m_Count = 0;
    unsigned m_WaitSerial = 0;
};

extern NIndicator* g_pNIndicator;
