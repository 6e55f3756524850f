#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace testsupport {

// The design rectangle of a node as drawn.
engine::Rect WorldBox(engine::Node* node);
// The node and every node above it are visible.
bool Shown(engine::Node* node);
// A text with words, or a picture from a sheet, on the node or below it. A frame of the sample data that
// shows only its own number is a placeholder, not a picture that says anything.
bool ShowsLabel(engine::Node* node);
// The control shows a label, or a text or picture laid over it by a sibling does.
bool Labelled(engine::Node* control);
// What a player cannot read under `root` as it is on the frame now, one line each: a button without a
// label; a text shrunk below half its size to fit its pane; a text whose drawn glyphs leave its pane, the
// button it sits on (a badge on its corner aside) or the frame; two texts of one window whose glyphs land
// on the same pixels; a text whose glyphs a picture or fill of its window, drawn after it, hides (its own
// plate or button under it, and a picture that grazes only a few glyph pixels, aside); a picture that says
// something (a portrait, an icon) whose middle a later picture or fill of its window hides. Disabled buttons,
// touch surfaces as wide as the frame and windows that grow with their text (the message box, whose text
// keeps to the frame only) are left out of the first checks. The glyphs are read from the picture each label
// draws, which a run without a GL context keeps; with one, a label lies in the shared atlas and is drawn
// alone to read them, so that the frame drawn before the check is gone (the next frame is drawn whole).
std::vector<std::string> UnreadableUi(engine::Node* root);

}  // namespace testsupport
