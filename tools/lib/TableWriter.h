#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Writes table files in the game's format, scrambled or plain, from readable column definitions and rows.
//
//   tblw::TableWriter w = tblw::Schema("tb_String.tbl");
//   w.Row({{"nID", 22}, {"szString", tblw::Langs("OK")}});
//   w.Write(dir + "tb_String.tbl");
namespace tblw {

// Column type codes of the format.
enum ColType : int32_t {
    kNone = 0,
    kI8 = 1,
    kU8 = 2,
    kI16 = 3,
    kU16 = 4,
    kI32 = 5,
    kU32 = 6,
    kText = 7,
    kF32 = 8,
    kI64 = 9,
    kF64 = 10,
    kText2 = 12,
};
// Width of a type code in the row; -1 for codes without one.
int Width(int32_t type);

// The six texts of a run: current, Korean, English, Japanese, Traditional and Simplified Chinese.
struct Texts {
    std::string cur, kr, en, jp, chntrd, chnsim;
};
// Every language marked: "base", "base_KR", "base_EN", "base_JP", "base_CHNTRD", "base_CHNSIM".
Texts Langs(const std::string& base);

struct Value {
    enum Kind { Int, Float, Str, Run } kind = Int;
    long long i = 0;
    double f = 0;
    std::string s;
    Texts t;

    Value() = default;
    Value(int v) : i(v) {}
    Value(unsigned v) : i(v) {}
    Value(long v) : i(v) {}
    Value(long long v) : i(v) {}
    Value(unsigned long v) : i(static_cast<long long>(v)) {}
    Value(unsigned long long v) : i(static_cast<long long>(v)) {}
    Value(double v) : kind(Float), f(v) {}
    Value(const char* v) : kind(Str), s(v ? v : "") {}
    Value(std::string v) : kind(Str), s(std::move(v)) {}
    Value(Texts v) : kind(Run), t(std::move(v)) {}
};

struct Column {
    std::string name;
    int32_t type;
};

class TableWriter {
public:
    TableWriter() = default;
    // "name:type" words separated by spaces; types i8 u8 i16 u16 i32 u32 f32 i64 f64 text, "run" (six text
    // columns name, name_KR ... name_CHNSIM), "padN" (N reserved bytes), or a number (a raw type code).
    explicit TableWriter(const std::string& columns);

    TableWriter& Add(const std::string& name, int32_t type);
    TableWriter& AddRun(const std::string& name);
    TableWriter& AddPad(const std::string& name, int bytes);

    // Values by column name; unnamed columns are 0 or empty. A Texts value fills a run from its first column.
    TableWriter& Row(std::initializer_list<std::pair<std::string, Value>> cells);
    TableWriter& Row(const std::vector<std::pair<std::string, Value>>& cells);
    // Values in column order; a Texts value fills six columns.
    TableWriter& RowValues(const std::vector<Value>& values);

    const std::vector<Column>& Columns() const { return m_Columns; }
    int ColumnIndex(const std::string& name) const;  // -1 when absent
    // Running byte position of a column in the row.
    int Offset(const std::string& name) const;
    int RowWidth() const;
    size_t RowCount() const { return m_Rows.size(); }

    std::vector<uint8_t> Plain() const;
    std::vector<uint8_t> Scrambled() const;
    bool Write(const std::string& path, bool scrambled = true) const;

private:
    std::vector<Column> m_Columns;
    std::vector<std::vector<Value>> m_Rows;
};

// The columns of a game table file by its name ("tb_Char.tbl" ... "tb_ArenaReward.tbl"), matching its record.
TableWriter Schema(const std::string& fileName);
// The twenty-one table file names, in load order.
const std::vector<std::string>& TableFileNames();

// The format's own steps, for tests that build odd files by hand.
void ScrambleText(std::string& text);
std::vector<uint8_t> ScrambleBody(const std::vector<uint8_t>& plain);

}  // namespace tblw
