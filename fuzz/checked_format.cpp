// Table texts used as formats (tables come from the download server): the first bytes pick the values
// (kinds and contents), the rest is the format text. A refused text leaves the output as the text itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/NFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t count = data[0] % 5;
    if (size < 1 + count * 9) return 0;
    std::vector<NFormat::Arg> args;
    std::vector<std::string> texts(count);
    const uint8_t* p = data + 1;
    for (size_t i = 0; i < count; ++i, p += 9) {
        NFormat::Arg a{NFormat::Arg::Int};
        long long bits = 0;
        std::memcpy(&bits, p + 1, 8);
        switch (p[0] % 3) {
            case 0:
                a.kind = NFormat::Arg::Int;
                a.i = bits;
                break;
            case 1: {
                a.kind = NFormat::Arg::Float;
                double d = 0;
                std::memcpy(&d, p + 1, 8);
                a.f = d;
                break;
            }
            default:
                a.kind = NFormat::Arg::Text;
                texts[i].assign(reinterpret_cast<const char*>(p + 1), 8);
                texts[i] = texts[i].c_str();
                a.s = texts[i].c_str();
                break;
        }
        args.push_back(a);
    }
    std::string format(reinterpret_cast<const char*>(p), size - size_t(p - data));
    format = format.c_str();
    std::string out;
    if (!NFormat::FormatArgs(out, format.c_str(), args.data(), args.size()) && out != format) std::abort();
    return 0;
}
