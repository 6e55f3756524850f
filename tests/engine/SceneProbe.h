/*
 * Gives scene tests a scene whose life-cycle callbacks append to a log owned by the test, so that
 * scenes sharing one log show the order of their callbacks across a change. Each entry is written
 * before the base class runs, so anything logged during the base call lands after it.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace enginetest {

// A scene that logs its life cycle as "<name>.<callback>" and counts its draws.
class LogScene : public engine::Scene {
public:
    // The log has to outlive the scene, which writes through the bare pointer without a null
    // check.
    static LogScene* create(std::string name, std::vector<std::string>* log) {
        auto* s = new LogScene();
        s->m_name = std::move(name);
        s->m_log = log;
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        m_log->push_back(m_name + ".onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(m_name + ".onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(m_name + ".onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(m_name + ".onExit");
        Scene::onExit();
    }
    void cleanup() override {
        m_log->push_back(m_name + ".cleanup");
        Scene::cleanup();
    }
    void draw() override { ++draws; }
    int draws = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

}  // namespace enginetest
