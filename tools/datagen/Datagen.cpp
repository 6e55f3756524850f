/*
 * Runs the compile steps in table order and writes their results. Compile hands each chosen step
 * the same Context; a step such as CompileLayouts finds its inputs with Sources and stores results
 * through Output, which keeps the counts and reports write failures to the shared diagnostics.
 */
#include "tools/datagen/Datagen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen {

namespace fs = std::filesystem;

bool Context::Output(const std::string& name, const std::vector<uint8_t>& bytes) {
    return OutputTo(resDir, name, bytes);
}

bool Context::OutputTo(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path path = fs::path(dir) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                ++unchanged;
                return true;
            }
        }
    }
    // The bytes go to a temporary file beside the target, so a failed write leaves the old file as
    // it was.
    fs::path temp = path;
    temp += ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is tested after close, which flushes and can still fail; the rename runs only
    // when the write succeeded.
    if (!out || (fs::rename(temp, path, ec), ec)) {
        diag.Error(path.string(), 0, "cannot be written");
        fs::remove(temp, ec);
        return false;
    }
    ++written;
    return true;
}

std::vector<std::string> Context::Sources(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code a missing folder yields an empty range instead of throwing. Subfolders
    // are not entered.
    for (const auto& e : fs::directory_iterator(Data(folder), ec))
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the order of work and messages stable.
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<SourceKind>& SourceKinds() {
    static const std::vector<SourceKind> kinds = {
        {"tables", "tables", CompileTables},          {"sheets", "sheets", CompileSheets},
        {"anims", "anims", CompileAnimations},        {"stages", "stages", CompileStages},
        {"sounds", "sounds", CompileSounds},          {"layouts", "layouts", CompileLayouts},
        {"particles", "particles", CompileParticles}, {"server", "server", CompileServer},
    };
    return kinds;
}

const SourceKind* FindKind(const std::string& name) {
    for (const SourceKind& k : SourceKinds())
        if (name == k.name) return &k;
    return nullptr;
}

bool Compile(Context& ctx, const std::vector<std::string>& kinds) {
    bool ok = true;
    for (const SourceKind& k : SourceKinds()) {
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), k.name) == kinds.end()) continue;
        // The step is called before ok is tested, so later kinds still run after a failure.
        ok = k.compile(ctx) && ok;
    }
    return ok && ctx.diag.Ok();
}

}  // namespace datagen
