#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/Source.h"

namespace datagen {

// The languages beside English, by the suffix their table columns, sheet labels and picture files carry
// ("szName_KR", "label_KR", "effects_KR.nspr"); the game picks its files by the same suffixes.
inline constexpr const char* kLanguageSuffixes[] = {"_KR", "_JP", "_CHNTRD", "_CHNSIM"};

// One run of the compiler: where the sources are, where the compiled files go, what went wrong.
struct Context {
    std::string dataDir;  // the data/ folder
    std::string resDir;   // the game's resource folder (build/Res)
    std::string cdnDir;   // the stand-in download server's folder (build/Cdn)
    Diagnostics diag;
    int written = 0;    // files whose bytes changed
    int unchanged = 0;  // files left as they were

    std::string Data(const std::string& rel) const { return dataDir + "/" + rel; }
    // Writes a compiled file below resDir; a file that already holds these bytes is not touched, so that
    // nothing downstream sees a change.
    bool Output(const std::string& name, const std::vector<uint8_t>& bytes);
    bool OutputTo(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes);
    // The source files of a folder below dataDir with an extension, sorted; none when there is no folder.
    std::vector<std::string> Sources(const std::string& folder, const std::string& extension) const;
};

// A kind of source: the folder it lives in below data/ and the step that compiles every file of it.
// Kinds may read other kinds' sources (the sheets read the species tables), never their outputs, so each
// kind can be run on its own.
struct SourceKind {
    const char* name;
    const char* folder;
    bool (*compile)(Context&);
};

// The kinds, in the order a full run compiles them.
const std::vector<SourceKind>& SourceKinds();
const SourceKind* FindKind(const std::string& name);

// Compiles the named kinds (all when empty); false when any source failed.
bool Compile(Context& ctx, const std::vector<std::string>& kinds);

bool CompileTables(Context& ctx);
bool CompileSheets(Context& ctx);
bool CompileAnimations(Context& ctx);
bool CompileStages(Context& ctx);
bool CompileSounds(Context& ctx);
bool CompileLayouts(Context& ctx);
bool CompileParticles(Context& ctx);
bool CompileServer(Context& ctx);

}  // namespace datagen
