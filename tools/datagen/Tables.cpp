#include <map>
#include <set>

#include "tools/datagen/Datagen.h"
#include "tools/lib/TableWriter.h"

namespace datagen {

namespace {

const char* const kLanguageSuffixes[] = {"_KR", "_JP", "_CHNTRD", "_CHNSIM"};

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
    for (const char* suffix : {"", "_KR", "_EN", "_JP", "_CHNTRD", "_CHNSIM"}) {
        std::string s = suffix;
        if (column.size() <= s.size() || column.compare(column.size() - s.size(), s.size(), s) != 0) continue;
        std::string base = column.substr(0, column.size() - s.size());
        if (w.ColumnIndex(base + "_EN") >= 0 && w.ColumnIndex(base + "_CHNSIM") >= 0) return base;
    }
    return "";
}

bool CompileTable(Context& ctx, const std::string& fileName) {
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    CsvFile csv;
    if (!ReadCsv(ctx.Data("tables/" + stem + ".csv"), csv, ctx.diag)) return false;
    tblw::TableWriter w = tblw::Schema(fileName);
    const size_t before = ctx.diag.Errors().size();

    // A run is written in the source as its English text (the run's own name) plus any other language;
    // an empty language repeats the English text, so every language is present in the file.
    for (const std::string& h : csv.header) {
        int c = w.ColumnIndex(h);
        bool reserved = h.rfind("reserved", 0) == 0;
        bool english = c >= 0 && RunOf(w, h) == h;
        bool language = false;
        for (const char* s : kLanguageSuffixes) language = language || (c >= 0 && h == RunOf(w, h) + s);
        if (c < 0 || reserved || (!RunOf(w, h).empty() && !english && !language))
            ctx.diag.Error(csv.path, csv.headerLine, "no column \"" + h + "\" in " + fileName);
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
            if (c < 0) continue;
            int32_t type = w.Columns()[static_cast<size_t>(c)].type;
            std::string run = RunOf(w, name);
            if (!run.empty() && run == name) {
                for (const char* s : {"", "_EN"}) cells.emplace_back(run + s, text);
                for (const char* s : kLanguageSuffixes) {
                    int lc = csv.Column(run + s);
                    const std::string& own = lc >= 0 && lc < static_cast<int>(row.cells.size())
                                                 ? row.cells[static_cast<size_t>(lc)]
                                                 : text;
                    cells.emplace_back(run + s, own.empty() ? text : own);
                }
                continue;
            }
            if (!run.empty()) continue;  // a language of a run, taken with its English text
            if (IsText(type)) {
                cells.emplace_back(name, text);
                continue;
            }
            if (text.empty()) continue;
            if (type == tblw::kF32 || type == tblw::kF64) {
                double d = 0;
                if (!ParseDouble(text, d))
                    ctx.diag.Error(csv.path, row.line, name + ": \"" + text + "\" is not a number");
                cells.emplace_back(name, d);
                continue;
            }
            long long v = 0;
            if (!ParseInt(text, v) || !Fits(type, v)) {
                ctx.diag.Error(csv.path, row.line,
                               name + ": \"" + text + "\" is not a whole number that fits");
                continue;
            }
            if (i == 0 && uniqueKeys && !keys.insert(v).second)
                ctx.diag.Error(csv.path, row.line, name + " " + text + " appears twice");
            cells.emplace_back(name, v);
        }
        if (row.cells.empty() || row.cells[0].empty())
            ctx.diag.Error(csv.path, row.line, "the row has no key");
        w.Row(cells);
    }
    if (ctx.diag.Errors().size() != before) return false;
    return ctx.Output(fileName, w.Scrambled());
}

}  // namespace

bool CompileTables(Context& ctx) {
    bool ok = true;
    for (const std::string& name : tblw::TableFileNames()) ok = CompileTable(ctx, name) && ok;
    return ok;
}

}  // namespace datagen
