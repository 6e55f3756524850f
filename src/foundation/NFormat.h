#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "foundation/NTblText.h"

// Fills texts that come from the data tables and are used as formats. Only %d %i %u %o %x %X %c, %f %F %e %E
// %g %G, %s and %% are understood, with flags, width and precision (no '*', no positions); the text is
// refused when its conversions do not match the values given, one by one, in number and kind.
class NFormat {
public:
    struct Arg {
        enum Kind { Int, Float, Text } kind;
        long long i = 0;
        double f = 0;
        const char* s = nullptr;
    };

    // False (and `out` left as the format text itself) when the text is refused.
    static bool FormatArgs(std::string& out, const char* format, const Arg* args, size_t count);

    // Arguments are taken by value: table rows are packed, and a reference to one of their fields would be
    // misaligned.
    template <typename... A>
    static bool Format(std::string& out, const char* format, A... values) {
        if constexpr (sizeof...(A) == 0) {
            return FormatArgs(out, format, nullptr, 0);
        } else {
            const Arg args[] = {ToArg(values)...};
            return FormatArgs(out, format, args, sizeof...(A));
        }
    }

    // The filled text, or the format text as it stands when it is refused.
    template <typename... A>
    static std::string Str(const char* format, A... values) {
        std::string out;
        Format(out, format, values...);
        return out;
    }

private:
    template <typename V>
    static Arg ToArg(const V& v) {
        if constexpr (std::is_same_v<V, bool>) {
            return {Arg::Int, v ? 1 : 0};
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            return {Arg::Int, static_cast<long long>(v)};
        } else if constexpr (std::is_floating_point_v<V>) {
            return {Arg::Float, 0, static_cast<double>(v)};
        } else if constexpr (std::is_same_v<V, std::string>) {
            return {Arg::Text, 0, 0, v.c_str()};
        } else if constexpr (std::is_same_v<V, NTblText>) {
            return {Arg::Text, 0, 0, v.c_str()};
        } else if constexpr (std::is_convertible_v<V, const char*>) {
            const char* s = v;
            return {Arg::Text, 0, 0, s ? s : ""};
        } else {
            static_assert(!sizeof(V*), "NFormat takes numbers and texts only");
        }
    }
};
