#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "tools/datagen/Datagen.h"
#include "tools/lib/NguiWriter.h"

namespace datagen {

namespace {

const std::map<std::string, int>& TypeNames() {
    static const std::map<std::string, int> names = {
        {"pane", 0}, {"button", 1}, {"bar", 2},    {"number", 3},
        {"text", 4}, {"scroll", 5}, {"resize", 6}, {"clip", 7},
    };
    return names;
}

bool SheetExists(Context& ctx, std::string name) {
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".nspr") == 0) name.resize(name.size() - 5);
    struct stat st;
    return stat(ctx.Data("sheets/" + name + ".json").c_str(), &st) == 0;
}

// How many frames a hand-written sheet holds (its sprites with their repeats); -1 when its source does not
// list them (then nothing is checked against it).
int SheetFrames(Context& ctx, std::string name) {
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".nspr") == 0) name.resize(name.size() - 5);
    static std::map<std::string, int> known;
    const std::string path = ctx.Data("sheets/" + name + ".json");
    if (auto it = known.find(path); it != known.end()) return it->second;
    int count = -1;
    JsonFile file;
    Diagnostics scratch;  // the sheet's own faults are the sheet step's to report
    const NJson::Value& root = file.root;
    if (ReadJson(path, file, scratch) && root.isObject() && root["sprites"].isArray()) {
        count = 0;
        for (const NJson::Value& sprite : root["sprites"]) {
            const NJson::Value& repeat = sprite.isObject() ? sprite["repeat"] : NJson::Value();
            count += repeat.isInt() && repeat.asInt() > 0 ? repeat.asInt() : 1;
        }
    }
    known[path] = count;
    return count;
}

// A frame a layout names must be in its sheet: a miss draws nothing where the screen expects a picture.
void CheckFrame(Context& ctx, JsonReader& r, const NJson::Value& at, const std::string& sheet, int frame,
                const char* what) {
    if (sheet.empty() || frame < 0) return;
    const int count = SheetFrames(ctx, sheet);
    if (count >= 0 && frame >= count)
        r.Error(at, std::string(what) + " " + std::to_string(frame) + " is not in \"" + sheet + "\" (" +
                        std::to_string(count) + " frames)");
}

// The pieces each piece layout draws; its frames are listed in this order.
std::vector<int> PiecesOf(int layout) {
    switch (layout) {
        case 0:
            return {0, 1, 2};
        case 1:
            return {0, 3, 6};
        default:
            return {0, 1, 2, 3, 4, 5, 6, 7, 8};
    }
}

std::array<uint8_t, 3> Rgb(JsonReader& r, const NJson::Value& obj, const char* key,
                           std::array<uint8_t, 3> def) {
    unsigned fallback = (def[0] << 16) | (def[1] << 8) | def[2];
    unsigned c = r.Colour(obj, key, fallback);
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

float F(JsonReader& r, const NJson::Value& obj, const char* key, float def) {
    return static_cast<float>(r.Number(obj, key, def));
}

bool B(const NJson::Value& obj, const char* key, bool def) {
    const NJson::Value& v = obj[key];
    return v.isBool() ? v.asBool() : def;
}

// A pair of numbers written as [a, b].
void Pair(JsonReader& r, const NJson::Value& obj, const char* key, float& a, float& b) {
    const NJson::Value& v = obj[key];
    if (v.isNull()) return;
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) {
        r.Error(v, std::string(key) + " is a list of two numbers");
        return;
    }
    a = v[0].asFloat();
    b = v[1].asFloat();
}

