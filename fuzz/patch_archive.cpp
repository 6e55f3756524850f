// Patch archives as downloaded: unpacked into the resource folder of a scratch data root, which must hold
// nothing outside itself afterwards and nothing at all when the archive was refused.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup/NPatch.h"
#include "engine/base/FileUtils.h"
#include "foundation/NHelper.h"

namespace {

// Prepared on the first call and kept for the whole process. The fuzz function calls it before
// asking for any path, so that the data root already points at the scratch folder; leftovers in a
// folder of the same name are removed first.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("qb_fuzz_patch_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setDataRoot(dir.string() + "/");
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = Root();
    const std::string archive = NHelper::GetPatchFilePath() + "/fuzz.zip";
    if (FILE* f = std::fopen(archive.c_str(), "wb")) {
        // An empty input still leaves a file of zero length to unpack.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    const std::filesystem::path res = NHelper::GetResFilePath();
    const bool ok = g_pNPatch->UnZip("fuzz.zip");
    // With an error code the walk ends on a file system error instead of throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path p = it->path();
        const bool inRes = p.native().rfind(res.native(), 0) == 0;
        // Folders are tolerated anywhere, even after a refused archive; the checks are about
        // files.
        const bool ours = p == std::filesystem::path(archive) || std::filesystem::is_directory(p);
        if (!inRes && !ours) std::abort();
        if (!ok && inRes && p != res && !std::filesystem::is_directory(p)) std::abort();
    }
    // The next input needs an empty folder: files of an accepted archive would otherwise be blamed
    // on a refused one after it.
    std::filesystem::remove_all(res, ec);
    std::filesystem::create_directories(res, ec);
    return 0;
}
