/*
 * Turns JSON animation sources into binary .nani files. Each source is read into a NaniFile:
 * sheets first, because keys refer to them by index, then motions with their layers, keys and
 * events. Mistakes go to the context's diagnostics and reading continues, so one run can report
 * several; output is written only if the file added none. Names of parent layers become indices,
 * and key durations are worked out from the frames.
 */
#include <map>

#include "tools/datagen/Datagen.h"
#include "tools/lib/NaniWriter.h"

namespace datagen {

namespace {

using testsupport::NaniEvent;
using testsupport::NaniFile;
using testsupport::NaniKey;
using testsupport::NaniLayer;
using testsupport::NaniMotion;

// Event kinds by name, as control values (kind 0) or kinds of their own.
bool ReadEvent(JsonReader& r, const NJson::Value& v, NaniEvent& e) {
    // The pair is kind and value. A value of -1 means the source must give it: "jump" becomes kind
    // 0, value 1, while "sound" becomes kind 1 with the number under "value".
    static const std::map<std::string, std::pair<int, int>> kKinds = {
        {"loop", {0, 0}}, {"jump", {0, 1}},   {"change", {0, 2}},     {"hold", {0, 3}},
        {"end", {0, 4}},  {"sound", {1, -1}}, {"collision", {2, -1}}, {"trigger", {4, -1}},
    };
    std::string kind = r.Text(v, "kind", "", true);
    auto it = kKinds.find(kind);
    if (it == kKinds.end()) {
        r.Error(v, "unknown event kind \"" + kind +
                       "\" (loop, jump, change, hold, end, sound, collision, trigger)");
        return false;
    }
    e.frame = static_cast<int32_t>(r.Int(v, "frame", 0, 0, 1000000, true));
    e.kind = it->second.first;
    e.value = it->second.second >= 0 ? it->second.second
                                     : static_cast<int32_t>(r.Int(v, "value", 0, INT32_MIN, INT32_MAX, true));
    e.target = static_cast<int32_t>(r.Int(v, "target", 0, 0, 1000000, kind == "jump" || kind == "change"));
    e.name = r.Text(v, "name", "");
    return true;
}

bool CompileAnimation(Context& ctx, const std::string& path) {
    JsonFile file;
    if (!ReadJson(path, file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    // The diagnostics are shared by all sources, so success is judged by growth from this count,
    // not by an empty list.
    const size_t before = ctx.diag.Errors().size();
    NaniFile nani;
    nani.version = static_cast<int32_t>(r.Int(file.root, "version", 2, 0, 1000));
    for (const NJson::Value& s : r.Array(file.root, "sheets", true)) {
        if (!s.isString() || s.asString().empty() || s.asString().size() > 255)
            r.Error(s, "a sheet is a file name of 1 to 255 characters");
        else
            nani.sheets.push_back(s.asString());
    }
    for (const NJson::Value& mv : r.Array(file.root, "motions", true)) {
        NaniMotion m;
        m.name = r.Text(mv, "name", "");
        m.value = static_cast<int32_t>(r.Int(mv, "value", 0, INT32_MIN, INT32_MAX));
        std::map<std::string, int> layerIds;
        int id = 0;
        // Ids are collected in a pass of their own so that a layer may name a parent listed after
        // it. If two layers share a name, the later one's id wins.
        for (const NJson::Value& lv : r.Array(mv, "layers", true)) layerIds[r.Text(lv, "name", "")] = id++;
        for (const NJson::Value& lv : r.Array(mv, "layers", true)) {
            NaniLayer l;
            l.name = r.Text(lv, "name", "");
            std::string parent = r.Text(lv, "parent", "");
            if (!parent.empty()) {
                auto it = layerIds.find(parent);
                if (it == layerIds.end())
                    r.Error(lv["parent"], "no layer \"" + parent + "\" in this motion");
                else
                    l.parent = static_cast<int16_t>(it->second);
            }
            for (const NJson::Value& kv : r.Array(lv, "keys", true)) {
                NaniKey k;
                k.sheet = static_cast<int16_t>(r.Int(kv, "sheet", 0, -1, 32767));
                // With two sheets, -1, 0 and 1 pass and 2 is an error.
                if (k.sheet >= static_cast<int>(nani.sheets.size()))
                    r.Error(kv["sheet"], "sheet " + std::to_string(k.sheet) + " is not in \"sheets\"");
                k.sprite = static_cast<int32_t>(r.Int(kv, "sprite", 0, -1, 65535));
                k.frame = static_cast<int32_t>(r.Int(kv, "frame", 0, 0, 1000000, true));
                if (!l.keys.empty() && k.frame <= l.keys.back().frame)
                    r.Error(kv["frame"], "key frames must rise within a layer");
                k.x = static_cast<float>(r.Number(kv, "x", 0));
                k.y = static_cast<float>(r.Number(kv, "y", 0));
                // The common scale is the default for both axes: scale 2 with sx 3 gives 3 by 2.
                double scale = r.Number(kv, "scale", 1);
                k.scaleX = static_cast<float>(r.Number(kv, "sx", scale));
                k.scaleY = static_cast<float>(r.Number(kv, "sy", scale));
                k.rotation = static_cast<float>(r.Number(kv, "rotation", 0));
                k.anchorX = static_cast<float>(r.Number(kv, "ax", 0.5));
                k.anchorY = static_cast<float>(r.Number(kv, "ay", 0.5));
                unsigned rgb = r.Colour(kv, "colour", 0xFFFFFF);
                k.r = static_cast<uint8_t>(rgb >> 16), k.g = static_cast<uint8_t>(rgb >> 8),
                k.b = static_cast<uint8_t>(rgb);
                k.a = static_cast<uint8_t>(r.Int(kv, "alpha", 255, 0, 255));
                k.blend = static_cast<int16_t>(r.Int(kv, "blend", 0, 0, 32767));
                // A key lasts until the next one starts, which is known only now: frames 0, 10 and
                // 25 give durations 10 and 15, and the last key gets 1 after the loop.
                if (!l.keys.empty()) l.keys.back().duration = k.frame - l.keys.back().frame;
                l.keys.push_back(k);
            }
            if (!l.keys.empty()) l.keys.back().duration = 1;
            m.layers.push_back(std::move(l));
        }
        for (const NJson::Value& ev : r.Array(mv, "events")) {
            NaniEvent e;
            if (ReadEvent(r, ev, e)) m.events.push_back(e);
        }
        nani.motions.push_back(std::move(m));
    }
    // Reported only when the file has no other error, since a missing motion may just follow from
    // one already listed.
    if (nani.motions.empty() && ctx.diag.Errors().size() == before)
        r.Error(file.root, "an animation needs a motion");
    // Checked after all motions are read, since a change event may name a later one. With two
    // motions, targets 0 and 1 pass.
    for (size_t i = 0; i < nani.motions.size(); ++i)
        for (const NaniEvent& e : nani.motions[i].events)
            if (e.kind == 0 && e.value == 2 && e.target >= static_cast<int>(nani.motions.size()))
                r.Error(file.root["motions"][static_cast<int>(i)],
                        "a change event names motion " + std::to_string(e.target) + ", which is not there");
    if (ctx.diag.Errors().size() != before) return false;
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // Drops the five characters of ".json": "anims/fx.json" gives "fx". The path must end in an
    // extension of that length.
    stem.resize(stem.size() - 5);
    return ctx.Output(stem + ".nani", testsupport::WriteNani(nani));
}

}  // namespace

bool CompileAnimations(Context& ctx) {
    bool ok = true;
    // The call stands before ok, so a failed file does not keep the ones after it from being
    // compiled.
    for (const std::string& path : ctx.Sources("anims", ".json")) ok = CompileAnimation(ctx, path) && ok;
    return ok;
}

}  // namespace datagen
