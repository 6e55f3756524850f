/*
 * Turns JSON values into styled text, parses text back, and looks up members by number. The writer
 * walks the value recursively and appends to one document string; before it writes a non-empty
 * array it measures the elements to choose between one line and a new line for each element. That
 * measuring reuses the scalar-writing path through a flag, which sends the pieces to a side list
 * instead of the document. The outer functions turn exceptions into an empty string or false.
 */
#include "net/NJsonText.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

// The layout of JsonCpp's StyledWriter (three-space indent, short scalar arrays on one line, "\n" at the
// end), but text is taken byte for byte as the server's own writer does: only the quote, the backslash
// and control characters are escaped, and bytes of 0x80 and above (UTF-8, or anything else) pass as they
// are. JsonCpp 1.9 would turn them into \u escapes and lose invalid sequences.
class StyledTextWriter {
public:
    // Moves the document out, so a writer serves for one call; NJsonWriteStyled makes a new one
    // each time. The closing newline means that a successful result has at least one character.
    std::string Write(const NJson::Value& root) {
        WriteValue(root);
        m_Doc += '\n';
        return std::move(m_Doc);
    }

private:
    static constexpr size_t kRightMargin = 74;
    static constexpr size_t kIndentSize = 3;

    static std::string Quoted(const char* begin, const char* end) {
        static const char kHex[] = "0123456789abcdef";
        std::string out;
        out.reserve(static_cast<size_t>(end - begin) + 2);
        out += '"';
        for (const char* p = begin; p != end; ++p) {
            // Unsigned, or on platforms with signed char the bytes from 0x80 up would be negative,
            // pass the test for less than 0x20 and be escaped.
            unsigned char c = static_cast<unsigned char>(*p);
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0xF];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        out += '"';
        return out;
    }

    static std::string Quoted(const std::string& s) { return Quoted(s.data(), s.data() + s.size()); }

    void Push(const std::string& text) {
        if (m_CollectChildren)
            m_ChildValues.push_back(text);
        else
            m_Doc += text;
    }

    void WriteIndent() {
        if (!m_Doc.empty()) {
            char last = m_Doc.back();
            // A space at the end is either indentation or the one after a key's colon, so an
            // opening brace or bracket stays on the line of its key.
            if (last == ' ') return;  // already indented
            if (last != '\n') m_Doc += '\n';
        }
        m_Doc += m_Indent;
    }

    void WriteWithIndent(const std::string& text) {
        WriteIndent();
        m_Doc += text;
    }

    void Indent() { m_Indent.append(kIndentSize, ' '); }
    void Unindent() { m_Indent.resize(m_Indent.size() - kIndentSize); }

    void WriteValue(const NJson::Value& value) {
        switch (value.type()) {
            case NJson::nullValue:
                Push("null");
                break;
            case NJson::intValue:
                Push(NJson::valueToString(value.asLargestInt()));
                break;
            case NJson::uintValue:
                Push(NJson::valueToString(value.asLargestUInt()));
                break;
            case NJson::realValue:
                Push(NJson::valueToString(value.asDouble()));
                break;
            case NJson::booleanValue:
                Push(NJson::valueToString(value.asBool()));
                break;
            case NJson::stringValue: {
                const char* begin = nullptr;
                const char* end = nullptr;
                Push(value.getString(&begin, &end) ? Quoted(begin, end) : std::string());
                break;
            }
            case NJson::arrayValue:
                WriteArray(value);
                break;
            case NJson::objectValue:
                WriteObject(value);
                break;
        }
    }

    void WriteObject(const NJson::Value& value) {
        NJson::Value::Members members = value.getMemberNames();
        if (members.empty()) {
            Push("{}");
            return;
        }
        WriteWithIndent("{");
        Indent();
        for (size_t i = 0; i < members.size(); ++i) {
            WriteWithIndent(Quoted(members[i]));
            m_Doc += " : ";
            WriteValue(value[members[i]]);
            if (i + 1 < members.size()) m_Doc += ',';
        }
        Unindent();
        WriteWithIndent("}");
    }

    void WriteArray(const NJson::Value& value) {
        NJson::ArrayIndex size = value.size();
        if (size == 0) {
            Push("[]");
            return;
        }
        if (IsMultiLine(value)) {
            WriteWithIndent("[");
            Indent();
            // Taken before the loop because WriteValue on a nested array calls IsMultiLine, which
            // clears and refills the list. The list is either empty (too many elements, or a
            // non-empty container among them) or holds the text of every element.
            bool haveChildren = !m_ChildValues.empty();
            for (NJson::ArrayIndex i = 0; i < size; ++i) {
                if (haveChildren) {
                    WriteWithIndent(m_ChildValues[i]);
                } else {
                    WriteIndent();
                    WriteValue(value[i]);
                }
                if (i + 1 < size) m_Doc += ',';
            }
            Unindent();
            WriteWithIndent("]");
        } else {
            m_Doc += "[ ";
            for (NJson::ArrayIndex i = 0; i < size; ++i) {
                if (i > 0) m_Doc += ", ";
                m_Doc += m_ChildValues[i];
            }
            m_Doc += " ]";
        }
    }

    // Fills m_ChildValues with the texts of the elements when they are all scalars (or empty).
    bool IsMultiLine(const NJson::Value& value) {
        NJson::ArrayIndex size = value.size();
        // An element takes at least one character plus two for the separator, so 25 elements (75)
        // break the line unmeasured, while 24 (72) go on to the checks below.
        bool multi = size * 3 >= kRightMargin;
        m_ChildValues.clear();
        for (NJson::ArrayIndex i = 0; i < size && !multi; ++i) {
            const NJson::Value& child = value[i];
            multi = (child.isArray() || child.isObject()) && !child.empty();
        }
        if (!multi) {
            m_ChildValues.reserve(size);
            // The elements are now known to be scalars or empty containers, so each WriteValue
            // pushes exactly one text and does not re-enter this method; entry i therefore belongs
            // to element i.
            m_CollectChildren = true;
            // size is not zero here, as WriteArray returns early for an empty array. For 1, 2, 3
            // the sum is 4 + 4 + 3 = 11, so the array stays on one line; indent and key are not
            // counted.
            size_t lineLength = 4 + (size - 1) * 2;  // "[ " + ", " between + " ]"
            for (NJson::ArrayIndex i = 0; i < size; ++i) {
                WriteValue(value[i]);
                lineLength += m_ChildValues[i].size();
            }
            m_CollectChildren = false;
            multi = lineLength >= kRightMargin;
        }
        return multi;
    }

    std::string m_Doc;
    std::string m_Indent;
    std::vector<std::string> m_ChildValues;
    bool m_CollectChildren = false;
};

}  // namespace

std::string NJsonWriteStyled(const NJson::Value& value) {
    try {
        return StyledTextWriter().Write(value);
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
        // Drops whatever was read before the throw. A plain parse error returns false above
        // without this reset, so go by the result and not by the state of out.
        out = NJson::Value();
        return false;
    }
}

bool NJsonParse(const std::string& text, NJson::Value& out) {
    return NJsonParse(text.data(), text.data() + text.size(), out);
}

NJson::Value getByIdx(const NJson::Value& value, int index, const NJson::Value& defaultValue) {
    if (!value.isObject()) return defaultValue;
    const std::string name = std::to_string(index);
    // find needs an object, hence the check above, and gives a null pointer for a missing name. A
    // member stored as JSON null is returned as it is, not replaced by the default.
    const NJson::Value* member = value.find(name.data(), name.data() + name.size());
    if (!member) return defaultValue;
    return *member;
}
