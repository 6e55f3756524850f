/*
 * Compiles each stage JSON file into a .stage file of monster waves. CompileStages first collects
 * the known monster ids from tb_Mob.csv, then passes that set to CompileStage for every source. A
 * stage is read to its end so that all its problems are reported together, and it is written only
 * if none were found.
 */
#include <set>

#include "tools/datagen/Datagen.h"
#include "tools/lib/StageWriter.h"

namespace datagen {

namespace {

std::set<long long> MonsterIds(Context& ctx) {
    std::set<long long> ids;
    CsvFile csv;
    // An unreadable table leaves the set empty, so every valid id in the stages is then reported
    // as unknown.
    if (!ReadCsv(ctx.Data("tables/tb_Mob.csv"), csv, ctx.diag)) return ids;
    for (const CsvRow& row : csv.rows) {
        long long id = 0;
        if (ParseInt(csv.Cell(row, "nID"), id)) ids.insert(id);
    }
    return ids;
}

// {"rounds": [[{"mob": id, "x": x, "y": y}, ...], ...]}: the waves of one stage in arena points.
bool CompileStage(Context& ctx, const std::string& path, const std::set<long long>& mobs) {
    JsonFile file;
    if (!ReadJson(path, file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    // Errors already recorded for other files must not fail this stage, so only the growth from
    // here counts.
    const size_t before = ctx.diag.Errors().size();
    std::vector<testsupport::StageRound> rounds;
    for (const NJson::Value& rv : r.Array(file.root, "rounds", true)) {
        if (!rv.isArray() || rv.empty()) {
            r.Error(rv, "a round is a non-empty list of monsters");
            continue;
        }
        testsupport::StageRound round;
        for (const NJson::Value& mv : rv) {
            testsupport::StageMob m;
            m.id = static_cast<int32_t>(r.Int(mv, "mob", 0, 1, INT32_MAX, true));
            // An id of 0 is the fallback for a read already reported, so it is not reported twice.
            if (m.id > 0 && !mobs.count(m.id))
                r.Error(mv, "monster " + std::to_string(m.id) + " is not in tb_Mob");
            m.x = static_cast<float>(r.Number(mv, "x", 0, true));
            m.y = static_cast<float>(r.Number(mv, "y", 0, true));
            // The arena is 600 x 960 points; a monster outside it would be dropped by the reader.
            if (m.x < 0 || m.x > 600 || m.y < 0 || m.y > 960)
                r.Error(mv, "a monster must stand inside 600 x 960");
            round.push_back(m);
        }
        rounds.push_back(std::move(round));
    }
    // Skipped after earlier errors, which may themselves be why no round was kept.
    if (rounds.empty() && ctx.diag.Errors().size() == before) r.Error(file.root, "a stage needs a round");
    if (ctx.diag.Errors().size() != before) return false;
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // Cuts the five characters of ".json", which the path must end with: stages/s01.json gives
    // s01.
    stem.resize(stem.size() - 5);
    return ctx.Output(stem + ".stage", testsupport::WriteStage(rounds));
}

}  // namespace

bool CompileStages(Context& ctx) {
    std::set<long long> mobs = MonsterIds(ctx);
    bool ok = true;
    // Calling CompileStage before testing ok keeps later stages compiling after a failure.
    for (const std::string& path : ctx.Sources("stages", ".json")) ok = CompileStage(ctx, path, mobs) && ok;
    return ok;
}

}  // namespace datagen
