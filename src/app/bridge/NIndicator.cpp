/*
 * Counts overlapping busy operations and keeps input dispatch off until the last one stops. Timed
 * waits raise the same count and end through StopIndicator like any other.
 */
#include "app/bridge/NIndicator.h"

#include <string>

#include "app/bridge/NNative.h"
#include "engine/scene/Director.h"

NIndicator* g_pNIndicator = NSingleton<NIndicator>::GetInstance();

void NIndicator::Init() {
    if (!isRunning()) onEnter();
}

void NIndicator::SetDispatch(bool on) {
    engine::Director* director = engine::Director::getInstance();
    director->setTouchDispatchEnabled(on);
    director->setKeyDispatchEnabled(on);
}

void NIndicator::StartIndicator(bool spinner) {
    ++m_Count;
    SetDispatch(false);
    if (spinner) NNative::StartIndicator();
}

void NIndicator::StopIndicator() {
    --m_Count;
    if (m_Count <= 0) {
        SetDispatch(true);
        NNative::StopIndicator();
    }
}

void NIndicator::StartWaitIndicator(float seconds) {
    ++m_Count;
    SetDispatch(false);
    // The serial makes the keys differ, "wait1" and then "wait2", so two waits that overlap are
    // two separate timers.
    scheduleOnce([this](float dt) { TimeWaitEnd(dt); }, "wait" + std::to_string(++m_WaitSerial), seconds);
}

void NIndicator::TimeWaitEnd(float) {
    StopIndicator();
}
