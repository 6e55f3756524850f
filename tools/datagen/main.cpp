// Compiles the sample data set: datagen --data DIR --res DIR --cdn DIR [--stamp FILE] [kind ...]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datagen/Datagen.h"

// Reads the command line, runs the compile and reports through the exit code: 0 for success or
// help, 1 for a failed compile, 2 for a command line it cannot use. An option given twice keeps
// its later value.
int main(int argc, char** argv) {
    datagen::Context ctx;
    std::vector<std::string> kinds;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Taking the value moves i forward, so the loop does not read it again as an option or
        // kind. An option at the very end yields "", which for a directory is caught by the check
        // after the loop.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--data")
            ctx.dataDir = value();
        else if (a == "--res")
            ctx.resDir = value();
        else if (a == "--cdn")
            ctx.cdnDir = value();
        else if (a == "--stamp")
            stamp = value();
        else if (a == "--help" || a == "-h") {
            std::printf("usage: datagen --data DIR --res DIR --cdn DIR [--stamp FILE] [kind ...]\nkinds:");
            for (const auto& k : datagen::SourceKinds()) std::printf(" %s", k.name);
            std::printf("\n");
            return 0;
        } else if (datagen::FindKind(a)) {
            kinds.push_back(a);
        } else {
            std::fprintf(stderr, "datagen: unknown option or kind %s\n", a.c_str());
            return 2;
        }
    }
    if (ctx.dataDir.empty() || ctx.resDir.empty() || ctx.cdnDir.empty()) {
        std::fprintf(stderr, "datagen: --data, --res and --cdn are needed\n");
        return 2;
    }
    bool ok = datagen::Compile(ctx, kinds);
    // The gathered errors are printed before the result is looked at, so they come ahead of the
    // closing "failed" line.
    for (const std::string& e : ctx.diag.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!ok) {
        std::fprintf(stderr, "datagen: failed\n");
        return 1;
    }
    // The build's record that this run is done; touched only after success, so a failure runs again.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << ctx.written << " written\n";
    return 0;
}
