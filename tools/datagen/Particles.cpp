/*
 * Turns JSON descriptions of particle systems into the binary ".spar" and ".sgpar" files.
 * CompileParticles first reads every source into a map keyed by file stem, then compiles the
 * single systems, then the groups. The map is the state the steps share: compiling a single system
 * records its sheet there, and a group later compares its members through it, so the passes cannot
 * be swapped. Faults gather in ctx.diag, and a source is written only if its own compile step
 * added none.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <map>

#include "tools/datagen/Datagen.h"
#include "tools/lib/ParticleWriter.h"

namespace datagen {

namespace {

// What the game's reader takes: a name buffer of 260 bytes, an entry count in one byte, a capped capacity.
constexpr size_t kMaxName = 259;
// The highest value one byte can hold; CompileSgpar refuses longer lists so the count cannot wrap.
constexpr unsigned kMaxEntries = 255;
constexpr long long kMaxParticles = 10000;

// Gives the file name without folder and extension: "data/particles/PA_01.json" becomes "PA_01".
// The 5 is the length of ".json", so the path must end in it; a name shorter than five characters
// would make the size wrap. Without a slash, npos + 1 is 0 and the whole path is taken.
std::string Stem(const std::string& path) {
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem.resize(stem.size() - 5);
    return stem;
}

// Lets a source write a name with or without its extension: "effects.nspr" and "effects" both give
// "effects". A name that consists of the extension alone is kept whole, because the length test is
// strict.
std::string WithoutExtension(std::string name, const char* ext) {
    const size_t n = std::char_traits<char>::length(ext);
    if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) name.resize(name.size() - n);
    return name;
}

// True for a directory as well as a file; whatever makes stat fail, a denied folder included,
// counts as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

float F(JsonReader& r, const NJson::Value& obj, const char* key, float def) {
    return static_cast<float>(r.Number(obj, key, def));
}

// The bounds must lie within T, because the result is cast down to it: INT16_MIN to INT16_MAX for
// an int16_t, for example.
template <typename T>
T I(JsonReader& r, const NJson::Value& obj, const char* key, T def, long long lo, long long hi) {
    return static_cast<T>(r.Int(obj, key, def, lo, hi));
}

// A colour with alpha: "#rrggbb", "#rrggbbaa" or [r, g, b, a].
void Rgba(JsonReader& r, const NJson::Value& obj, const char* key, uint8_t out[4]) {
    const NJson::Value& v = obj[key];
    // An absent key leaves out untouched, so the caller fills it with the default beforehand.
    if (v.isNull()) return;
    if (v.isString()) {
        const std::string s = v.asString();
        char* end = nullptr;
        // For a string of fewer than two characters strtoul is not called and end stays null,
        // which the next test rejects.
        const unsigned long c = s.size() > 1 ? std::strtoul(s.c_str() + 1, &end, 16) : 0;
        if (s[0] == '#' && end && *end == 0 && (s.size() == 7 || s.size() == 9)) {
            // Six digits carry no alpha, so the one already in out is kept: "#ff8000" over an
            // alpha of 255 gives 0xff8000ff, which the loop splits from the top byte down into
            // 255, 128, 0, 255.
            const unsigned long rgba = s.size() == 7 ? (c << 8) | out[3] : c;
            for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(rgba >> (24 - 8 * i));
            return;
        }
    } else if (v.isArray() && v.size() == 4) {
        // All four values are checked before the first is stored, so a bad list leaves out
        // unchanged. The && chain stops at a value that is not integral, before asInt is called on
        // it.
        bool ok = true;
        for (unsigned i = 0; i < 4; ++i)
            ok = ok && v[i].isIntegral() && v[i].asInt() >= 0 && v[i].asInt() <= 255;
        if (ok) {
            for (unsigned i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v[i].asInt());
            return;
        }
    }
    r.Error(v, std::string(key) + " is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 255");
}

// A pair of numbers written as [a, b].
template <typename T>
void Pair(JsonReader& r, const NJson::Value& obj, const char* key, T& a, T& b) {
    const NJson::Value& v = obj[key];
    if (v.isNull()) return;
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) {
        r.Error(v, std::string(key) + " is a list of two numbers");
        return;
    }
    // With an integer T the fraction is cut off, so 2.9 is stored as 2. Up to here a and b are
    // untouched, and an absent or malformed pair leaves them at their defaults.
    a = static_cast<T>(v[0].asDouble());
    b = static_cast<T>(v[1].asDouble());
}

// One JSON source, kept from the reading pass to the compiling passes. The group flag means
// something only once read is true, and sheet stays empty until CompileSpar has run on this
// source.
struct Source {
    std::string path;
    JsonFile file;
    // Set only after the file has parsed and its kind is known; the compiling passes skip a source
    // without it.
    bool read = false;
    bool group = false;
    std::string sheet;  // a single system's sheet, as written
};

// The sprite count of a sheet source; -1 when it has no sprite list to check against.
int SheetSprites(Context& ctx, const std::string& sheet) {
    JsonFile file;
    Diagnostics ignored;  // the sheets kind reports its own faults
    if (!ReadJson(ctx.Data("sheets/" + sheet + ".json"), file, ignored)) return -1;
    const NJson::Value& sprites = file.root["sprites"];
    return sprites.isArray() ? static_cast<int>(sprites.size()) : -1;
}

// Starts from the writer's default SparFile and uses each field's current value as the default for
// its key. Checking goes on after a fault, so one run can report several for the same source.
bool CompileSpar(Context& ctx, Source& src) {
    JsonReader r(src.file, ctx.diag);
    const NJson::Value& root = src.file.root;
    // Earlier sources may have left errors in the shared list, so only growth beyond this count is
    // blamed on this source.
    const size_t before = ctx.diag.Errors().size();
    testsupport::SparFile f;
    f.version = I<int16_t>(r, root, "version", f.version, 1, 5);

    const std::string sheet = WithoutExtension(r.Text(root, "sheet", "", true), ".nspr");
    f.sprite = I<int32_t>(r, root, "sprite", f.sprite, 0, INT32_MAX);
    if (!sheet.empty()) {
        f.sheet = sheet + ".nspr";
        // The limit covers the extension too: with ".nspr" added, the stem may have at most 254
        // characters.
        if (f.sheet.size() > kMaxName) {
            r.Error(root["sheet"], "the sheet's name is longer than " + std::to_string(kMaxName));
        } else if (!Exists(ctx.Data("sheets/" + sheet + ".json"))) {
            r.Error(root["sheet"], "no sheet \"" + f.sheet + "\" in data/sheets");
        } else if (int count = SheetSprites(ctx, sheet); count >= 0 && f.sprite >= count) {
            // When "sprite" is left out there is no such value to point at, so the error is placed
            // at "sheet".
            r.Error(root["sprite"].isNull() ? root["sheet"] : root["sprite"],
                    "sprite " + std::to_string(f.sprite) + " is not in " + f.sheet + " (" +
                        std::to_string(count) + " sprites)");
        }
    }
    // Stored ahead of the error check at the end, so groups can still compare sheets when this
    // system has other faults.
    src.sheet = f.sheet;

    f.total = I<uint32_t>(r, root, "total", f.total, 1, kMaxParticles);
    f.life = F(r, root, "life", f.life);
    f.lifeVar = F(r, root, "lifeVar", f.lifeVar);
    if (f.life <= 0) r.Error(root["life"], "life must be above 0");
    f.duration = F(r, root, "duration", f.duration);

    // "size" sets width and height alike; "startWidth" and the others refine it.
    const int16_t startSize = I<int16_t>(r, root, "startSize", f.startWidth, INT16_MIN, INT16_MAX);
    const int16_t startSizeVar = I<int16_t>(r, root, "startSizeVar", f.startWidthVar, INT16_MIN, INT16_MAX);
    const int16_t endSize = I<int16_t>(r, root, "endSize", f.endWidth, INT16_MIN, INT16_MAX);
    const int16_t endSizeVar = I<int16_t>(r, root, "endSizeVar", f.endWidthVar, INT16_MIN, INT16_MAX);
    // Each side falls back to the common size read above: "startSize": 32 with "startHeight": 48
    // gives 32 by 48. The sizes must therefore be read first. With neither key given, a height
    // takes the default width.
    f.startWidth = I<int16_t>(r, root, "startWidth", startSize, INT16_MIN, INT16_MAX);
    f.startWidthVar = I<int16_t>(r, root, "startWidthVar", startSizeVar, INT16_MIN, INT16_MAX);
    f.endWidth = I<int16_t>(r, root, "endWidth", endSize, INT16_MIN, INT16_MAX);
    f.endWidthVar = I<int16_t>(r, root, "endWidthVar", endSizeVar, INT16_MIN, INT16_MAX);
    f.startHeight = I<int16_t>(r, root, "startHeight", startSize, INT16_MIN, INT16_MAX);
    f.startHeightVar = I<int16_t>(r, root, "startHeightVar", startSizeVar, INT16_MIN, INT16_MAX);
    f.endHeight = I<int16_t>(r, root, "endHeight", endSize, INT16_MIN, INT16_MAX);
    f.endHeightVar = I<int16_t>(r, root, "endHeightVar", endSizeVar, INT16_MIN, INT16_MAX);
    f.angle = I<int16_t>(r, root, "angle", f.angle, INT16_MIN, INT16_MAX);
    f.angleVar = I<int16_t>(r, root, "angleVar", f.angleVar, INT16_MIN, INT16_MAX);
    f.startSpin = I<int32_t>(r, root, "startSpin", f.startSpin, INT32_MIN, INT32_MAX);
    f.startSpinVar = I<int32_t>(r, root, "startSpinVar", f.startSpinVar, INT32_MIN, INT32_MAX);
    f.endSpin = I<int32_t>(r, root, "endSpin", f.endSpin, INT32_MIN, INT32_MAX);
    f.endSpinVar = I<int32_t>(r, root, "endSpinVar", f.endSpinVar, INT32_MIN, INT32_MAX);

    const std::string mode = r.Text(root, "mode", "gravity");
    if (mode != "gravity" && mode != "radius") r.Error(root["mode"], "mode is \"gravity\" or \"radius\"");
    // An unknown mode also becomes 0 here, but the error just reported keeps the file from being
    // written.
    f.mode = mode == "radius" ? 1 : 0;
    static const std::map<std::string, int8_t> kPositions = {{"free", 0}, {"relative", 1}, {"grouped", 2}};
    const std::string position = r.Text(root, "position", "free");
    if (auto it = kPositions.find(position); it != kPositions.end())
        f.positionType = it->second;
    else
        r.Error(root["position"], "position is \"free\", \"relative\" or \"grouped\"");

    auto I32 = [&](const char* key, int32_t def) {
        return I<int32_t>(r, root, key, def, INT32_MIN, INT32_MAX);
    };
    f.speed = I32("speed", f.speed);
    f.speedVar = I32("speedVar", f.speedVar);
    Pair(r, root, "gravity", f.gravityX, f.gravityY);
    f.radialAccel = I32("radialAccel", f.radialAccel);
    f.radialAccelVar = I32("radialAccelVar", f.radialAccelVar);
    f.tangentialAccel = I32("tangentialAccel", f.tangentialAccel);
    f.tangentialAccelVar = I32("tangentialAccelVar", f.tangentialAccelVar);
    const NJson::Value& dir = root["rotationIsDir"];
    // Only a JSON true switches the flag on; a missing key, a 1 or the text "true" leaves it off
    // without an error.
    f.rotationIsDir = dir.isBool() && dir.asBool();
    const NJson::Value& noReverse = root["noReverseAccel"];
    f.noReverseAccel = noReverse.isBool() && noReverse.asBool();
    f.startRadius = I32("startRadius", f.startRadius);
    f.startRadiusVar = I32("startRadiusVar", f.startRadiusVar);
    f.endRadius = I32("endRadius", f.endRadius);
    f.endRadiusVar = I32("endRadiusVar", f.endRadiusVar);
    f.rotatePerSecond = I32("rotatePerSecond", f.rotatePerSecond);
    f.rotatePerSecondVar = I32("rotatePerSecondVar", f.rotatePerSecondVar);

    Pair(r, root, "source", f.sourceX, f.sourceY);
    Pair(r, root, "posVar", f.posVarX, f.posVarY);
    Rgba(r, root, "startColour", f.startColour);
    Rgba(r, root, "startColourVar", f.startColourVar);
    Rgba(r, root, "endColour", f.endColour);
    Rgba(r, root, "endColourVar", f.endColourVar);

    // Factors by the reader's numbering (4 source alpha, 1 one, 5 one minus source alpha, 9 premultiplied).
    static const std::map<std::string, std::pair<int32_t, int32_t>> kBlends = {
        {"additive", {4, 1}}, {"normal", {4, 5}}, {"premultiplied", {9, 5}}};
    const std::string blend = r.Text(root, "blend", "additive");
    if (auto it = kBlends.find(blend); it != kBlends.end())
        std::tie(f.blendSrc, f.blendDst) = it->second;
    else
        r.Error(root["blend"], "blend is \"additive\", \"normal\" or \"premultiplied\"");
    // The preset chosen by "blend" is the default for these two keys, so they must come after it:
    // "normal" with "blendDst": 1 gives 4 and 1. The ranges differ because 9 is accepted only as a
    // source factor.
    f.blendSrc = I<int32_t>(r, root, "blendSrc", f.blendSrc, 0, 9);
    f.blendDst = I<int32_t>(r, root, "blendDst", f.blendDst, 0, 8);
    Pair(r, root, "out", f.outX, f.outY);

    if (ctx.diag.Errors().size() != before) return false;
    return ctx.Output(Stem(src.path) + ".spar", testsupport::WriteSpar(f));
}

// Checks the members against the map of all sources, which must already hold the sheets of the
// single systems.
bool CompileSgpar(Context& ctx, Source& src, const std::map<std::string, Source>& all) {
    JsonReader r(src.file, ctx.diag);
    const NJson::Value& root = src.file.root;
    const size_t before = ctx.diag.Errors().size();
    testsupport::SgparFile f;
    f.version = I<uint16_t>(r, root, "version", f.version, 0, UINT16_MAX);
    const NJson::Value& entries = r.Array(root, "entries", true);
    if (entries.isArray() && (entries.empty() || entries.size() > kMaxEntries))
        r.Error(entries, "a group holds 1 to " + std::to_string(kMaxEntries) + " systems");
    // Taken from the first member that was read, then required of the rest: with members on
    // a.nspr, a.nspr and b.nspr, the third is reported.
    std::string sheet;
    for (const NJson::Value& e : entries) {
        if (!e.isObject()) {
            r.Error(e, "an entry is an object");
            continue;
        }
        testsupport::SgparEntry entry;
        Pair(r, e, "at", entry.x, entry.y);
        const std::string stem = WithoutExtension(r.Text(e, "spar", "", true), ".spar");
        if (stem.empty()) continue;
        entry.spar = stem + ".spar";
        // The map's keys are file stems, so "PA_01" and "PA_01.spar" both find PA_01.json. A
        // source that failed to read is found as well, but matches no branch below and adds no
        // second error here.
        auto it = all.find(stem);
        if (entry.spar.size() > kMaxName) {
            r.Error(e["spar"], "the name is longer than " + std::to_string(kMaxName));
        } else if (it == all.end()) {
            r.Error(e["spar"], "no particle source \"" + stem + ".json\" in data/particles");
        } else if (it->second.group) {
            r.Error(e["spar"], "\"" + stem + "\" is a group, not a single system");
        } else if (it->second.read) {
            // One batch draws the group: a system on another sheet would be left out.
            if (sheet.empty()) sheet = it->second.sheet;
            if (it->second.sheet != sheet)
                r.Error(e["spar"],
                        "\"" + entry.spar + "\" uses " + it->second.sheet + ", the group " + sheet);
        }
        f.entries.push_back(entry);
    }
    if (ctx.diag.Errors().size() != before) return false;
    return ctx.Output(Stem(src.path) + ".sgpar", testsupport::WriteSgpar(f));
}

}  // namespace

// {"kind": "spar", "sheet": "effects.nspr", "sprite": 0, "total": 40, "life": 0.6, ...}: one particle system
// (".spar"); {"kind": "sgpar", "entries": [{"spar": "PA_01", "at": [0, 0]}]}: systems drawn together on one
// sheet (".sgpar"). Keys left out take the writer's defaults.
bool CompileParticles(Context& ctx) {
    std::map<std::string, Source> sources;
    bool ok = true;
    for (const std::string& path : ctx.Sources("particles", ".json")) {
        // The record is made before the file is read, so a source that fails to parse is still
        // known by name to the groups.
        Source& src = sources[Stem(path)];
        src.path = path;
        if (!ReadJson(path, src.file, ctx.diag)) {
            ok = false;
            continue;
        }
        JsonReader r(src.file, ctx.diag);
        const std::string kind = r.Text(src.file.root, "kind", "spar");
        if (kind != "spar" && kind != "sgpar") {
            r.Error(src.file.root["kind"], "kind is \"spar\" or \"sgpar\"");
            ok = false;
            continue;
        }
        src.group = kind == "sgpar";
        src.read = true;
    }
    // The compile call stands before "&& ok", so a failed source does not stop the later ones from
    // being compiled and reported.
    for (auto& [stem, src] : sources)
        if (src.read && !src.group) ok = CompileSpar(ctx, src) && ok;
    for (auto& [stem, src] : sources)
        if (src.read && src.group) ok = CompileSgpar(ctx, src, sources) && ok;
    return ok;
}

}  // namespace datagen
