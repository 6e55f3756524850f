/*
 * Fills a printf-style text piece by piece, checking each conversion against the next typed
 * argument before snprintf sees it. FormatArgs clears the output and starts Fill, which copies
 * plain runs, rebuilds each conversion as a short format of its own and hands it to Append. A
 * mismatch anywhere makes Fill return false, and FormatArgs then overwrites the half-built output
 * with the format text.
 */
#include "foundation/NFormat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxField = 255;  // width and precision

// No digits counts as 0 and succeeds, so "%.f" reads as precision 0. Stopping above 255 also keeps
// the sum from overflowing.
bool ReadNumber(const char*& p, int& value) {
    value = 0;
    if (*p < '0' || *p > '9') return true;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > kMaxField) return false;
    }
    return true;
}

template <typename V>
void Append(std::string& out, const std::string& piece, V value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, piece.c_str(), value);
    if (n < 0) return;
    // snprintf returns the full length even when it cuts, so 128 or more means a second run into a
    // buffer of exactly that size plus the terminator.
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), piece.c_str(), value);
    out.append(big.data(), static_cast<size_t>(n));
}

bool Fill(std::string& out, const char* p, const NFormat::Arg* args, size_t count) {
    size_t used = 0;
    while (*p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // The piece handed to snprintf is rebuilt from what was checked, never copied from the text.
        std::string piece = "%";
        while (*p && std::strchr("-+ #0", *p)) piece += *p++;
        int width = 0, precision = 0;
        bool hasWidth = *p >= '0' && *p <= '9';
        if (!ReadNumber(p, width)) return false;
        if (hasWidth) piece += std::to_string(width);
        if (*p == '.') {
            ++p;
            if (!ReadNumber(p, precision)) return false;
            piece += "." + std::to_string(precision);
        }
        // Length modifiers are dropped because Arg holds a long long; integer pieces get "ll" back
        // below.
        if (*p == 'h')
            p += p[1] == 'h' ? 2 : 1;
        else if (*p == 'l')
            p += p[1] == 'l' ? 2 : 1;
        const char conv = *p;
        // strchr also finds the terminator, so a text ending in a bare '%' must be refused before
        // the tests below.
        if (!conv) return false;
        ++p;
        if (used >= count) return false;
        const NFormat::Arg& a = args[used++];
        if (std::strchr("diouxX", conv)) {
            if (a.kind != NFormat::Arg::Int) return false;
            Append(out, piece + "ll" + conv, a.i);
        } else if (conv == 'c') {
            if (a.kind != NFormat::Arg::Int) return false;
            Append(out, piece + conv, static_cast<int>(a.i));
        } else if (std::strchr("fFeEgG", conv)) {
            if (a.kind != NFormat::Arg::Float) return false;
            Append(out, piece + conv, a.f);
        } else if (conv == 's') {
            if (a.kind != NFormat::Arg::Text) return false;
            Append(out, piece + conv, a.s ? a.s : "");
        } else {
            return false;
        }
    }
    return used == count;
}

}  // namespace

bool NFormat::FormatArgs(std::string& out, const char* format, const Arg* args, size_t count) {
    out.clear();
    if (!format) return false;
    if (Fill(out, format, args, count)) return true;
    out = format;
    return false;
}
