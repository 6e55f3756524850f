#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// One run of a marked-up text: plain text (hasColor false, drawn in the label's fill colour) or a coloured
// run.
struct TextRun {
    std::string text;
    bool hasColor = false;
    Color3B color;
    bool operator==(const TextRun& o) const {
        return text == o.text && hasColor == o.hasColor && (!hasColor || color == o.color);
    }
};

// Splits a text written with the colour mark-up: a back-quote, "color;", red, green and blue in decimal, each
// followed by ";", the text, and a closing back-quote. Anything that does not complete that form stays plain
// text, back-quote included. Adjacent plain pieces are merged; empty runs are dropped.
std::vector<TextRun> parseColorMarkup(std::string_view text);

// The text without its mark-up (what a label shows, colours aside).
std::string stripColorMarkup(std::string_view text);

}  // namespace engine
