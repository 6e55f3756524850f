/*
 * Splits marked-up text into runs in one pass from left to right. parseColorMarkup looks for
 * back-quotes, readComponent takes the three numbers after an opening, and appendPlain collects
 * what lies between coloured runs. stripColorMarkup joins the text of the same runs, so both agree
 * on what counts as mark-up.
 */
#include "engine/render/ColorMarkup.h"

namespace engine {

namespace {

constexpr std::string_view kOpen = "`color;";

// Reads "<digits>;" at pos; a value above 255 is held at 255.
bool readComponent(std::string_view s, size_t& pos, uint8_t& out) {
    size_t start = pos;
    unsigned value = 0;
    // Three digits at most, so value stays within 999; in "0255;" the fourth digit stands where
    // the ";" must be, and the component is refused.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 3) {
        value = value * 10 + static_cast<unsigned>(s[pos] - '0');
        ++pos;
    }
    if (pos == start || pos >= s.size() || s[pos] != ';') return false;
    ++pos;
    out = static_cast<uint8_t>(value > 255 ? 255 : value);
    return true;
}

void appendPlain(std::vector<TextRun>& runs, std::string_view piece) {
    if (piece.empty()) return;
    // Plain pieces meet when an empty coloured run between them is dropped: "a`color;1;2;3;`b"
    // gives the single run "ab".
    if (!runs.empty() && !runs.back().hasColor) {
        runs.back().text.append(piece);
        return;
    }
    runs.push_back(TextRun{std::string(piece), false, Color3B()});
}

}  // namespace

std::vector<TextRun> parseColorMarkup(std::string_view s) {
    std::vector<TextRun> runs;
    size_t plainStart = 0, pos = 0;
    while (pos < s.size()) {
        size_t quote = s.find('`', pos);
        if (quote == std::string_view::npos) break;
        size_t p = quote;
        uint8_t rgb[3] = {};
        bool ok = s.substr(p, kOpen.size()) == kOpen;
        if (ok) {
            p += kOpen.size();
            for (int i = 0; i < 3 && ok; ++i) ok = readComponent(s, p, rgb[i]);
        }
        size_t close = ok ? s.find('`', p) : std::string_view::npos;
        if (!ok || close == std::string_view::npos) {
            // Not a run: the back-quote is ordinary text.
            pos = quote + 1;
            continue;
        }
        appendPlain(runs, s.substr(plainStart, quote - plainStart));
        if (close > p)
            runs.push_back(
                TextRun{std::string(s.substr(p, close - p)), true, Color3B(rgb[0], rgb[1], rgb[2])});
        // plainStart moves only past a completed run, so a refused back-quote stays inside the
        // plain piece still waiting to be added.
        pos = plainStart = close + 1;
    }
    appendPlain(runs, s.substr(plainStart));
    return runs;
}

std::string stripColorMarkup(std::string_view text) {
    std::string out;
    for (const auto& run : parseColorMarkup(text)) out += run.text;
    return out;
}

}  // namespace engine
