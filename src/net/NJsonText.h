#pragma once

#include <json/json.h>

#include <string>

namespace NJson = Json;

// The two JSON operations of the protocol, in one place: the styled writer (its exact text is what the
// server and the usage log receive; text bytes pass through unescaped) and the reader with comments kept.
// Neither throws.
std::string NJsonWriteStyled(const NJson::Value& value);
bool NJsonParse(const std::string& text, NJson::Value& out);
bool NJsonParse(const char* begin, const char* end, NJson::Value& out);

// The member named by the index written as a decimal number ("3" for 3), or the default when there is
// none or the value is not an object. A free function: JsonCpp's value takes no members of ours.
NJson::Value getByIdx(const NJson::Value& value, int index, const NJson::Value& defaultValue);
