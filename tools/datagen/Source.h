#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace datagen {

namespace NJson = Json;

// Problems found in the sources, each as "file:line: message", in the order they were found.
class Diagnostics {
public:
    void Error(const std::string& file, int line, const std::string& message);
    bool Ok() const { return m_Errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_Errors; }

private:
    std::vector<std::string> m_Errors;
};

// A CSV source: '#' lines and blank lines are comments, the first other line names the columns, cells may be
// quoted ("a, b" and "" for a quote inside).
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};
struct CsvFile {
    std::string path;
    std::vector<std::string> header;
    int headerLine = 0;
    std::vector<CsvRow> rows;

    int Column(const std::string& name) const;  // -1 when absent
    // The cell of a column by name; "" when the column or the cell is absent.
    const std::string& Cell(const CsvRow& row, const std::string& name) const;
};
bool ReadCsv(const std::string& path, CsvFile& out, Diagnostics& diag);
// Whole decimal numbers only (an optional sign), no spaces or trailing text.
bool ParseInt(const std::string& text, long long& out);
bool ParseDouble(const std::string& text, double& out);

// A JSON source, with the line of every value available for messages.
struct JsonFile {
    std::string path;
    std::string text;
    NJson::Value root;

    int LineOf(const NJson::Value& v) const;
};
bool ReadJson(const std::string& path, JsonFile& out, Diagnostics& diag);

// Typed reads of a member that report "file:line: <what> ..." on a wrong type; a missing member gives the
// fallback. `required` members report their absence.
class JsonReader {
public:
    JsonReader(const JsonFile& file, Diagnostics& diag) : m_File(file), m_Diag(diag) {}

    long long Int(const NJson::Value& obj, const char* key, long long fallback, long long lo, long long hi,
                  bool required = false);
    double Number(const NJson::Value& obj, const char* key, double fallback, bool required = false);
    std::string Text(const NJson::Value& obj, const char* key, const std::string& fallback,
                     bool required = false);
    const NJson::Value& Array(const NJson::Value& obj, const char* key, bool required = false);
    // An "#rrggbb" colour as 0xRRGGBB.
    unsigned Colour(const NJson::Value& obj, const char* key, unsigned fallback);
    void Error(const NJson::Value& at, const std::string& message);

private:
    const JsonFile& m_File;
    Diagnostics& m_Diag;
};

}  // namespace datagen
