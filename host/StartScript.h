#pragma once

#include <functional>
#include <string>
#include <vector>

class DesktopNative;
namespace engine {
class OffscreenContext;
}

// A scripted start for runs without a display, one command a line ('#' starts a comment):
//   wait SECONDS              run frames for that long
//   until title STATE SECONDS run frames until the title reaches the state (at most that long)
//   until lobby SECONDS       ... until the lobby scene runs
//   touch X Y                 a touch down and up at the frame pixel (origin top left)
//   boxes auto|off            answer every message box with its first button, or leave them waiting
//   windows close             confirm the game's open windows, front first
//   shot FILE                 write the frame into the shot folder
struct StartScript {
    struct Step {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
    };
    std::vector<Step> steps;

    // False (with the reason in error) for a file that cannot be read or a command it does not know.
    bool Load(const std::string& path, std::string& error);
    // Plays the steps, pacing frames in real time so that answers from the servers come in; false when a
    // wait ran out or a shot could not be written (the rest still runs).
    bool Play(DesktopNative& host, engine::OffscreenContext& context, const std::string& shotDir);
};
