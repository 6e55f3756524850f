// A version's archive list: a count and that many archive sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/startup/NPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int> sizes;
    if (!NPatch::ReadPatchList(data, size, sizes)) return 0;
    if (sizes.size() > NPatch::kMaxArchives) std::abort();
    for (int s : sizes)
        if (s < 0 || s > NPatch::kMaxArchiveSize) std::abort();
    return 0;
}
