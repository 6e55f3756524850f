/*
 * Turns the CSV source of a game table into the table file its schema describes. CompileTables
 * hands the file names one by one to CompileTable, which reads the CSV, holds its header against
 * the schema, converts the cells by column type and gives the rows to a TableWriter. The string
 * table then goes through CheckStringFormats, which compares its conversions with the list in
 * StringFormats. Faults are gathered in the shared ctx.diag instead of ending the work at the
 * first one, and a table that added an error is not written.
 */
#include <cstring>
#include <map>
#include <set>

#include "tools/datagen/Datagen.h"
#include "tools/datagen/StringFormats.h"
#include "tools/lib/TableWriter.h"

namespace datagen {

namespace {

// Tells whether a whole number can be stored in a column's type without being cut: 200 fits kU8
// but not kI8, and -1 fits neither unsigned type. A type without a case here accepts whatever
// ParseInt produced.
bool Fits(int32_t type, long long v) {
    switch (type) {
        case tblw::kI8:
            return v >= -128 && v <= 127;
        case tblw::kU8:
            return v >= 0 && v <= 255;
        case tblw::kI16:
            return v >= -32768 && v <= 32767;
        case tblw::kU16:
            return v >= 0 && v <= 65535;
        case tblw::kI32:
            return v >= INT32_MIN && v <= INT32_MAX;
        case tblw::kU32:
            return v >= 0 && v <= UINT32_MAX;
        default:
            return true;
    }
}

bool IsText(int32_t type) {
    return type == tblw::kText || type == tblw::kText2;
}

// The run a column of the schema belongs to: "szName_JP" -> "szName"; "" for a column outside a run.
std::string RunOf(const tblw::TableWriter& w, const std::string& column) {
    // The empty suffix comes first, so "szName" is found to be its own run. For "szName_JP" that
    // first try looks for "szName_JP_EN", finds no such column, and the loop goes on to "_JP",
    // which leaves "szName".
    for (const char* suffix : {"", "_KR", "_EN", "_JP", "_CHNTRD", "_CHNSIM"}) {
        std::string s = suffix;
        // The size test comes before the subtraction, which would wrap for a column shorter than
        // the suffix. It also refuses a column that is nothing but the suffix, so a run's name is
        // never empty and "" can mean no run.
        if (column.size() <= s.size() || column.compare(column.size() - s.size(), s.size(), s) != 0) continue;
        std::string base = column.substr(0, column.size() - s.size());
        // A suffix alone proves nothing: the schema must hold both the _EN and the _CHNSIM column
        // of the same base.
        if (w.ColumnIndex(base + "_EN") >= 0 && w.ColumnIndex(base + "_CHNSIM") >= 0) return base;
    }
    return "";
}

// Closing punctuation that a Japanese or Chinese line may not begin with.
const char* const kNoLineStart[] = {"。", "、", "，", "．", "！", "？", "：", "；", "」",
                                    "』", "）", "】", "〕", "〉", "》", "］", "｝", "・",
                                    ",",  ".",  "!",  "?",  ":",  ";",  ")"};

// Korean is left out, so the rule about closing punctuation is not applied to _KR texts.
bool CjkLanguage(const std::string& suffix) {
    return suffix == "_JP" || suffix == "_CHNTRD" || suffix == "_CHNSIM";
}

// The first line of the text that begins with closing punctuation; -1 when none does.
int LineBeginningWithClosing(const std::string& text) {
    // Lines are counted from 0: for "ab\n。" the first line does not match, the break is found at
    // 2, and the compare at 3 returns 1. A text ending in a line break leaves start at its size,
    // which compare allows and which matches nothing.
    size_t start = 0;
    for (int line = 0;; ++line) {
        for (const char* p : kNoLineStart)
            if (text.compare(start, std::strlen(p), p) == 0) return line;
        start = text.find('\n', start);
        if (start == std::string::npos) return -1;
        ++start;
    }
}

// Every text the game fills as a format carries, in every language, the conversions its callers pass, and
// every other text carries none, so that no player reads a "%d".
void CheckStringFormats(Context& ctx, const CsvFile& csv) {
    // Keyed by id for the lookup per row; if the list named an id twice, its later entry would
    // count.
    std::map<long long, const StringFormat*> formats;
    for (const StringFormat& f : StringFormats()) formats[f.id] = &f;
    std::set<long long> seen;
    for (const CsvRow& row : csv.rows) {
        long long id = 0;
        // Rows without a numeric key cannot be matched to a format; CompileTable reports an empty
        // key itself.
        if (row.cells.empty() || !ParseInt(row.cells[0], id)) continue;
        seen.insert(id);
        auto it = formats.find(id);
        // _EN is not looked up because CompileTable fills it from the plain szString text, so the
        // empty suffix covers both.
        for (const char* suffix : {"", "_KR", "_JP", "_CHNTRD", "_CHNSIM"}) {
            const std::string column = std::string("szString") + suffix;
            const std::string& text = csv.Cell(row, column);
            if (text.empty() && !*suffix)
                ctx.diag.Error(csv.path, row.line, "string " + row.cells[0] + " has no English text");
            if (text.empty()) continue;
            const std::string kinds = ConversionKinds(text);
            std::string expected;
            // The Korean pattern replaces the common one only where it is set: string 1113 expects
            // "sd" in general but "dd" in _KR. An id outside the list keeps the empty pattern,
            // which a text without conversions equals.
            if (it != formats.end())
                expected = std::string(suffix) == "_KR" && it->second->korean ? it->second->korean
                                                                              : it->second->args;
            // Order counts as well as number: "%d %s" yields "ds" and does not pass for "sd".
            if (kinds == expected) continue;
            if (it == formats.end())
                ctx.diag.Error(csv.path, row.line,
                               column + " of " + row.cells[0] + " carries conversions (\"" + kinds +
                                   "\") but no caller fills it");
            else
                ctx.diag.Error(csv.path, row.line,
                               column + " of " + row.cells[0] + " has the conversions \"" + kinds +
                                   "\" where its callers pass \"" + expected + "\"");
        }
    }
    // The opposite direction: a listed id that no row carried. There is no row to point at, so the
    // error names the header line.
    for (const auto& [id, f] : formats)
        if (!seen.count(id))
            ctx.diag.Error(csv.path, csv.headerLine,
                           "string " + std::to_string(id) + " is filled as a format but is not in the table");
}

// Compiles one table and returns false when it cannot be read, has errors or cannot be output. The
// last four characters of the name are dropped as its extension, so "tb_String.tbl" is read from
// tables/tb_String.csv; a shorter name would break the subtraction.
bool CompileTable(Context& ctx, const std::string& fileName) {
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    CsvFile csv;
    if (!ReadCsv(ctx.Data("tables/" + stem + ".csv"), csv, ctx.diag)) return false;
    tblw::TableWriter w = tblw::Schema(fileName);
    // ctx.diag also holds the errors of tables compiled earlier, so this table is judged by the
    // growth of the list and not by its being empty.
    const size_t before = ctx.diag.Errors().size();

    // A run is written in the source as its English text (the run's own name) plus any other language;
    // an empty language repeats the English text, so every language is present in the file.
    for (const std::string& h : csv.header) {
        int c = w.ColumnIndex(h);
        bool reserved = h.rfind("reserved", 0) == 0;
        // RunOf gives "" for a column outside a run, which equals no named header, so such a
        // column is neither english nor language and passes the check below on its empty run.
        bool english = c >= 0 && RunOf(w, h) == h;
        bool language = false;
        for (const char* s : kLanguageSuffixes) language = language || (c >= 0 && h == RunOf(w, h) + s);
        if (c < 0 || reserved || (!RunOf(w, h).empty() && !english && !language))
            ctx.diag.Error(csv.path, csv.headerLine, "no column \"" + h + "\" in " + fileName);
    }
    // A run written in more than English is written in every language; the display strings always are.
    for (const tblw::Column& col : w.Columns()) {
        // Going on only with the column that bears the run's own name checks a run once instead of
        // once per language.
        if (RunOf(w, col.name) != col.name) continue;
        bool any = fileName == "tb_String.tbl";
        for (const char* s : kLanguageSuffixes) any = any || csv.Column(col.name + s) >= 0;
        for (const char* s : kLanguageSuffixes)
            if (any && csv.Column(col.name + s) < 0)
                ctx.diag.Error(
                    csv.path, csv.headerLine,
                    "no column \"" + col.name + s + "\": every text has its words in each language");
    }
    if (w.ColumnIndex(csv.header[0]) != 0)
        ctx.diag.Error(csv.path, csv.headerLine,
                       "the first column must be the key \"" + w.Columns()[0].name + "\"");

    // Guild skills are keyed by skill and level together; every other table by its first column alone.
    const bool uniqueKeys = fileName != "tb_Guildskill.tbl";
    std::set<long long> keys;
    for (const CsvRow& row : csv.rows) {
        std::vector<std::pair<std::string, tblw::Value>> cells;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const std::string& name = csv.header[i];
            const std::string& text = row.cells[i];
            int c = w.ColumnIndex(name);
            // An unknown column was already reported from the header; skipping it lets the
            // remaining cells of the row be checked in the same pass.
            if (c < 0) continue;
            int32_t type = w.Columns()[static_cast<size_t>(c)].type;
            std::string run = RunOf(w, name);
            if (!run.empty() && run == name) {
                for (const char* s : {"", "_EN"}) cells.emplace_back(run + s, text);
                for (const char* s : kLanguageSuffixes) {
                    int lc = csv.Column(run + s);
                    // Without a column for this language the English text stands in, and it is
                    // then held to the line rule below as well.
                    const std::string& own = lc >= 0 ? csv.Cell(row, run + s) : text;
                    if (lc >= 0 && own.empty())
                        ctx.diag.Error(csv.path, row.line,
                                       run + s + " is empty: every text has its words in each language");
                    if (CjkLanguage(s) && LineBeginningWithClosing(own) >= 0)
                        ctx.diag.Error(csv.path, row.line,
                                       run + s + ": line " +
                                           std::to_string(LineBeginningWithClosing(own) + 1) +
                                           " begins with closing punctuation");
                    cells.emplace_back(run + s, own.empty() ? text : own);
                }
                continue;
            }
            if (!run.empty()) continue;  // a language of a run, taken with its English text
            if (IsText(type)) {
                cells.emplace_back(name, text);
                continue;
            }
            // An empty number cell passes no value to the row, unlike an empty text cell, which is
            // passed on as it is.
            if (text.empty()) continue;
            if (type == tblw::kF32 || type == tblw::kF64) {
                double d = 0;
                if (!ParseDouble(text, d))
                    ctx.diag.Error(csv.path, row.line, name + ": \"" + text + "\" is not a number");
                cells.emplace_back(name, d);
                continue;
            }
            long long v = 0;
            // ParseInt is asked first, so Fits sees only a number that was really read.
            if (!ParseInt(text, v) || !Fits(type, v)) {
                ctx.diag.Error(csv.path, row.line,
                               name + ": \"" + text + "\" is not a whole number that fits");
                continue;
            }
            // The tests before insert matter: they keep other columns, and the whole guild skill
            // table, out of the key set. insert reports false for a key already there, so a second
            // row with key 5 is an error.
            if (i == 0 && uniqueKeys && !keys.insert(v).second)
                ctx.diag.Error(csv.path, row.line, name + " " + text + " appears twice");
            cells.emplace_back(name, v);
        }
        if (row.cells.empty() || row.cells[0].empty())
            ctx.diag.Error(csv.path, row.line, "the row has no key");
        w.Row(cells);
    }
    if (fileName == "tb_String.tbl") CheckStringFormats(ctx, csv);
    // Rows were handed to the writer even after an error, so this return is what keeps a faulty
    // table from being output.
    if (ctx.diag.Errors().size() != before) return false;
    return ctx.Output(fileName, w.Scrambled());
}

}  // namespace

bool CompileTables(Context& ctx) {
    bool ok = true;
    // CompileTable stands before ok in the condition: the other way round, one failed table would
    // stop the rest from being compiled and their errors from being shown.
    for (const std::string& name : tblw::TableFileNames()) ok = CompileTable(ctx, name) && ok;
    return ok;
}

}  // namespace datagen
