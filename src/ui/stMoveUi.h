#pragma once

#include "engine/base/Geometry.h"

class NUiPane;

// A pane that slides or fades in and out, and the place it comes home to.
struct stMoveUi {
    NUiPane* pUi = nullptr;  // held by the layout
    engine::Vec2 HomePos;
};
