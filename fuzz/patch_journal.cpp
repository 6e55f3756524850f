// The patcher's install journal as found on disk: a line is taken only when it names a version and a
// count of archives in range, and then reads back the same when written as the patcher writes it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/startup/NPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int version = 0;
    unsigned long count = 0;
    if (!NPatch::ReadJournal(data, size, version, count)) {
        if (version != -1 || count != 0) std::abort();
        return 0;
    }
    if (version < 0 || count == 0 || count > NPatch::kMaxArchives) std::abort();
    char line[64];
    std::snprintf(line, sizeof(line), "%d %lu\n", version, count);
    int again = 0;
    unsigned long againCount = 0;
    if (!NPatch::ReadJournal(reinterpret_cast<const uint8_t*>(line), std::strlen(line), again, againCount) ||
        again != version || againCount != count)
        std::abort();
    return 0;
}