// `origin` is where the parent's lower left corner lands on the design screen: fill rectangles are given in
// screen space.
// A widget inside a button is the button's face, and one inside a scroll view is the view's content: its
// touch is off unless its source says otherwise, since a touch-enabled pane keeps every touch inside it
// from the button or the view behind it (buttons and views inside a view keep theirs: they pass a drag on).
bool ReadWidget(Context& ctx, JsonReader& r, const NJson::Value& w, testsupport::NguiWidget& out, int depth,
                std::array<float, 2> origin, bool inButton = false, bool inScroll = false) {
    if (!w.isObject()) {
        r.Error(w, "a widget is an object");
        return false;
    }
    if (depth > 32) {
        r.Error(w, "widgets nest too deep");
        return false;
    }
    std::string type = r.Text(w, "type", "pane");
    auto it = TypeNames().find(type);
    if (it == TypeNames().end()) {
        r.Error(w, "unknown widget type \"" + type + "\"");
        return false;
    }
    out.type = it->second;
    out.tag = static_cast<int32_t>(r.Int(w, "tag", 0, INT32_MIN, INT32_MAX));
    out.visible = B(w, "visible", true);
    out.touch = B(w, "touch", !(inButton || inScroll) || it->second == 1 || it->second == 5);
    out.flipX = B(w, "flipX", false);
    out.scissor = B(w, "scissor", false);
    out.x = F(r, w, "x", 0);
    out.y = F(r, w, "y", 0);
    Pair(r, w, "anchor", out.anchorX, out.anchorY);
    Pair(r, w, "scale", out.scaleX, out.scaleY);
    out.sheet = r.Text(w, "sheet", "");
    if (!out.sheet.empty() && !SheetExists(ctx, out.sheet))
        r.Error(w, "no sheet \"" + out.sheet + "\" in data/sheets");
    out.frame = static_cast<int16_t>(r.Int(w, "frame", 0, -1, INT16_MAX));
    out.disabledFrame = static_cast<int16_t>(r.Int(w, "disabledFrame", -1, -1, INT16_MAX));
    out.width = F(r, w, "w", 0);
    out.height = F(r, w, "h", 0);
    if (w.isMember("fill")) {
        // A solid colour over the whole widget: "#rrggbb" and an optional "fillAlpha".
        unsigned c = r.Colour(w, "fill", 0xffffff);
        out.fill = true;
        out.fillRect = {origin[0] + out.x - out.anchorX * out.width * out.scaleX,
                        origin[1] + out.y - out.anchorY * out.height * out.scaleY, out.width * out.scaleX,
                        out.height * out.scaleY};
        out.fillColor = {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f,
                         F(r, w, "fillAlpha", 1.0f)};
    }
    Pair(r, w, "rotation", out.rotationX, out.rotationY);
    out.align = static_cast<int32_t>(r.Int(w, "align", 0, 0, 9));
    out.resize = static_cast<int32_t>(r.Int(w, "resize", 0, 0, 16));
    out.opacity = static_cast<uint8_t>(r.Int(w, "opacity", 255, 0, 255));

    if (const NJson::Value& b = w["button"]; b.isObject()) {
        out.button.labelFrame = static_cast<int32_t>(r.Int(b, "labelFrame", -1, -1, INT16_MAX));
        out.button.addFrame = static_cast<int32_t>(r.Int(b, "addFrame", -1, -1, INT16_MAX));
        Pair(r, b, "add", out.button.addX, out.button.addY);
    }
    if (const NJson::Value& b = w["bar"]; b.isObject()) {
        out.bar.barType = static_cast<int32_t>(r.Int(b, "barType", 0, 0, 16));
        out.bar.rate = F(r, b, "rate", 1.0f);
    }
    if (const NJson::Value& n = w["number"]; n.isObject()) {
        out.number.prefixX = B(n, "prefixX", false);
        out.number.align = static_cast<int32_t>(r.Int(n, "align", 0, 0, 9));
        out.number.digitGap = F(r, n, "digitGap", 0);
        out.number.sheet = r.Text(n, "sheet", "");
        if (!out.number.sheet.empty() && !SheetExists(ctx, out.number.sheet))
            r.Error(n, "no sheet \"" + out.number.sheet + "\" in data/sheets");
    }
    if (const NJson::Value& t = w["text"]; t.isObject()) {
        out.text.fontSize = static_cast<uint8_t>(r.Int(t, "size", 0, 0, 255));
        out.text.align = static_cast<int32_t>(r.Int(t, "align", 4, 0, 9));
        out.text.color = Rgb(r, t, "color", {255, 255, 255});
        out.text.shadow = B(t, "shadow", false);
        Pair(r, t, "shadowOffset", out.text.shadowX, out.text.shadowY);
        out.text.shadowOpacity = F(r, t, "shadowOpacity", out.text.shadow ? 0.6f : 0.0f);
        out.text.shadowBlur = F(r, t, "shadowBlur", 0);
        out.text.stroke = B(t, "stroke", false);
        out.text.strokeColor = Rgb(r, t, "strokeColor", {0, 0, 0});
        out.text.strokeSize = F(r, t, "strokeSize", out.text.stroke ? 1.0f : 0.0f);
    }
    out.direction = static_cast<int32_t>(r.Int(w, "direction", 2, 0, 3));
    if (const NJson::Value& p = w["resizePane"]; p.isObject()) {
        out.resizePane.sheet = r.Text(p, "sheet", "");
        if (!out.resizePane.sheet.empty() && !SheetExists(ctx, out.resizePane.sheet))
            r.Error(p, "no sheet \"" + out.resizePane.sheet + "\" in data/sheets");
        out.resizePane.layout = static_cast<int32_t>(r.Int(p, "layout", 2, 0, 2));
        // "frames" gives the frames of the pieces the layout draws, in piece order (0, 3, 6 for layout 1).
        const std::vector<int> pieces = PiecesOf(out.resizePane.layout);
        const NJson::Value& frames = p["frames"];
        if (!frames.isArray() || frames.size() != pieces.size()) {
            r.Error(p, "piece layout " + std::to_string(out.resizePane.layout) + " takes " +
                           std::to_string(pieces.size()) + " frames");
        } else {
            const std::string& sheet = out.resizePane.sheet.empty() ? out.sheet : out.resizePane.sheet;
            for (unsigned i = 0; i < pieces.size(); ++i) {
                if (!frames[i].isInt()) {
                    r.Error(frames[i], "a frame is a whole number");
                    continue;
                }
                out.resizePane.frames[pieces[i]] = frames[i].asInt();
                CheckFrame(ctx, r, frames[i], sheet, frames[i].asInt(), "frame");
            }
        }
    }
    CheckFrame(ctx, r, w, out.sheet, out.frame, "frame");
    CheckFrame(ctx, r, w, out.sheet, out.disabledFrame, "disabled frame");
    out.alphaThreshold = F(r, w, "alphaThreshold", 1.0f);
    for (const NJson::Value& c : r.Array(w, "children")) {
        testsupport::NguiWidget child;
        const std::array<float, 2> here = {origin[0] + out.x - out.anchorX * out.width * out.scaleX,
                                           origin[1] + out.y - out.anchorY * out.height * out.scaleY};
        if (ReadWidget(ctx, r, c, child, depth + 1, here, inButton || out.type == 1,
                       inScroll || out.type == 5))
            out.children.push_back(std::move(child));
    }
    return true;
}

