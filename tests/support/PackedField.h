#pragma once

// A copy of a table field: rows are packed, and the test macros take their arguments by reference, which
// must not bind to a misaligned field.
template <typename T>
T Val(T field) {
    return field;
}
