#pragma once

namespace engine {
class Scene;
}

// The scene the host shows until the game's own title flow runs: sprites from a sheet made in code, a label
// with a colour run, a nine-slice pane and a clipped child. Autoreleased.
engine::Scene* createTestScene();
