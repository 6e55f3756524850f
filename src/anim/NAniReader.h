#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/FileMem.h"

static_assert(std::endian::native == std::endian::little, "sheet and animation files are read in place");

// The bounded reads of the sheet and animation readers, over FileMem. A field cut by the end of the data
// takes the bytes that are there over its start value (the missing high bytes keep it) and reports the
// cut, so a short file stays well formed.
class NAniReader {
public:
    NAniReader(const void* data, size_t size) : m_File(data, size) {}

    size_t Remaining() { return static_cast<size_t>(m_File.Length() - m_File.Tell()); }

    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        T v = value;
        const int got = m_File.Read(&v, sizeof(T));
        value = v;
        return got == static_cast<int>(sizeof(T));
    }
    bool GetBytes(void* dst, size_t n) {
        if (n == 0) return true;
        if (Remaining() < n) return false;
        return m_File.Read(dst, static_cast<int>(n)) == static_cast<int>(n);
    }
    bool Skip(size_t n) {
        if (Remaining() < n) return false;
        m_File.Seek(static_cast<int>(n), File::current);
        return true;
    }
    // A text after its length (u16 or byte); longer than maxLength is refused.
    bool GetName16(std::string& out, size_t maxLength) {
        uint16_t n = 0;
        return Get(n) && GetText(out, n, maxLength);
    }
    bool GetName8(std::string& out, size_t maxLength) {
        uint8_t n = 0;
        return Get(n) && GetText(out, n, maxLength);
    }
    // A text after its byte length that may be cut by the end of the data: what is there is taken.
    void GetShortName8(std::string& out) {
        uint8_t n = 0;
        out.clear();
        if (!Get(n)) return;
        size_t take = n < Remaining() ? n : Remaining();
        GetText(out, take, take);
    }
    // Up to n bytes into dst (the rest of dst is untouched); answers how many were read.
    size_t GetUpTo(void* dst, size_t n) {
        size_t take = n < Remaining() ? n : Remaining();
        return GetBytes(dst, take) ? take : 0;
    }

private:
    bool GetText(std::string& out, size_t n, size_t maxLength) {
        if (n > maxLength || Remaining() < n) return false;
        out.assign(n, '\0');
        if (!GetBytes(out.data(), n)) return false;
        // A name stops at an embedded terminator, as a C text would.
        out.resize(std::char_traits<char>::length(out.c_str()));
        return true;
    }

    FileMem m_File;
};
