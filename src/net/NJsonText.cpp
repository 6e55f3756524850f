#include "net/NJsonText.h"

#include <exception>

std::string NJsonWriteStyled(const NJson::Value& value) {
    try {
        NJson::StyledWriter writer;
        return writer.write(value);
    } catch (const std::exception&) {
        return std::string();
    }
}

bool NJsonParse(const char* begin, const char* end, NJson::Value& out) {
    // The reader throws past its nesting limit; a hostile answer must not take the game down.
    try {
        NJson::Reader reader;
        return reader.parse(begin, end, out, true);
    } catch (const std::exception&) {
        out = NJson::Value();
        return false;
    }
}

bool NJsonParse(const std::string& text, NJson::Value& out) {
    return NJsonParse(text.data(), text.data() + text.size(), out);
}
