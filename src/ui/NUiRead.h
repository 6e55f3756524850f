#pragma once

#include <cstdint>

#include "foundation/FileMem.h"

// Little-endian field reads of the layout records: a field past the end of the file keeps its default.
namespace uiread {

template <typename T>
T Value(File* file, T fallback) {
    // A field cut part-way takes the bytes that are there over its default.
    T v = fallback;
    file->Read(&v, sizeof(T));
    return v;
}

inline bool Flag(File* file, bool fallback) {
    return Value<uint8_t>(file, fallback ? 1 : 0) != 0;
}

}  // namespace uiread
