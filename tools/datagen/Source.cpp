/*
 * Reads CSV and JSON sources and turns their problems into messages that carry a file and line.
 * ReadCsv and ReadJson load a whole file through ReadText and fill a CsvFile or JsonFile. CSV
 * cells are then fetched by column name and converted with ParseInt or ParseDouble, while JSON
 * members are read through JsonReader, which checks types and ranges. Bad values do not stop the
 * caller: they are added to a shared Diagnostics and a fallback is returned, so callers must look
 * at the collected errors as well as the return values.
 */
#include "tools/datagen/Source.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace datagen {

void Diagnostics::Error(const std::string& file, int line, const std::string& message) {
    m_Errors.push_back(file + ":" + std::to_string(line) + ": " + message);
}

int CsvFile::Column(const std::string& name) const {
    // A linear search on each call; if the header repeats a name, the first column wins.
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& CsvFile::Cell(const CsvRow& row, const std::string& name) const {
    // Static because a reference to it is returned. A found cell is likewise a reference into the
    // row and lives only as long as the row does.
    static const std::string kEmpty;
    int c = Column(name);
    return c < 0 || c >= static_cast<int>(row.cells.size()) ? kEmpty : row.cells[static_cast<size_t>(c)];
}

namespace {

bool ReadText(const std::string& path, std::string& out) {
    // Binary mode keeps the bytes unchanged, so JSON offsets and line counts match the file. An
    // empty file still succeeds with empty text, and the callers reject it later.
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// One record from `pos`; a quoted cell may run over line ends. False on an unclosed quote.
bool SplitRecord(const std::string& text, size_t& pos, int& line, std::vector<std::string>& cells) {
    // Starting with one empty cell means a blank line yields exactly one empty cell, which ReadCsv
    // recognises and skips.
    cells.assign(1, std::string());
    bool quoted = false;
    while (pos < text.size()) {
        char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                // Looks one character ahead to tell a doubled quote from a closing one: "a ""b"",
                // c",5 gives the two cells a "b", c and 5.
                if (pos < text.size() && text[pos] == '"') {
                    cells.back() += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                // Line ends inside quotes belong to the cell but must still be counted, or later
                // rows would report wrong lines.
                if (c == '\n') ++line;
                cells.back() += c;
            }
        } else if (c == '"' && cells.back().empty()) {
            // A quote opens quoting only at the start of a cell, so 6" stays as written.
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c == '\n') {
            ++line;
            break;
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    return !quoted;
}

}  // namespace

bool ReadCsv(const std::string& path, CsvFile& out, Diagnostics& diag) {
    // Clears rows and header left from an earlier use of the same object.
    out = CsvFile();
    out.path = path;
    std::string text;
    if (!ReadText(path, text)) {
        diag.Error(path, 0, "cannot be read");
        return false;
    }
    size_t pos = 0;
    int line = 1;
    while (pos < text.size()) {
        int start = line;
        std::vector<std::string> cells;
        if (!SplitRecord(text, pos, line, cells)) {
            diag.Error(path, start, "a quoted cell is not closed");
            return false;
        }
        // A line holding just a comma has two empty cells, so it is not blank and counts as a row.
        if ((cells.size() == 1 && cells[0].empty()) || (!cells[0].empty() && cells[0][0] == '#')) continue;
        if (out.header.empty()) {
            out.header = cells;
            out.headerLine = start;
            continue;
        }
        // A row that is too long is reported and dropped, yet the function can still return true.
        // Shorter rows are kept, and Cell gives "" for their absent cells.
        if (cells.size() > out.header.size()) {
            diag.Error(path, start,
                       "row has " + std::to_string(cells.size()) + " cells, the header names " +
                           std::to_string(out.header.size()));
            continue;
        }
        out.rows.push_back({start, std::move(cells)});
    }
    if (out.header.empty()) {
        diag.Error(path, 1, "no header line");
        return false;
    }
    return true;
}

bool ParseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Refuses overflow through errno, and text such as "12x" or "abc" because parsing stops before
    // the end. On failure out is left untouched, so the caller's initial value stands.
    if (errno != 0 || end != text.c_str() + text.size() || text[0] == ' ') return false;
    out = v;
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The same checks as in ParseInt; "1e3" is accepted as 1000, while "1e999" overflows and is
    // refused.
    if (errno != 0 || end != text.c_str() + text.size() || text[0] == ' ') return false;
    out = v;
    return true;
}

int JsonFile::LineOf(const NJson::Value& v) const {
    // The offset indexes the text that was parsed, so text must stay unmodified alongside root.
    // Counting restarts from the top on each call, a cost paid here only when an error is
    // reported.
    size_t at = static_cast<size_t>(v.getOffsetStart());
    if (at > text.size()) return 1;
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

bool ReadJson(const std::string& path, JsonFile& out, Diagnostics& diag) {
    out = JsonFile();
    out.path = path;
    if (!ReadText(path, out.text)) {
        diag.Error(path, 0, "cannot be read");
        return false;
    }
    NJson::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    // Without this a repeated key would silently replace the earlier value.
    builder["rejectDupKeys"] = true;
    std::unique_ptr<NJson::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(out.text.data(), out.text.data() + out.text.size(), &out.root, &errors)) {
        // The reader reports "* Line N, Column M\n  message"; keep the line for the usual form.
        int line = 1;
        size_t at = errors.find("Line ");
        if (at != std::string::npos) line = std::atoi(errors.c_str() + at + 5);
        std::string message = errors;
        if (size_t nl = errors.find('\n'); nl != std::string::npos) message = errors.substr(nl + 1);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        size_t first = message.find_first_not_of(' ');
        diag.Error(path, line, first == std::string::npos ? "not valid JSON" : message.substr(first));
        return false;
    }
    if (!out.root.isObject()) {
        diag.Error(path, 1, "the top level must be an object");
        return false;
    }
    return true;
}

void JsonReader::Error(const NJson::Value& at, const std::string& message) {
    m_Diag.Error(m_File.path, m_File.LineOf(at), message);
}

long long JsonReader::Int(const NJson::Value& obj, const char* key, long long fallback, long long lo,
                          long long hi, bool required) {
    // An absent member is silent unless required, but one that is present with the wrong type is
    // always reported.
    if (!obj.isObject() || !obj.isMember(key)) {
        if (required) Error(obj, std::string("\"") + key + "\" is missing");
        return fallback;
    }
    const NJson::Value& v = obj[key];
    if (!v.isIntegral() || v.asLargestInt() < lo || v.asLargestInt() > hi) {
        Error(v, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
        // The fallback is not checked against lo and hi, so a caller can pass an out-of-range one,
        // as CompileStage does with 0, to recognise a failed read.
        return fallback;
    }
    return v.asLargestInt();
}

double JsonReader::Number(const NJson::Value& obj, const char* key, double fallback, bool required) {
    if (!obj.isObject() || !obj.isMember(key)) {
        if (required) Error(obj, std::string("\"") + key + "\" is missing");
        return fallback;
    }
    const NJson::Value& v = obj[key];
    if (!v.isNumeric()) {
        Error(v, std::string("\"") + key + "\" must be a number");
        return fallback;
    }
    return v.asDouble();
}

std::string JsonReader::Text(const NJson::Value& obj, const char* key, const std::string& fallback,
                             bool required) {
    if (!obj.isObject() || !obj.isMember(key)) {
        if (required) Error(obj, std::string("\"") + key + "\" is missing");
        return fallback;
    }
    const NJson::Value& v = obj[key];
    if (!v.isString()) {
        Error(v, std::string("\"") + key + "\" must be a text");
        return fallback;
    }
    return v.asString();
}

const NJson::Value& JsonReader::Array(const NJson::Value& obj, const char* key, bool required) {
    // Lets callers loop over the result without a check: every failure yields this empty list.
    static const NJson::Value kEmpty(NJson::arrayValue);
    if (!obj.isObject() || !obj.isMember(key)) {
        if (required) Error(obj, std::string("\"") + key + "\" is missing");
        return kEmpty;
    }
    const NJson::Value& v = obj[key];
    if (!v.isArray()) {
        Error(v, std::string("\"") + key + "\" must be a list");
        return kEmpty;
    }
    return v;
}

unsigned JsonReader::Colour(const NJson::Value& obj, const char* key, unsigned fallback) {
    // An absent, non-text or empty member all arrive here as "" and take the fallback.
    std::string text = Text(obj, key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    // Seven characters limit the value to six hex digits: "#ff8000" gives 0xff8000. When the shape
    // is wrong, strtoul is not run and end stays null.
    unsigned long v = text.size() == 7 && text[0] == '#' ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
    if (text.size() != 7 || text[0] != '#' || !end || *end) {
        Error(obj[key], std::string("\"") + key + "\" must be a colour \"#rrggbb\"");
        return fallback;
    }
    return static_cast<unsigned>(v);
}

}  // namespace datagen
