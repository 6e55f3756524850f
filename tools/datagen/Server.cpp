#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tools/datagen/Datagen.h"
#include "tools/lib/ByteWriter.h"

namespace datagen {

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// A zip archive of compiled files, each under its name in the resource folder. Entries carry a fixed time
// so that the same files give the same archive.
bool Archive(Context& ctx, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
             std::vector<uint8_t>& out) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &error) : nullptr;
    if (!za) {
        if (src) zip_source_free(src);
        zip_error_fini(&error);
        return false;
    }
    zip_source_keep(src);
    for (const auto& [name, bytes] : files) {
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        zip_int64_t i = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            zip_discard(za);
            zip_source_free(src);
            return false;
        }
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(i), 1577836800, 0);  // 2020-01-01
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    bool ok = zip_source_open(src) == 0;
    if (ok) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<size_t>(size < 0 ? 0 : size));
        ok = size >= 0 && zip_source_read(src, out.data(), out.size()) == size;
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&error);
    return ok;
}

// A patch that ships a sheet's plain picture ships each language's picture of it too: the game loads the
// language's one where it exists, and an old one beside a new plain sheet would show the old frames.
void CheckLanguagePictures(Context& ctx, JsonReader& r, const NJson::Value& patch,
                           const std::set<std::string>& shipped) {
    for (const std::string& name : shipped) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos ||
            (name.compare(dot, 5, ".nspr") != 0 && name.compare(dot, 4, ".png") != 0))
            continue;
        const std::string stem = name.substr(0, dot);
        for (const char* suffix : kLanguageSuffixes)
            for (const char* ext : {".nspr", ".png"}) {
                const std::string local = stem + suffix + ext;
                if (std::filesystem::exists(ctx.resDir + "/" + local) && !shipped.count(local))
                    r.Error(patch, "ships \"" + name + "\" without \"" + local + "\"");
            }
    }
}

}  // namespace

// {"label", "host", "page", "notice" (absent: start-up goes on), "patches": [{"version": v, "archives":
// [[file in Res, ...], ...]}]}: the information file and the patch lists and archives of the download server.
bool CompileServer(Context& ctx) {
    JsonFile file;
    if (!ReadJson(ctx.Data("server/cdn.json"), file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    const size_t before = ctx.diag.Errors().size();
    std::string info = r.Text(file.root, "label", "quirbos") + ";" + r.Text(file.root, "host", "") + ";-;" +
                       r.Text(file.root, "page", "") + ";";
    if (file.root.isMember("notice")) info += r.Text(file.root, "notice", "") + ";";
    for (const std::string& field : {r.Text(file.root, "host", ""), r.Text(file.root, "page", "")})
        if (field.find(';') != std::string::npos)
            r.Error(file.root, "a field of the information file holds no \";\"");
    bool ok = ctx.OutputTo(ctx.cdnDir, "cdn_test_and.txt", std::vector<uint8_t>(info.begin(), info.end()));

    int expected = 1;
    for (const NJson::Value& pv : r.Array(file.root, "patches")) {
        int v = static_cast<int>(r.Int(pv, "version", 0, 1, 100000, true));
        // The patcher fetches versions one after another from the installed one; a gap would stall it.
        if (v != expected)
            r.Error(pv, "patch versions run 1, 2, 3 ...; expected " + std::to_string(expected));
        expected = v + 1;
        std::vector<uint8_t> list;
        const NJson::Value& archives = r.Array(pv, "archives", true);
        testsupport::Put<uint32_t>(list, archives.size());
        std::vector<std::vector<uint8_t>> zips;
        std::set<std::string> shipped;
        for (const NJson::Value& av : archives) {
            std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
            for (const NJson::Value& name : av) {
                std::vector<uint8_t> bytes;
                if (!name.isString() || !ReadFile(ctx.resDir + "/" + name.asString(), bytes)) {
                    r.Error(name, "not a compiled file in the resource folder: " + name.toStyledString());
                    continue;
                }
                files.emplace_back(name.asString(), std::move(bytes));
                shipped.insert(name.asString());
            }
            std::vector<uint8_t> zip;
            if (files.empty() || !Archive(ctx, files, zip)) {
                r.Error(av, "cannot pack this archive");
                continue;
            }
            testsupport::Put<int32_t>(list, static_cast<int32_t>(zip.size()));
            zips.push_back(std::move(zip));
        }
        CheckLanguagePictures(ctx, r, pv, shipped);
        if (ctx.diag.Errors().size() != before) break;
        std::string dir = "patch_test_and/patch_" + std::to_string(v) + "/";
        ok = ctx.OutputTo(ctx.cdnDir, dir + "patchlist_" + std::to_string(v) + ".dat", list) && ok;
        for (size_t i = 0; i < zips.size(); ++i)
            ok = ctx.OutputTo(ctx.cdnDir,
                              dir + "Zip/patch_" + std::to_string(v) + "_" + std::to_string(i) + ".zip",
                              zips[i]) &&
                 ok;
    }
    return ok && ctx.diag.Errors().size() == before;
}

}  // namespace datagen