void CollectTags(const testsupport::NguiWidget& w, std::map<int32_t, int>& tags) {
    if (w.tag != 0) ++tags[w.tag];
    for (const auto& c : w.children) CollectTags(c, tags);
}

testsupport::NguiWidget* FindTag(std::vector<testsupport::NguiWidget>& widgets, int32_t tag) {
    for (auto& w : widgets) {
        if (w.tag == tag) return &w;
        if (testsupport::NguiWidget* found = FindTag(w.children, tag)) return found;
    }
    return nullptr;
}

// A block of widgets kept in a file of its own and placed into a screen's layout when it compiles:
// {"screen": "gui_qb_shop", "parent": 0, "widgets": [...]}. A list's rows live this way beside the screen
// that shows them; a screen with no source of its own is made of its blocks under a 600 x 960 root of tag 0.
// A block's fills are placed from the screen's origin (rows that move draw sprites instead).
struct Block {
    std::string path;
    int32_t parent = 0;
    std::vector<testsupport::NguiWidget> widgets;
};

bool ReadBlocks(Context& ctx, std::map<std::string, std::vector<Block>>& out) {
    bool ok = true;
    for (const std::string& path : ctx.Sources("layouts/rows", ".json")) {
        JsonFile file;
        if (!ReadJson(path, file, ctx.diag)) {
            ok = false;
            continue;
        }
        JsonReader r(file, ctx.diag);
        const size_t before = ctx.diag.Errors().size();
        Block block;
        block.path = path;
        std::string screen = r.Text(file.root, "screen", "");
        if (screen.empty()) r.Error(file.root, "a block names the \"screen\" it goes into");
        block.parent = static_cast<int32_t>(r.Int(file.root, "parent", 0, INT32_MIN, INT32_MAX));
        for (const NJson::Value& w : r.Array(file.root, "widgets", true)) {
            testsupport::NguiWidget widget;
            if (ReadWidget(ctx, r, w, widget, 1, {0, 0})) block.widgets.push_back(std::move(widget));
        }
        if (ctx.diag.Errors().size() != before) {
            ok = false;
            continue;
        }
        out[screen].push_back(std::move(block));
    }
    return ok;
}

