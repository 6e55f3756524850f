// Broken sources fail the compile with the file and line of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "anim/NSpriteTexture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "support/TestDirs.h"
#include "tools/datagen/Datagen.h"
#include "ui/NUiGame.h"
#include "ui/NUiText.h"

namespace fs = std::filesystem;

namespace {

class SourceErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = testsupport::FreshTestDir("qb_datagen_");
        ctx.dataDir = m_Dir + "data";
        ctx.resDir = m_Dir + "Res";
        ctx.cdnDir = m_Dir + "Cdn";
    }
    // Screens loaded here are autoreleased; no frame runs to drain them.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(ctx.Data(rel)).parent_path());
        std::ofstream(ctx.Data(rel)) << text;
    }
    // True when some message starts with the source's path and the line.
    bool Reported(const std::string& rel, int line, const std::string& words) const {
        std::string head = ctx.Data(rel) + ":" + std::to_string(line) + ": ";
        for (const std::string& e : ctx.diag.Errors())
            if (e.rfind(head, 0) == 0 && e.find(words) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const std::string& e : ctx.diag.Errors()) s += e + "\n";
        return s;
    }

    std::string m_Dir;
    datagen::Context ctx;
};

TEST_F(SourceErrorsTest, TableCellsAreCheckedByType) {
    Put("tables/tb_Level.csv", "# comment\nnLevel,nExp\n1,100\n2,abc\n70000,5\n1,200\n");
    Put("tables/tb_String.csv", "nID,szString,szColour\n1,\"a, quoted\"\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"tables"}));
    EXPECT_TRUE(Reported("tables/tb_Level.csv", 4, "nExp: \"abc\"")) << All();
    EXPECT_TRUE(Reported("tables/tb_Level.csv", 5, "nLevel: \"70000\"")) << All();
    EXPECT_TRUE(Reported("tables/tb_Level.csv", 6, "appears twice")) << All();
    EXPECT_TRUE(Reported("tables/tb_String.csv", 1, "no column \"szColour\"")) << All();
    EXPECT_TRUE(Reported("tables/tb_Mob.csv", 0, "cannot be read")) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/tb_Level.tbl"));
}

// The words a player reads: every language has its own text, a format carries what its callers pass and
// nothing else does, and no Japanese or Chinese line begins with closing punctuation.
TEST_F(SourceErrorsTest, StringTextsAreCheckedInEveryLanguage) {
    Put("tables/tb_String.csv",
        "nID,szString,szString_KR,szString_JP,szString_CHNTRD,szString_CHNSIM\n"
        "22,Confirm,확인,確認,確認,确认\n"                           // line 2: good
        "1706,Sell %d monsters for %d gold?,%d %s,%d%s,%d%s,%d%s\n"  // 3: English "dd"
        "1113,%s for world %d,%s %d,%s%d,%s%d,%s%d\n"                // 4: Korean wants "dd"
        "1707,Rare: %s,희귀,レア,稀有,稀有\n"                        // 5: no caller fills it
        "1102,Price,,価格,價格,价格\n"                               // 6: empty Korean
        "1103,Success,성공,成功,成功\n"                              // 7: missing Chinese cell
        "1104,Bonus,보너스,ボーナス,\"加成\n。\",加成\n"             // 8-9: line 2 begins "。"
        "1105,Done,완료,、完了,完成,完成\n");                        // 10: begins "、"
    Put("tables/tb_Char.csv", "nID,szName,szName_KR\n1,Fire Pup,파이어 펍\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"tables"}));
    const std::string s = "tables/tb_String.csv";
    EXPECT_FALSE(Reported(s, 2, "")) << All();
    EXPECT_TRUE(Reported(s, 3, "szString of 1706 has the conversions \"dd\" where its callers pass \"ds\""))
        << All();
    EXPECT_FALSE(Reported(s, 3, "szString_KR")) << All();
    EXPECT_TRUE(
        Reported(s, 4, "szString_KR of 1113 has the conversions \"sd\" where its callers pass \"dd\""))
        << All();
    EXPECT_FALSE(Reported(s, 4, "szString of")) << All();
    EXPECT_TRUE(Reported(s, 5, "szString of 1707 carries conversions")) << All();
    EXPECT_TRUE(Reported(s, 6, "szString_KR is empty")) << All();
    EXPECT_TRUE(Reported(s, 7, "szString_CHNSIM is empty")) << All();
    EXPECT_TRUE(Reported(s, 8, "szString_CHNTRD: line 2 begins with closing punctuation")) << All();
    EXPECT_TRUE(Reported(s, 10, "szString_JP: line 1 begins with closing punctuation")) << All();
    EXPECT_TRUE(Reported(s, 1, "string 1143 is filled as a format but is not in the table")) << All();
    // A table that carries one language of a run carries them all.
    EXPECT_TRUE(Reported("tables/tb_Char.csv", 1, "no column \"szName_JP\"")) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/tb_String.tbl"));
}

TEST_F(SourceErrorsTest, JsonSourcesReportTheLineOfTheFault) {
    Put("tables/tb_Mob.csv", "nID,szName\n1001,Mob\n");
    Put("stages/good.json", "{\"rounds\": [[{\"mob\": 1001, \"x\": 100, \"y\": 500}]]}\n");
    Put("stages/syntax.json", "{\n  \"rounds\": [\n    [{\"mob\": 1001 \"x\": 1}]\n  ]\n}\n");
    Put("stages/unknown.json",
        "{\n  \"rounds\": [\n    [\n      {\"mob\": 7, \"x\": 100, \"y\": 500}\n    ]\n  ]\n}\n");
    Put("anims/badkind.json",
        "{\n  \"sheets\": [\"a.nspr\"],\n  \"motions\": [{\"layers\": [],\n    \"events\": [\n"
        "      {\"frame\": 3, \"kind\": \"explode\"}\n    ]}]\n}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"stages", "anims"}));
    EXPECT_TRUE(Reported("stages/syntax.json", 3, "")) << All();
    EXPECT_TRUE(Reported("stages/unknown.json", 4, "monster 7 is not in tb_Mob")) << All();
    EXPECT_TRUE(Reported("anims/badkind.json", 5, "unknown event kind \"explode\"")) << All();
    // The good source still compiles; the broken ones leave nothing behind.
    EXPECT_TRUE(fs::exists(ctx.resDir + "/good.stage"));
    EXPECT_FALSE(fs::exists(ctx.resDir + "/unknown.stage"));
}

TEST_F(SourceErrorsTest, LayoutsNameKnownWidgetTypesAndSheets) {
    Put("sheets/ui_box.json", "{\"sprites\": [{\"w\": 10, \"h\": 10, \"label\": \"OK\"}]}\n");
    Put("layouts/good.json",
        "{\"widgets\": [{\"type\": \"button\", \"tag\": 3, \"sheet\": \"ui_box.nspr\", \"w\": 10, "
        "\"h\": 10}]}\n");
    Put("layouts/bad.json",
        "{\n  \"widgets\": [\n    {\"type\": \"slider\", \"tag\": 1},\n"
        "    {\"type\": \"pane\", \"sheet\": \"nowhere.nspr\"}\n  ]\n}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"layouts"}));
    EXPECT_TRUE(Reported("layouts/bad.json", 3, "unknown widget type \"slider\"")) << All();
    EXPECT_TRUE(Reported("layouts/bad.json", 4, "no sheet \"nowhere.nspr\"")) << All();
    EXPECT_TRUE(fs::exists(ctx.resDir + "/good.ngui"));
    EXPECT_FALSE(fs::exists(ctx.resDir + "/bad.ngui"));
}

// Every frame a layout names is in its sheet, and a piece layout gets a frame for each piece it draws
// (layout 1 draws pieces 0, 3 and 6).
TEST_F(SourceErrorsTest, LayoutFramesAndPiecesAreInTheirSheets) {
    Put("sheets/ui_three.json",
        "{\"sprites\": [{\"w\": 4, \"h\": 4}, {\"w\": 4, \"h\": 4, \"repeat\": 2}]}\n");
    Put("layouts/good.json",
        "{\"widgets\": [{\"type\": \"resize\", \"tag\": 4, \"w\": 10, \"h\": 30, \"resizePane\": "
        "{\"sheet\": \"ui_three.nspr\", \"layout\": 1, \"frames\": [0, 1, 2]}},\n"
        "  {\"type\": \"pane\", \"tag\": 5, \"sheet\": \"ui_three.nspr\", \"frame\": 2}]}\n");
    Put("layouts/bad.json",
        "{\n  \"widgets\": [\n    {\"type\": \"pane\", \"sheet\": \"ui_three.nspr\", \"frame\": 3},\n"
        "    {\"type\": \"resize\", \"resizePane\": {\"sheet\": \"ui_three.nspr\", \"layout\": 0, "
        "\"frames\": [0, 1, 80]}},\n"
        "    {\"type\": \"resize\", \"resizePane\": {\"sheet\": \"ui_three.nspr\", \"layout\": 2, "
        "\"frames\": [0, 1, 2]}}\n  ]\n}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"layouts"}));
    EXPECT_TRUE(Reported("layouts/bad.json", 3, "frame 3 is not in \"ui_three.nspr\" (3 frames)")) << All();
    EXPECT_TRUE(Reported("layouts/bad.json", 4, "frame 80 is not in")) << All();
    EXPECT_TRUE(Reported("layouts/bad.json", 5, "piece layout 2 takes 9 frames")) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/bad.ngui"));
    EXPECT_TRUE(fs::exists(ctx.resDir + "/good.ngui"));
}

TEST_F(SourceErrorsTest, ParticlesNameSheetsSpritesAndSystemsThatExist) {
    Put("sheets/fx.json", "{\"sprites\": [{\"w\": 8, \"h\": 8}, {\"w\": 8, \"h\": 8}]}\n");
    Put("sheets/other.json", "{\"sprites\": [{\"w\": 8, \"h\": 8}]}\n");
    Put("particles/good.json", "{\"sheet\": \"fx.nspr\", \"sprite\": 1, \"startColour\": \"#ff000080\"}\n");
    Put("particles/elsewhere.json", "{\"sheet\": \"other\"}\n");
    Put("particles/bad.json",
        "{\n  \"sheet\": \"fx.nspr\",\n  \"sprite\": 2,\n  \"mode\": \"spiral\",\n"
        "  \"endColour\": [1, 2, 300, 4],\n  \"total\": 0\n}\n");
    Put("particles/nosheet.json", "{\n  \"sheet\": \"nowhere.nspr\"\n}\n");
    Put("particles/unknown.json", "{\n  \"kind\": \"spark\"\n}\n");
    Put("particles/group.json",
        "{\"kind\": \"sgpar\", \"entries\": [{\"spar\": \"good.spar\", \"at\": [4, 5]}]}\n");
    Put("particles/badgroup.json",
        "{\"kind\": \"sgpar\", \"entries\": [\n  {\"spar\": \"good\"},\n  {\"spar\": \"missing\"},\n"
        "  {\"spar\": \"group\"},\n  {\"spar\": \"elsewhere\"}\n]}\n");
    Put("particles/empty.json", "{\"kind\": \"sgpar\",\n \"entries\": []}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"particles"}));
    EXPECT_TRUE(Reported("particles/bad.json", 3, "sprite 2 is not in fx.nspr")) << All();
    EXPECT_TRUE(Reported("particles/bad.json", 4, "mode is")) << All();
    EXPECT_TRUE(Reported("particles/bad.json", 5, "endColour")) << All();
    EXPECT_TRUE(Reported("particles/bad.json", 6, "total")) << All();
    EXPECT_TRUE(Reported("particles/nosheet.json", 2, "no sheet \"nowhere.nspr\"")) << All();
    EXPECT_TRUE(Reported("particles/unknown.json", 2, "kind is")) << All();
    EXPECT_TRUE(Reported("particles/badgroup.json", 3, "no particle source \"missing.json\"")) << All();
    EXPECT_TRUE(Reported("particles/badgroup.json", 4, "is a group")) << All();
    // One batch draws a group, so its systems share a sheet.
    EXPECT_TRUE(Reported("particles/badgroup.json", 5, "uses other.nspr")) << All();
    EXPECT_TRUE(Reported("particles/empty.json", 2, "1 to 255")) << All();
    for (const char* f : {"good.spar", "elsewhere.spar", "group.sgpar"})
        EXPECT_TRUE(fs::exists(ctx.resDir + "/" + f)) << f;
    for (const char* f : {"bad.spar", "nosheet.spar", "unknown.spar", "badgroup.sgpar", "empty.sgpar"})
        EXPECT_FALSE(fs::exists(ctx.resDir + "/" + f)) << f;
}

// A sheet whose sprites draw words is made once per language with the same frames; words without a
// language's own, and a language's picture whose frames are not the plain sheet's, stop the compile.
TEST_F(SourceErrorsTest, WordsSheetsHaveTheirFramesInEveryLanguage) {
    const std::string words =
        "\"label_KR\": \"내 턴\", \"label_JP\": \"あなたのターン\", \"label_CHNTRD\": "
        "\"你的回合\", \"label_CHNSIM\": \"你的回合\"";
    Put("sheets/turn.json",
        "{\"sprites\": [{\"w\": 40, \"h\": 8, \"label\": \"{n}\", \"repeat\": 2},\n"
        " {\"w\": 200, \"h\": 40, \"label\": \"YOUR TURN\", " +
            words + "}]}\n");
    Put("sheets/title.json",
        "{\"sprites\": [{\"w\": 200, \"h\": 40, \"label\": \"QUIRBOS\", \"sameInEveryLanguage\": true}]}\n");
    Put("sheets/lacking.json",
        "{\"sprites\": [\n {\"w\": 40, \"h\": 40, \"label\": \"SH\", "
        "\"label_KR\": \"방패\", \"label_JP\": \"盾\", \"label_CHNTRD\": \"護盾\"}]}\n");
    Put("sheets/signs.json",
        "{\"sprites\": [\n {\"w\": 40, \"h\": 40, \"label\": \"★\", \"label_KR\": \"별\"},\n"
        " {\"w\": 40, \"h\": 40, \"label\": \"GO\", \"label_kr\": \"시작\"}]}\n");
    Put("sheets/plate.json", "{\"sprites\": [{\"w\": 40, \"h\": 20}]}\n");
    Put("sheets/plate_JP.json", "{\"sprites\": [{\"w\": 40, \"h\": 24}]}\n");  // drawn by hand, a wrong size
    Put("sheets/turn_KR.json", "{\"sprites\": [{\"w\": 40, \"h\": 8}]}\n");    // made from turn.json already
    Put("sheets/species.json",
        "{\"elements\": [\"#ff0000\", \"#00ff00\", \"#0000ff\", \"#ffff00\", "
        "\"#ff00ff\"], \"S\": {\"size\": 16}, \"M\": {\"size\": 16}, \"I\": {\"size\": 60}}\n");
    Put("tables/tb_Char.csv",
        "nID,szName,szName_KR,szName_JP,szName_CHNTRD,szName_CHNSIM,nResID\n"
        "1,Fire Pup,파이어 펍,ファイアパプ,火焰小狗,火焰小狗,1\n"
        "2,Aqua Pup,,アクアパプ,水滴小狗,水滴小狗,2\n");
    Put("tables/tb_Mob.csv", "nID,szName,nResID\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"sheets"}));

    EXPECT_TRUE(Reported("sheets/lacking.json", 2, "the words \"SH\" have no label_CHNSIM")) << All();
    EXPECT_TRUE(Reported("sheets/signs.json", 2, "label_KR is only for a label holding words")) << All();
    EXPECT_TRUE(Reported("sheets/signs.json", 3, "unknown member \"label_kr\"")) << All();
    EXPECT_TRUE(Reported("sheets/signs.json", 3, "the words \"GO\" have no label_KR")) << All();
    EXPECT_TRUE(Reported("sheets/plate_JP.json", 1, "its frames differ")) << All();
    EXPECT_TRUE(Reported("sheets/turn_KR.json", 1, "\"turn_KR\" is made twice")) << All();
    EXPECT_TRUE(Reported("tables/tb_Char.csv", 3, "the portrait of \"Aqua Pup\" has no szName_KR")) << All();
    for (const char* f : {"lacking.nspr", "signs.nspr", "title_KR.nspr", "plate_KR.nspr"})
        EXPECT_FALSE(fs::exists(ctx.resDir + "/" + f)) << f;

    // Every language's picture of the good sheets: the plain frames on an image of its own.
    auto frames = [&](const std::string& stem) {
        std::ifstream in(ctx.resDir + "/" + stem + ".nspr", std::ios::binary);
        const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        engine::RefPtr<NSpriteTexture> sheet(new NSpriteTexture());
        sheet->release();
        std::string out;
        if (!sheet->ReadSams(data.data(), data.size())) return out;
        EXPECT_EQ(sheet->GetImageName(), stem + ".png");
        for (int i = 0; i < sheet->GetSpriteCount(); ++i) {
            const engine::Rect r = sheet->GetSpriteRect(i);
            out += std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," +
                   std::to_string(r.size.width) + "," + std::to_string(r.size.height) + ";";
        }
        return out;
    };
    auto picture = [&](const std::string& stem) {
        std::ifstream in(ctx.resDir + "/" + stem + ".png", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const char* stem : {"turn", "ch_0001_I"}) {
        const std::string plain = frames(stem);
        ASSERT_FALSE(plain.empty()) << stem << All();
        for (const char* suffix : {"_KR", "_JP", "_CHNTRD", "_CHNSIM"}) {
            const std::string variant = std::string(stem) + suffix;
            EXPECT_EQ(frames(variant), plain) << variant;
            EXPECT_NE(picture(variant), picture(stem)) << variant << " draws the plain words";
        }
    }
    EXPECT_TRUE(fs::exists(ctx.resDir + "/title.nspr"));
}

// A patch that ships a sheet whose pictures draw words ships every language's picture of it with it.
TEST_F(SourceErrorsTest, PatchesShipEveryLanguagesPictureOfASheet) {
    Put("sheets/turn.json",
        "{\"sprites\": [{\"w\": 200, \"h\": 40, \"label\": \"GO\", \"label_KR\": \"시작\", "
        "\"label_JP\": \"ゴー\", \"label_CHNTRD\": \"開始\", \"label_CHNSIM\": \"开始\"}]}\n");
    datagen::Compile(ctx, {"sheets"});  // no species here: the sheet sources still compile
    ASSERT_TRUE(fs::exists(ctx.resDir + "/turn_CHNSIM.png")) << All();
    std::string all = "\"turn.nspr\", \"turn.png\"";
    for (const char* suffix : {"_KR", "_JP", "_CHNTRD", "_CHNSIM"})
        all += std::string(", \"turn") + suffix + ".nspr\", \"turn" + suffix + ".png\"";
    Put("server/cdn.json",
        "{\"patches\": [\n"
        " {\"version\": 1, \"archives\": [[\"turn.nspr\", \"turn.png\"]]},\n"
        " {\"version\": 2, \"archives\": [[\"turn.nspr\"], [" +
            all.substr(13) + "]]}\n]}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"server"}));
    EXPECT_TRUE(Reported("server/cdn.json", 2, "ships \"turn.nspr\" without \"turn_KR.nspr\"")) << All();
    EXPECT_TRUE(Reported("server/cdn.json", 2, "ships \"turn.png\" without \"turn_CHNSIM.png\"")) << All();
    EXPECT_FALSE(Reported("server/cdn.json", 3, "")) << All();
}

TEST_F(SourceErrorsTest, AnUnchangedSourceIsNotWrittenAgain) {
    Put("tables/tb_Mob.csv", "nID,szName\n1001,Mob\n");
    Put("stages/a.json", "{\"rounds\": [[{\"mob\": 1001, \"x\": 100, \"y\": 500}]]}\n");
    ASSERT_TRUE(datagen::Compile(ctx, {"stages"})) << All();
    EXPECT_EQ(ctx.written, 1);
    auto before = fs::last_write_time(ctx.resDir + "/a.stage");
    ASSERT_TRUE(datagen::Compile(ctx, {"stages"}));
    EXPECT_EQ(ctx.written, 1);
    EXPECT_EQ(ctx.unchanged, 1);
    EXPECT_EQ(fs::last_write_time(ctx.resDir + "/a.stage"), before);
}

}  // namespace

// Every button shows what it does: a text, a frame with a label or an arrow, a picture the game fills in,
// or one of these laid over it. Each one that shows nothing is named, rows placed from blocks included.
TEST_F(SourceErrorsTest, EveryButtonShowsALabel) {
    Put("sheets/ui_box.json",
        "{\"sprites\": [{\"w\": 40, \"h\": 40}, {\"w\": 40, \"h\": 40, \"label\": \"OK\"}, "
        "{\"w\": 40, \"h\": 40, \"shape\": \"triangle\"}, {\"w\": 40, \"h\": 40, \"label\": \"{n}\"}]}\n");
    const std::string button = "{\"type\": \"button\", \"w\": 40, \"h\": 40, ";
    Put("layouts/screen.json",
        "{\"widgets\": [{\"tag\": 0, \"w\": 600, \"h\": 960, \"children\": [\n" +          //
            button + "\"tag\": 1, \"children\": [{\"type\": \"text\", \"tag\": 2}]},\n" +  // its text
            button + "\"tag\": 3, \"sheet\": \"ui_box.nspr\", \"frame\": 1},\n" +          // a label
            button + "\"tag\": 4, \"sheet\": \"ui_box.nspr\", \"frame\": 2},\n" +          // an arrow
            button + "\"tag\": 5, \"children\": [{\"tag\": 6}]},\n" +                      // a portrait
            button + "\"tag\": 7, \"x\": 100},\n" +                                        // beneath:
            "{\"type\": \"text\", \"tag\": 8, \"x\": 110, \"w\": 20, \"h\": 20},\n" +      // a text
            button + "\"tag\": 9, \"sheet\": \"ui_box.nspr\", \"frame\": 0, \"fill\": \"#ff0000\"},\n" +
            button + "\"tag\": 10, \"x\": 300},\n" + button +
            "\"tag\": 12, \"x\": 400, \"sheet\": \"ui_box.nspr\", \"frame\": 3},\n" +  // its number
            "{\"type\": \"button\", \"tag\": 11, \"w\": 600, \"h\": 960}\n" +          // a touch surface
            "]}]}\n");
    Put("layouts/rows/row.json",
        "{\"screen\": \"screen\", \"widgets\": [" + button + "\"tag\": 20, \"y\": 500}]}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"layouts"}));
    std::set<std::string> named;
    for (const std::string& e : ctx.diag.Errors())
        if (size_t at = e.find("button ");
            at != std::string::npos && e.find("shows no label") != std::string::npos)
            named.insert(e.substr(at + 7, e.find(' ', at + 7) - at - 7));
    EXPECT_EQ(named, (std::set<std::string>{"9", "10", "12", "20"})) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/screen.ngui"));
}

TEST_F(SourceErrorsTest, RowBlocksGoIntoTheirScreensUnderTheirParent) {
    Put("layouts/screen.json",
        "{\"widgets\": [{\"tag\": 0, \"w\": 600, \"h\": 960, \"children\": [{\"tag\": 4, \"w\": 10, \"h\": "
        "10}]}]}\n");
    Put("layouts/rows/list.json",
        "{\"screen\": \"screen\", \"parent\": 4, \"widgets\": [{\"type\": \"text\", \"tag\": 9}]}\n");
    Put("layouts/rows/alone.json", "{\"screen\": \"lonely\", \"widgets\": [{\"tag\": 3}]}\n");
    ASSERT_TRUE(datagen::Compile(ctx, {"layouts"})) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/list.ngui"));

    engine::FileUtils::getInstance().setSearchPaths({ctx.resDir + "/"});
    engine::RefPtr<NUiGame> screen(new NUiGame());
    ASSERT_TRUE(screen->Load("screen.ngui"));
    NUiPane* text = screen->GetFindTagUi(9);
    ASSERT_TRUE(dynamic_cast<NUiText*>(text));
    EXPECT_EQ(text->getParent(), screen->GetFindTagUi(4));
    // A screen with no source of its own is its blocks under a root of tag 0.
    engine::RefPtr<NUiGame> lonely(new NUiGame());
    ASSERT_TRUE(lonely->Load("lonely.ngui"));
    ASSERT_TRUE(lonely->GetFindTagUi(3));
    EXPECT_EQ(lonely->GetFindTagUi(3)->getParent(), lonely->GetFindTagUi(0));
    engine::FileUtils::getInstance().setSearchPaths({});
}

TEST_F(SourceErrorsTest, RowBlocksNeitherReuseTagsNorMissTheirParent) {
    Put("layouts/screen.json", "{\"widgets\": [{\"tag\": 0, \"children\": [{\"tag\": 4}]}]}\n");
    Put("layouts/rows/same.json", "{\"screen\": \"screen\", \"widgets\": [{\"tag\": 4}]}\n");
    Put("layouts/other.json", "{\"widgets\": [{\"tag\": 0}]}\n");
    Put("layouts/rows/lost.json", "{\"screen\": \"other\", \"parent\": 8, \"widgets\": [{\"tag\": 5}]}\n");
    Put("layouts/rows/nameless.json", "{\"widgets\": []}\n");
    EXPECT_FALSE(datagen::Compile(ctx, {"layouts"}));
    EXPECT_TRUE(Reported("layouts/rows/same.json", 1, "tag 4 is already used in screen")) << All();
    EXPECT_TRUE(Reported("layouts/rows/lost.json", 1, "no widget of tag 8 in other")) << All();
    EXPECT_TRUE(Reported("layouts/rows/nameless.json", 1, "names the \"screen\"")) << All();
    EXPECT_FALSE(fs::exists(ctx.resDir + "/screen.ngui"));
    EXPECT_FALSE(fs::exists(ctx.resDir + "/other.ngui"));
}
