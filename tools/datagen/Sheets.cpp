#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Datagen.h"
#include "tools/lib/NsprWriter.h"

namespace datagen {

namespace {

using testsupport::NsprGrid;
using testsupport::NsprSheet;
using testsupport::NsprSprite;

// The solid cells of a shape drawn in a w x h box: a full box, or the cells whose centre is in the ellipse.
NsprGrid ShapeGrid(int cell, int w, int h, bool ellipse) {
    std::vector<std::string> rows;
    for (int j = 0; j * cell < h; ++j) {
        std::string row;
        for (int i = 0; i * cell < w; ++i) {
            double dx = ((i + 0.5) * cell - w / 2.0) / (w / 2.0),
                   dy = ((j + 0.5) * cell - h / 2.0) / (h / 2.0);
            row += !ellipse || dx * dx + dy * dy <= 1.0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return testsupport::NsprSolidGrid(static_cast<int8_t>(cell), rows);
}

struct SpriteArt {
    int w = 0, h = 0;
    int cx = -1, cy = -1;        // pivot; -1 for the centre
    std::string shape = "rect";  // rect, ellipse, ring, frame, triangle, none
    unsigned colour = 0x808080, outline = 0;
    bool hasOutline = true;
    uint8_t alpha = 255;
    std::string label;
    std::vector<std::string> languageLabels;  // by kLanguageSuffixes; empty for a label without words
    std::string icon;            // a wordless sign drawn in the text colour: lock, unlock, magnifier
    int textSize = 0;            // 0: a third of the smaller side
    bool extrude = false;        // edge pixels repeated into the gap (a piece of a stretched frame)
    int damage = 0, attack = 0;  // collision cell sides; 0 for none
};

// A padlock (shut, or with its shackle raised) or a magnifying glass, centred in the box: signs that read
// the same in every language, for the buttons whose pictures would otherwise carry a word.
void Icon(Canvas& c, int x, int y, int w, int h, const std::string& icon, unsigned rgb) {
    const int s = std::min(w, h) * 7 / 10, cx = x + w / 2, cy = y + h / 2, t = std::max(2, s / 9);
    if (icon == "lock" || icon == "unlock") {
        const int lift = icon == "unlock" ? s / 5 : 0, shift = icon == "unlock" ? s / 4 : 0;
        c.OutlineEllipse(cx - s / 4 + shift, cy - s / 2 - lift, s / 2, s * 3 / 5, t, rgb);
        c.FillRect(cx - s * 2 / 5, cy - s / 20, s * 4 / 5, s / 2 + s / 20, rgb);
        return;
    }
    // The magnifier: a ring at the upper left and its handle down to the lower right.
    const int d = s * 3 / 5, rx = cx - s / 2, ry = cy - s / 2;
    c.OutlineEllipse(rx, ry, d, d, t, rgb);
    for (int k = d * 17 / 20; k <= s; ++k) c.FillRect(rx + k - t / 2, ry + k - t / 2, t + 1, t + 1, rgb);
}

void Draw(Canvas& c, int x, int y, const SpriteArt& s) {
    unsigned edge = s.hasOutline ? (s.outline ? s.outline : Darker(s.colour)) : 0;
    int t = std::max(1, std::min(s.w, s.h) / 16);
    if (s.shape == "rect") {
        c.FillRect(x, y, s.w, s.h, s.colour, s.alpha);
        if (s.hasOutline) c.OutlineRect(x, y, s.w, s.h, t, edge);
    } else if (s.shape == "frame") {
        c.OutlineRect(x, y, s.w, s.h, std::max(2, t * 2), s.colour);
    } else if (s.shape == "ellipse") {
        c.FillEllipse(x, y, s.w, s.h, s.colour, s.alpha);
        if (s.hasOutline) c.OutlineEllipse(x, y, s.w, s.h, t, edge);
    } else if (s.shape == "ring") {
        c.OutlineEllipse(x, y, s.w, s.h, std::max(2, t * 2), s.colour);
    } else if (s.shape == "triangle") {
        c.FillTriangle(x, y, s.w, s.h, s.colour);
    }
    if (!s.icon.empty()) Icon(c, x, y, s.w, s.h, s.icon, s.shape == "none" ? s.colour : TextOn(s.colour));
    if (!s.label.empty()) {
        int size = s.textSize ? s.textSize : std::max(8, std::min(s.w, s.h) / 3);
        c.Text(x, y, s.w, s.h, s.label, size, s.shape == "none" ? s.colour : TextOn(s.colour));
    }
}

// Places the sprites row by row in an image of the given width and draws them; returns the sheet.
NsprSheet Pack(const std::string& image, int width, const std::vector<SpriteArt>& art, Canvas*& out) {
    constexpr int kGap = 2;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, rowH = 0, usedW = 1;
    for (const SpriteArt& s : art) {
        if (x > 0 && x + s.w > width) {
            x = 0;
            y += rowH + kGap;
            rowH = 0;
        }
        places.push_back({x, y});
        usedW = std::max(usedW, x + s.w);
        x += s.w + kGap;
        rowH = std::max(rowH, s.h);
    }
    out = new Canvas(usedW, std::max(1, y + rowH));
    NsprSheet sheet;
    sheet.image = image;
    for (size_t i = 0; i < art.size(); ++i) {
        const SpriteArt& s = art[i];
        Draw(*out, places[i].x, places[i].y, s);
        if (s.extrude) out->Extrude(places[i].x, places[i].y, s.w, s.h);
        NsprSprite sp;
        sp.x = static_cast<uint16_t>(places[i].x);
        sp.y = static_cast<uint16_t>(places[i].y);
        sp.w = static_cast<uint16_t>(s.w);
        sp.h = static_cast<uint16_t>(s.h);
        sp.cx = static_cast<int16_t>(s.cx < 0 ? s.w / 2 : s.cx);
        sp.cy = static_cast<int16_t>(s.cy < 0 ? s.h / 2 : s.cy);
        bool round = s.shape == "ellipse" || s.shape == "ring";
        if (s.damage > 0) sp.damage = ShapeGrid(s.damage, s.w, s.h, round);
        if (s.attack > 0) sp.attack = ShapeGrid(s.attack, s.w, s.h, round);
        sheet.sprites.push_back(sp);
    }
    return sheet;
}

// The sheets a run wrote, by stem, with the source (file and line) that made each.
struct Made {
    std::string file;
    int line = 0;
    NsprSheet sheet;
};
using MadeSheets = std::map<std::string, Made>;

bool Emit(Context& ctx, MadeSheets& made, const std::string& file, int line, const std::string& stem,
          int width, const std::vector<SpriteArt>& art) {
    if (auto it = made.find(stem); it != made.end()) {
        ctx.diag.Error(file, line, "\"" + stem + "\" is made twice: also by " + it->second.file);
        return false;
    }
    Canvas* canvas = nullptr;
    NsprSheet sheet = Pack(stem + ".png", width, art, canvas);
    std::unique_ptr<Canvas> own(canvas);
    const bool ok =
        ctx.Output(stem + ".png", canvas->Png()) && ctx.Output(stem + ".nspr", testsupport::WriteNspr(sheet));
    made[stem] = Made{file, line, std::move(sheet)};
    return ok;
}

// A sheet whose sprites draw words is made once per language: the same frames with each language's words.
bool EmitWithLanguages(Context& ctx, MadeSheets& made, const std::string& file, int line,
                       const std::string& stem, int width, const std::vector<SpriteArt>& art) {
    bool ok = Emit(ctx, made, file, line, stem, width, art);
    bool words = false;
    for (const SpriteArt& s : art) words = words || !s.languageLabels.empty();
    if (!words) return ok;
    for (size_t k = 0; k < std::size(kLanguageSuffixes); ++k) {
        std::vector<SpriteArt> language = art;
        for (SpriteArt& s : language)
            if (!s.languageLabels.empty()) s.label = s.languageLabels[k];
        ok = Emit(ctx, made, file, line, stem + kLanguageSuffixes[k], width, language) && ok;
    }
    return ok;
}

// Whether a label holds words (letters of any script) rather than signs and numbers; "{n}" is a number.
bool HoldsWords(std::string label) {
    for (size_t at; (at = label.find("{n}")) != std::string::npos;) label.erase(at, 3);
    for (unsigned c : CodePoints(label))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1100 && c <= 0x11FF) ||
            (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0x3400 && c <= 0x4DBF) ||
            (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF))
            return true;
    return false;
}

// The words of a sprite in each language beside English ("label_KR" ...), which every label holding words
// needs unless it reads the same to every player ("sameInEveryLanguage": a name, a language's own name).
std::vector<std::string> LanguageLabels(JsonReader& r, const NJson::Value& v, const std::string& label) {
    const bool same = v["sameInEveryLanguage"].isBool() && v["sameInEveryLanguage"].asBool();
    for (const std::string& member : v.getMemberNames())
        if (member.rfind("label_", 0) == 0 &&
            std::find(std::begin(kLanguageSuffixes), std::end(kLanguageSuffixes), member.substr(5)) ==
                std::end(kLanguageSuffixes))
            r.Error(v[member],
                    "unknown member \"" + member + "\" (label_KR, label_JP, label_CHNTRD, label_CHNSIM)");
    std::vector<std::string> out;
    if (!HoldsWords(label) || same) {
        for (const char* suffix : kLanguageSuffixes)
            if (v.isMember(std::string("label") + suffix))
                r.Error(v[std::string("label") + suffix], "label" + std::string(suffix) +
                                                              (same ? " contradicts \"sameInEveryLanguage\""
                                                                    : " is only for a label holding words"));
        return out;
    }
    for (const char* suffix : kLanguageSuffixes) {
        const std::string member = std::string("label") + suffix;
        out.push_back(r.Text(v, member.c_str(), ""));
        if (out.back().empty())
            r.Error(v, "the words \"" + label + "\" have no " + member +
                           ": that player would read them in English");
    }
    return out;
}

// One hand-written sheet source: {"width": 512, "sprites": [{"w", "h", "shape", "colour", "label", ...,
// "repeat": n}]}; a label's "{n}" becomes the sprite's index. A label holding words has its words in every
// other language too ("label_KR", "label_JP", "label_CHNTRD", "label_CHNSIM"), or "sameInEveryLanguage".
bool CompileSheetSource(Context& ctx, MadeSheets& made, const std::string& path) {
    JsonFile file;
    if (!ReadJson(path, file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    const size_t before = ctx.diag.Errors().size();
    int width = static_cast<int>(r.Int(file.root, "width", 512, 16, 4096));
    std::vector<SpriteArt> art;
    for (const NJson::Value& v : r.Array(file.root, "sprites", true)) {
        if (!v.isObject()) {
            r.Error(v, "a sprite must be an object");
            continue;
        }
        SpriteArt s;
        s.w = static_cast<int>(r.Int(v, "w", 1, 1, 4096, true));
        s.h = static_cast<int>(r.Int(v, "h", 1, 1, 4096, true));
        s.cx = static_cast<int>(r.Int(v, "cx", -1, -4096, 4096));
        s.cy = static_cast<int>(r.Int(v, "cy", -1, -4096, 4096));
        s.shape = r.Text(v, "shape", "rect");
        if (s.shape != "rect" && s.shape != "ellipse" && s.shape != "ring" && s.shape != "frame" &&
            s.shape != "triangle" && s.shape != "none")
            r.Error(v["shape"],
                    "unknown shape \"" + s.shape + "\" (rect, ellipse, ring, frame, triangle, none)");
        s.colour = r.Colour(v, "colour", 0x808080);
        s.hasOutline = !(v["outline"].isString() && v["outline"].asString() == "none");
        s.outline = s.hasOutline ? r.Colour(v, "outline", 0) : 0;
        s.alpha = static_cast<uint8_t>(r.Int(v, "alpha", 255, 0, 255));
        s.textSize = static_cast<int>(r.Int(v, "textSize", 0, 0, 512));
        s.extrude = v["extrude"].isBool() && v["extrude"].asBool();
        s.damage = static_cast<int>(r.Int(v, "damage", 0, 0, 127));
        s.attack = static_cast<int>(r.Int(v, "attack", 0, 0, 127));
        if ((s.damage && (s.damage > s.w || s.damage > s.h)) ||
            (s.attack && (s.attack > s.w || s.attack > s.h)))
            r.Error(v, "a collision cell must fit the sprite");
        s.icon = r.Text(v, "icon", "");
        if (!s.icon.empty() && s.icon != "lock" && s.icon != "unlock" && s.icon != "magnifier")
            r.Error(v["icon"], "unknown icon \"" + s.icon + "\" (lock, unlock, magnifier)");
        const std::string label = r.Text(v, "label", "");
        const std::vector<std::string> languageLabels = LanguageLabels(r, v, label);
        int repeat = static_cast<int>(r.Int(v, "repeat", 1, 1, 1000));
        for (int k = 0; k < repeat; ++k) {
            SpriteArt one = s;
            one.label = label;
            one.languageLabels = languageLabels;
            auto number = [&](std::string& text) {
                if (size_t at = text.find("{n}"); at != std::string::npos)
                    text.replace(at, 3, std::to_string(art.size()));
            };
            number(one.label);
            for (std::string& text : one.languageLabels) number(text);
            art.push_back(one);
        }
    }
    if (art.empty() && ctx.diag.Errors().size() == before) r.Error(file.root, "a sheet needs a sprite");
    if (ctx.diag.Errors().size() != before) return false;
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem.resize(stem.size() - 5);
    return EmitWithLanguages(ctx, made, path, 1, stem, width, art);
}

struct Picture {
    int element = 0;
    int kind = 0;  // 0 a species, 1 a monster, 2 a middle boss, 3 a boss
    std::string name;
    std::vector<std::string> languageNames;  // by kLanguageSuffixes
    std::string file;                        // the table row that names it
    int line = 0;
};

// Picture numbers named by the species and monster tables, with the element and kind they are drawn in.
bool CollectPictures(Context& ctx, std::map<int, Picture>& out) {
    struct Source {
        const char* file;
        bool monsters;
    };
    bool ok = true;
    for (Source src : {Source{"tables/tb_Char.csv", false}, Source{"tables/tb_Mob.csv", true}}) {
        CsvFile csv;
        if (!ReadCsv(ctx.Data(src.file), csv, ctx.diag)) {
            ok = false;
            continue;
        }
        for (const CsvRow& row : csv.rows) {
            long long res = 0, element = 0, type = 0;
            if (!ParseInt(csv.Cell(row, "nResID"), res) || res <= 0 || res > 9999) {
                ctx.diag.Error(csv.path, row.line, "nResID must name a picture from 1 to 9999");
                ok = false;
                continue;
            }
            ParseInt(csv.Cell(row, "eAttribute"), element);
            if (src.monsters) ParseInt(csv.Cell(row, "eMobType"), type);
            Picture p{static_cast<int>(element % 5),
                      src.monsters ? 1 + static_cast<int>(type % 3) : 0,
                      csv.Cell(row, "szName"),
                      {},
                      csv.path,
                      row.line};
            // The large portrait shows the name, so each language has its own.
            if (!p.name.empty())
                for (const char* suffix : kLanguageSuffixes) {
                    p.languageNames.push_back(csv.Cell(row, std::string("szName") + suffix));
                    if (!p.languageNames.back().empty()) continue;
                    ctx.diag.Error(csv.path, row.line,
                                   "the portrait of \"" + p.name + "\" has no szName" + suffix);
                    ok = false;
                }
            if (std::count(p.languageNames.begin(), p.languageNames.end(), "")) p.languageNames.clear();
            out.emplace(static_cast<int>(res), p);
        }
    }
    return ok;
}

// The three sheets of a picture: S the slot portrait, M the battle body (with its collision grid), I the
// large portrait of the detail and boss screens.
bool CompilePicture(Context& ctx, MadeSheets& made, const JsonFile& file, int res, const Picture& p) {
    JsonReader r(file, ctx.diag);
    const NJson::Value& colours = file.root["elements"];
    unsigned colour =
        colours.isArray() && colours.size() == 5
            ? static_cast<unsigned>(std::strtoul(colours[p.element].asString().c_str() + 1, nullptr, 16))
            : 0x808080;
    char stem[32];
    bool ok = true;
    const char* shapes[4] = {"ellipse", "rect", "rect", "ellipse"};
    for (const char* size : {"S", "M", "I"}) {
        const NJson::Value& form = file.root[size];
        SpriteArt s;
        s.w = s.h = static_cast<int>(r.Int(form, "size", 64, 8, 1024, true));
        s.shape = shapes[p.kind];
        s.colour = colour;
        s.outline = p.kind >= 2 ? 0xFFD700 : 0;
        s.label = std::to_string(res);
        s.damage = static_cast<int>(r.Int(form, "cell", 0, 0, 127));
        std::vector<SpriteArt> art{s};
        if (std::string(size) == "I" && !p.name.empty()) {
            SpriteArt name;
            name.w = s.w;
            name.h = s.w / 6;
            name.shape = "rect";
            name.colour = Darker(colour);
            name.label = p.name;
            name.languageLabels = p.languageNames;
            art.push_back(name);
        }
        std::snprintf(stem, sizeof stem, "ch_%04d_%s", res, size);
        ok = EmitWithLanguages(ctx, made, p.file, p.line, stem, 1024, art) && ok;
    }
    return ok;
}

// A sheet named as another's language picture ("effects_KR") is loaded in its place for that language,
// so its frames must be the other's: the same rectangles, pivots and collision cells.
bool CheckLanguagePictures(Context& ctx, const MadeSheets& made) {
    bool ok = true;
    for (const auto& [stem, variant] : made)
        for (const char* suffix : kLanguageSuffixes) {
            const size_t n = std::strlen(suffix);
            if (stem.size() <= n || !stem.ends_with(suffix)) continue;
            auto plain = made.find(stem.substr(0, stem.size() - n));
            if (plain == made.end()) continue;
            NsprSheet frames = variant.sheet;
            frames.image = plain->second.sheet.image;
            if (testsupport::WriteNspr(frames) == testsupport::WriteNspr(plain->second.sheet)) continue;
            ctx.diag.Error(variant.file, variant.line,
                           "\"" + stem + "\" is the " + suffix + " picture of \"" + plain->first +
                               "\" but its frames differ from it");
            ok = false;
        }
    return ok;
}

}  // namespace

bool CompileSheets(Context& ctx) {
    bool ok = true;
    MadeSheets made;
    for (const std::string& path : ctx.Sources("sheets", ".json")) {
        if (path.size() >= 13 && path.compare(path.size() - 13, 13, "/species.json") == 0) continue;
        ok = CompileSheetSource(ctx, made, path) && ok;
    }
    JsonFile species;
    if (!ReadJson(ctx.Data("sheets/species.json"), species, ctx.diag)) return false;
    const NJson::Value& colours = species.root["elements"];
    if (!colours.isArray() || colours.size() != 5) {
        ctx.diag.Error(species.path, species.LineOf(colours), "\"elements\" must list five colours");
        return false;
    }
    std::map<int, Picture> pictures;
    ok = CollectPictures(ctx, pictures) && ok;
    for (const auto& [res, p] : pictures) ok = CompilePicture(ctx, made, species, res, p) && ok;
    return CheckLanguagePictures(ctx, made) && ok;
}

}  // namespace datagen