// Places the blocks; a tag the screen already uses would make the game find the wrong widget.
bool PlaceBlocks(Context& ctx, const std::string& screen, testsupport::NguiLayout& layout,
                 const std::vector<Block>& blocks) {
    std::map<int32_t, int> tags;
    for (const auto& w : layout.widgets) CollectTags(w, tags);
    bool ok = true;
    for (const Block& block : blocks) {
        std::map<int32_t, int> own;
        for (const auto& w : block.widgets) CollectTags(w, own);
        for (const auto& [tag, n] : own)
            if (tags.count(tag)) {
                ctx.diag.Error(block.path, 1, "tag " + std::to_string(tag) + " is already used in " + screen);
                ok = false;
            }
        testsupport::NguiWidget* parent = FindTag(layout.widgets, block.parent);
        if (!parent) {
            ctx.diag.Error(block.path, 1,
                           "no widget of tag " + std::to_string(block.parent) + " in " + screen);
            ok = false;
            continue;
        }
        for (const auto& [tag, n] : own) tags[tag] += n;
        parent->children.insert(parent->children.end(), block.widgets.begin(), block.widgets.end());
    }
    return ok;
}

// What a player can read on a sheet's frames: a frame with a label (not its own number), a sign (a lock, a
// magnifier), or an arrow (a triangle). A sheet with no source of its own is drawn from the tables (portraits, marks): its frames are
// pictures.
class SheetLabels {
public:
    explicit SheetLabels(Context& ctx) : m_ctx(ctx) {}
    bool Readable(std::string sheet, int frame) {
        if (sheet.empty() || frame < 0) return false;
        if (sheet.size() > 5 && sheet.compare(sheet.size() - 5, 5, ".nspr") == 0)
            sheet.resize(sheet.size() - 5);
        auto it = m_sheets.find(sheet);
        if (it == m_sheets.end()) it = m_sheets.emplace(sheet, Read(sheet)).first;
        const std::vector<bool>* frames = it->second.get();
        return !frames || (static_cast<size_t>(frame) < frames->size() && (*frames)[frame]);
    }

private:
    std::unique_ptr<std::vector<bool>> Read(const std::string& sheet) {
        const std::string path = m_ctx.Data("sheets/" + sheet + ".json");
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return nullptr;
        auto frames = std::make_unique<std::vector<bool>>();
        JsonFile file;
        Diagnostics quiet;  // the sheet's own compile reports its faults
        if (!ReadJson(path, file, quiet)) return frames;
        for (const NJson::Value& v : file.root["sprites"]) {
            // A frame that shows only its own number ("{n}") is a placeholder, not a label.
            const bool readable =
                (v["label"].isString() && !v["label"].asString().empty() && v["label"].asString() != "{n}") ||
                (v["icon"].isString() && !v["icon"].asString().empty()) ||
                (v["shape"].isString() && v["shape"].asString() == "triangle");
            const int repeat = v["repeat"].isInt() ? std::clamp(v["repeat"].asInt(), 1, 1000) : 1;
            frames->insert(frames->end(), repeat, readable);
        }
        return frames;
    }
    Context& m_ctx;
    std::map<std::string, std::unique_ptr<std::vector<bool>>> m_sheets;
};

// A widget's rectangle in its parent's space; a widget sized by its frame counts as its anchor point.
std::array<float, 4> Box(const testsupport::NguiWidget& w) {
    return {w.x - w.anchorX * w.width * w.scaleX, w.y - w.anchorY * w.height * w.scaleY, w.width * w.scaleX,
            w.height * w.scaleY};
}

