/*
 * Turns a text script into a list of steps and replays them against the running game, frame by
 * frame. Loading checks each command word and its number of arguments, and playing relies on that:
 * it indexes the arguments without testing them again. Frames are run by one helper that also
 * answers message boxes, so a box can be answered during whichever step is running frames.
 */
#include "StartScript.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "DesktopNative.h"
#include "app/shell/NLobbyScene.h"
#include "app/shell/NTitleScene.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {

struct Verb {
    const char* name;
    size_t args;
};
// The exact argument count of each command. A new command needs a row here and a branch in Play,
// which passes over a verb it has no branch for.
const Verb kVerbs[] = {{"wait", 1}, {"until", 2}, {"touch", 2}, {"boxes", 1}, {"windows", 1}, {"shot", 1}};

bool LobbyRuns() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(NLobbyScene::kTag);
}

}  // namespace

bool StartScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // Cut before splitting, so "wait 2 # settle" gives the verb wait with the one argument 2.
        // A line holding only a comment is skipped below but still counted.
        if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        Step step;
        step.line = line;
        if (!(words >> step.verb)) continue;
        for (std::string w; words >> w;) step.args.push_back(w);
        bool known = false;
        for (const Verb& v : kVerbs)
            if (step.verb == v.name) {
                // "until title 3 20" carries a state and so has three arguments; "until lobby 20"
                // has the two of the table.
                const size_t want =
                    step.verb == "until" && !step.args.empty() && step.args[0] == "title" ? 3 : v.args;
                known = step.args.size() == want;
            }
        if (!known) {
            error = path + ":" + std::to_string(line) + ": cannot read \"" + text + "\"";
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool StartScript::Play(DesktopNative& host, engine::OffscreenContext& context, const std::string& shotDir) {
    engine::Director* d = engine::Director::getInstance();
    const float dt = static_cast<float>(d->getAnimationInterval());
    bool autoBoxes = false, ok = true;
    float boxWait = 0;
    auto frame = [&] {
        // Set before the frame's work, so that work is part of the interval rather than added to
        // it; a late frame does not sleep.
        auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(dt);
        d->mainLoop(dt);
        if (autoBoxes && host.GetPendingBox() >= 0) {
            // A short pause, as a player reads the box before pressing.
            boxWait += dt;
            if (boxWait >= 0.5f) {
                boxWait = 0;
                host.AnswerPendingBox(0);
            }
        }
        std::this_thread::sleep_until(next);
    };
    // Time is counted in frame steps, not by the clock: one second at a step of 0.25 runs four
    // frames. The condition is tested before each frame and once after the last, so one already
    // met runs no frame and one met by the last frame still counts.
    auto runFor = [&](float seconds, const std::function<bool()>& done) {
        for (float t = 0; t < seconds; t += dt) {
            if (done && done()) return true;
            frame();
        }
        return done ? done() : true;
    };
    for (const Step& s : steps) {
        const auto& a = s.args;
        if (s.verb == "wait") {
            runFor(std::strtof(a[0].c_str(), nullptr), nullptr);
        } else if (s.verb == "until") {
            const bool title = a[0] == "title";
            const int state = title ? std::atoi(a[1].c_str()) : 0;
            const float seconds = std::strtof(a.back().c_str(), nullptr);
            auto reached = [&] {
                if (!title) return LobbyRuns();
                NTitleScene* t = NTitleScene::GetRunningTitle();
                return t && t->GetTitleState() == state;
            };
            if (!runFor(seconds, reached)) {
                std::fprintf(stderr, "quirbos: line %d: not reached in %s s\n", s.line, a.back().c_str());
                ok = false;
            }
        } else if (s.verb == "touch") {
            int id = 0;
            float x = std::strtof(a[0].c_str(), nullptr), y = std::strtof(a[1].c_str(), nullptr);
            d->handleTouchesBegin(1, &id, &x, &y);
            frame();
            // The frame before this lets the game step once with the touch held; the one after
            // lets it act on the release before the next step.
            d->handleTouchesEnd(1, &id, &x, &y);
            frame();
        } else if (s.verb == "windows") {
            // The lobby start opens a varying number of windows (a new day's calendar, notices): each is
            // confirmed after a short pause, as a player reads it.
            for (int i = 0; i < 10 && g_pNPopUpMgr && g_pNPopUpMgr->CloseFrontPopUp(); ++i)
                runFor(0.5f, nullptr);
        } else if (s.verb == "boxes") {
            autoBoxes = a[0] == "auto";
        } else if (s.verb == "shot") {
            const std::string path = shotDir.empty() ? a[0] : shotDir + "/" + a[0];
            if (context.writePNG(path)) {
                std::printf("quirbos: wrote %s\n", path.c_str());
            } else {
                std::fprintf(stderr, "quirbos: cannot write %s\n", path.c_str());
                ok = false;
            }
        }
    }
    return ok;
}