bool Overlaps(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] <= b[0] + b[2] && b[0] <= a[0] + a[2] && a[1] <= b[1] + b[3] && b[1] <= a[1] + a[3];
}

// Something on a widget or below it tells the player what it is: a text (the game writes the texts of its
// buttons), a readable frame, or a picture the game puts in an empty pane (a portrait, a mark).
bool ShowsLabel(const testsupport::NguiWidget& w, SheetLabels& sheets) {
    if (w.type == 4 || sheets.Readable(w.sheet, w.frame)) return true;
    if (w.type == 1 && (w.button.labelFrame >= 0 || w.button.addFrame >= 0)) return true;
    for (const auto& c : w.children)
        if ((c.type == 0 && c.sheet.empty() && !c.fill) || ShowsLabel(c, sheets)) return true;
    return false;
}

// Every button a player presses says what it does, on itself or by a text or picture laid over it. A
// button as wide as the screen is a touch surface (a tap beside a window), not a button to read.
void CheckButtonLabels(Context& ctx, const std::string& stem,
                       const std::vector<testsupport::NguiWidget>& level, SheetLabels& sheets) {
    for (const auto& w : level) {
        if (w.type == 1 && w.width * w.scaleX < 600 && !ShowsLabel(w, sheets)) {
            bool covered = false;
            for (const auto& other : level)
                if (&other != &w && other.type != 1 && ShowsLabel(other, sheets) &&
                    Overlaps(Box(w), Box(other)))
                    covered = true;
            if (!covered)
                ctx.diag.Error(
                    ctx.Data("layouts/" + stem + ".json"), 1,
                    "button " + std::to_string(w.tag) + " shows no label, readable frame or picture");
        }
        CheckButtonLabels(ctx, stem, w.children, sheets);
    }
}

bool OutputLayout(Context& ctx, const std::string& stem, testsupport::NguiLayout& layout,
                  std::map<std::string, std::vector<Block>>& blocks) {
    auto it = blocks.find(stem);
    if (it != blocks.end()) {
        const bool placed = PlaceBlocks(ctx, stem, layout, it->second);
        blocks.erase(it);
        if (!placed) return false;
    }
    const size_t before = ctx.diag.Errors().size();
    SheetLabels sheets(ctx);
    CheckButtonLabels(ctx, stem, layout.widgets, sheets);
    if (ctx.diag.Errors().size() != before) return false;
    return ctx.Output(stem + ".ngui", testsupport::WriteNgui(layout));
}

// {"version": 10, "widgets": [{"type": "pane", "tag": 1, "x": 0, "y": 0, "w": 600, "h": 960, ...}]}: one
// screen or popup layout, its widgets with the tags the game looks them up by.
bool CompileLayout(Context& ctx, const std::string& path, std::map<std::string, std::vector<Block>>& blocks) {
    JsonFile file;
    if (!ReadJson(path, file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    const size_t before = ctx.diag.Errors().size();
    testsupport::NguiLayout layout;
    layout.version = static_cast<uint16_t>(r.Int(file.root, "version", 10, 1, 10));
    for (const NJson::Value& w : r.Array(file.root, "widgets", true)) {
        testsupport::NguiWidget widget;
        if (ReadWidget(ctx, r, w, widget, 0, {0, 0})) layout.widgets.push_back(std::move(widget));
    }
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem.resize(stem.size() - 5);
    if (ctx.diag.Errors().size() != before) {
        blocks.erase(stem);
        return false;
    }
    return OutputLayout(ctx, stem, layout, blocks);
}

}  // namespace

bool CompileLayouts(Context& ctx) {
    std::map<std::string, std::vector<Block>> blocks;
    bool ok = ReadBlocks(ctx, blocks);
    for (const std::string& path : ctx.Sources("layouts", ".json"))
        ok = CompileLayout(ctx, path, blocks) && ok;
    while (!blocks.empty()) {
        const std::string stem = blocks.begin()->first;
        testsupport::NguiLayout layout;
        layout.widgets.push_back(testsupport::NguiBox(0, 0, 0, 0, 600, 960));
        layout.widgets.back().touch = false;
        ok = OutputLayout(ctx, stem, layout, blocks) && ok;
    }
    return ok;
}

}  // namespace datagen
