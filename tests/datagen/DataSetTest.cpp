// Reads the compiled sample data set back through the game's own readers and checks that every id and file
// a table or animation names is there.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "anim/NAniLayer.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStageInfo.h"
#include "engine/base/FileUtils.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/widgets/ParticleSystem.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "support/PackedField.h"
#include "support/TestDirs.h"
#include "tools/datagen/StringFormats.h"
#include "ui/NUiGame.h"
#include "ui/NUiScrollView.h"

namespace fs = std::filesystem;

namespace {

std::string BuildDir() {
    const char* b = std::getenv("QB_BINARY_DIR");
    return b ? b : ".";
}
std::string ResDir() {
    return BuildDir() + "/Res/";
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string Fmt(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ResDir() + "tb_Char.tbl")) << "the data set is not built in " << ResDir();
        auto& fu = engine::FileUtils::getInstance();
        fu.setDataRoot(testsupport::FreshTestDir("qb_data_"));
        fu.setSearchPaths({ResDir()});
        NGameConfig::ResetInstance();
        NTblClearAll();
    }
    void TearDown() override {
        // What the readers made is autoreleased; no director drains the pool here.
        engine::AutoreleasePool::getInstance().clear();
        NTblClearAll();
        engine::FileUtils::getInstance().setSearchPaths({});
    }

    bool LoadAll(int language) {
        NTblClearAll();
        g_pNGameConfig->SetLanguage(language, true);
        for (const NTblFile& f : g_NTblFiles)
            if (!f.load(f.name)) {
                ADD_FAILURE() << f.name << " does not load in language " << language;
                return false;
            }
        return true;
    }

    bool InRes(const std::string& name) { return fs::exists(ResDir() + name); }

    // A sheet, read by the sheet reader, whose image decodes and holds every sprite; its sprite count or -1.
    int CheckSheet(const std::string& name) {
        std::vector<uint8_t> data = Bytes(ResDir() + name);
        NSpriteTexture* sheet = new NSpriteTexture();
        int count = -1;
        if (data.empty() || !sheet->ReadSams(data.data(), data.size())) {
            ADD_FAILURE() << name << " is missing or does not read";
        } else {
            engine::Image image;
            if (!image.initWithImageFile(ResDir() + sheet->GetImageName())) {
                ADD_FAILURE() << name << ": its image " << sheet->GetImageName() << " does not decode";
            } else {
                count = sheet->GetSpriteCount();
                for (int i = 0; i < count; ++i) {
                    engine::Rect r = sheet->GetSpriteRect(i);
                    EXPECT_LE(r.origin.x + r.size.width, image.getWidth()) << name << " sprite " << i;
                    EXPECT_LE(r.origin.y + r.size.height, image.getHeight()) << name << " sprite " << i;
                }
            }
        }
        sheet->release();
        return count;
    }
};

TEST_F(DataSetTest, EveryTableLoadsInEveryLanguageWithItsOwnTexts) {
    struct Case {
        int language;
        const char* confirm;
    };
    for (Case c : {Case{eLANGUAGE_TYPE_EN, "Confirm"}, Case{eLANGUAGE_TYPE_KR, "확인"},
                   Case{eLANGUAGE_TYPE_JP, "確認"}, Case{eLANGUAGE_TYPE_CHNTRD, "確認"},
                   Case{eLANGUAGE_TYPE_CHNSIM, "确认"}}) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(LoadAll(c.language));
        EXPECT_EQ(g_pNTblString->GetString(22), c.confirm);
        // Every language is present: no visible text is empty.
        for (int i = 0; i < g_pNTblString->GetCount(); ++i)
            EXPECT_STRNE(g_pNTblString->GetRecordOrder(i)->szString.c_str(), "");
        for (int i = 0; i < g_pNTblChar->GetCount(); ++i)
            EXPECT_STRNE(g_pNTblChar->GetRecordOrder(i)->szName.c_str(), "");
        for (int i = 0; i < g_pNTblActiveSkill->GetCount(); ++i)
            EXPECT_STRNE(g_pNTblActiveSkill->GetRecordOrder(i)->szDesc.c_str(), "");
    }
}

// Every text the game fills as a format takes, in every language, the values its callers pass.
TEST_F(DataSetTest, EveryFormatTextTakesItsCallersValuesInEveryLanguage) {
    for (int language : {eLANGUAGE_TYPE_EN, eLANGUAGE_TYPE_KR, eLANGUAGE_TYPE_JP, eLANGUAGE_TYPE_CHNTRD,
                         eLANGUAGE_TYPE_CHNSIM}) {
        ASSERT_TRUE(LoadAll(language));
        for (const datagen::StringFormat& f : datagen::StringFormats()) {
            const std::string kinds = language == eLANGUAGE_TYPE_KR && f.korean ? f.korean : f.args;
            std::vector<NFormat::Arg> args;
            for (char k : kinds)
                args.push_back(k == 'd'   ? NFormat::Arg{NFormat::Arg::Int, 7}
                               : k == 'f' ? NFormat::Arg{NFormat::Arg::Float, 0, 2.5}
                                          : NFormat::Arg{NFormat::Arg::Text, 0, 0, "Quirbo"});
            ASSERT_NE(g_pNTblString->GetRecord(f.id), nullptr) << "string " << f.id;
            const std::string format = g_pNTblString->GetString(f.id);
            std::string out;
            EXPECT_TRUE(NFormat::FormatArgs(out, format.c_str(), args.data(), args.size()))
                << "string " << f.id << " in language " << language << ": \"" << format << "\"";
            if (kinds.find('s') != std::string::npos) {
                EXPECT_NE(out.find("Quirbo"), std::string::npos) << out;
            }
            if (kinds.find('d') != std::string::npos) {
                EXPECT_NE(out.find('7'), std::string::npos) << out;
            }
        }
    }
}

// A tutorial step that tells the player which button to tap names it as its label reads, in every language:
// the lobby's adventure button (label 1069) and the ready screen's helper button (label 1072).
TEST_F(DataSetTest, TutorialStepsNameTheirButtonsAsTheyRead) {
    const std::pair<int, int> steps[] = {{1238, 1069}, {1241, 1072}};
    for (int language : {eLANGUAGE_TYPE_EN, eLANGUAGE_TYPE_KR, eLANGUAGE_TYPE_JP, eLANGUAGE_TYPE_CHNTRD,
                         eLANGUAGE_TYPE_CHNSIM}) {
        ASSERT_TRUE(LoadAll(language));
        for (auto [step, label] : steps) {
            const std::string text = g_pNTblString->GetString(step), name = g_pNTblString->GetString(label);
            EXPECT_NE(text.find(name), std::string::npos)
                << "string " << step << " in language " << language << " (\"" << text
                << "\") does not name \"" << name << "\"";
        }
    }
}

TEST_F(DataSetTest, TablesHoldAPlayableSession) {
    ASSERT_TRUE(LoadAll(eLANGUAGE_TYPE_EN));
    EXPECT_GE(g_pNTblChar->GetCount(), 30);
    std::set<int> elements;
    for (int i = 0; i < g_pNTblChar->GetCount(); ++i)
        elements.insert(g_pNTblChar->GetRecordOrder(i)->eAttribute);
    EXPECT_EQ(elements, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(g_pNTblNormalStage->GetMaxWorldCount(), 3);
    for (int w = 0; w < 3; ++w)
        EXPECT_GE(g_pNTblNormalStage->GetMaxStageCount(g_pNTblNormalStage->GetWorldRecord(w)->nID), 3);
    std::set<int> bosses;
    for (int i = 0; i < g_pNTblMob->GetCount(); ++i) bosses.insert(g_pNTblMob->GetRecordOrder(i)->eMobType);
    EXPECT_EQ(bosses, (std::set<int>{0, 1, 2}));
    EXPECT_GT(g_pNTblSpecialStage->GetCount(), 0);
    EXPECT_GT(g_pNTblGuildRaid->GetCount(), 0);
    EXPECT_GT(g_pNTblMission->GetDayCount(), 0);
    EXPECT_GT(g_pNTblMission->GetWeekCount(), 0);
    EXPECT_GT(g_pNTblMission->GetSumCount(), 0);
}

TEST_F(DataSetTest, SpeciesAndMonstersNameWhatExists) {
    ASSERT_TRUE(LoadAll(eLANGUAGE_TYPE_EN));
    auto pictures = [&](int res) {
        for (const char* f : {"ch_%04d_S.nspr", "ch_%04d_M.nspr", "ch_%04d_I.nspr"})
            EXPECT_GE(CheckSheet(Fmt(f, res)), 1);
    };
    for (int i = 0; i < g_pNTblChar->GetCount(); ++i) {
        const TblChar* c = g_pNTblChar->GetRecordOrder(i);
        SCOPED_TRACE("species " + std::to_string(c->nID));
        EXPECT_TRUE(c->nEvolutionID == 0 || g_pNTblChar->GetRecord(c->nEvolutionID));
        if (c->nEvolutionID) {
            EXPECT_NE(Val(c->nEvItemID_1), 0);
        }
        for (int id : {c->nEvItemID_1, c->nEvItemID_2, c->nEvItemID_3})
            EXPECT_TRUE(id == 0 || g_pNTblEvItem->GetRecord(id)) << id;
        EXPECT_NE(g_pNTblLeaderSkill->GetRecord(c->nLeaderSkillID), nullptr);
        const TblActiveSkill* active = g_pNTblActiveSkill->GetRecord(c->nActiveSkillID);
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->IsPlayerSkill());
        EXPECT_NE(g_pNTblFriendSkill->GetRecord(c->nFriendSkillID), nullptr);
        EXPECT_GE(Val(c->nMaxLevel), 1);
        EXPECT_NE(g_pNTblLevel->GetRecord(c->nMaxLevel), nullptr);
        if (c->nBreakShotSound) {
            EXPECT_TRUE(InRes(Fmt("breakshot%03d.ogg", c->nBreakShotSound)));
        }
        pictures(c->nResID);
    }
    for (int i = 0; i < g_pNTblMob->GetCount(); ++i) {
        const TblMob* m = g_pNTblMob->GetRecordOrder(i);
        SCOPED_TRACE("monster " + std::to_string(m->nID));
        if (m->nMobSkillID > 0) {
            ASSERT_NE(g_pNTblActiveSkill->GetRecord(m->nMobSkillID), nullptr);
            EXPECT_TRUE(g_pNTblActiveSkill->GetRecord(m->nMobSkillID)->IsMonsterSkill());
        }
        if (m->nFriendSkillID > 0) {
            EXPECT_NE(g_pNTblFriendSkill->GetRecord(m->nFriendSkillID), nullptr);
        }
        if (m->nCapsuleCharID) {
            EXPECT_NE(g_pNTblChar->GetRecord(m->nCapsuleCharID), nullptr);
        }
        // A material drops as an item of kind 12 to 22 (material id + 11): a smaller kind would drop as
        // coins or as a capsule without a monster.
        if (const int kind = m->nEvItemKind) {  // a copy: the row is packed
            EXPECT_GE(kind, 12);
            EXPECT_LE(kind, 22);
            EXPECT_NE(g_pNTblEvItem->GetRecord(kind - 11), nullptr);
        }
        if (m->nDeathSound) {
            EXPECT_TRUE(InRes(Fmt("death%03d.ogg", m->nDeathSound)));
        }
        pictures(m->nResID);
    }
    int icons = CheckSheet("item_evolution.nspr");
    for (int i = 0; i < g_pNTblEvItem->GetCount(); ++i)
        EXPECT_LT(g_pNTblEvItem->GetRecordOrder(i)->nResID, icons);
    for (int i = 0; i < g_pNTblMission->GetCount(); ++i) {
        std::string desc = g_pNTblString->GetString(g_pNTblMission->GetRecordOrder(i)->nDescStringID);
        EXPECT_NE(desc.find("%d"), std::string::npos) << "mission " << g_pNTblMission->GetRecordOrder(i)->nID;
    }
}

TEST_F(DataSetTest, EveryStageRowHasItsLayoutMonstersAndMap) {
    ASSERT_TRUE(LoadAll(eLANGUAGE_TYPE_EN));
    int layouts = 0;
    for (NTblStageBase* table : {static_cast<NTblStageBase*>(g_pNTblNormalStage),
                                 static_cast<NTblStageBase*>(g_pNTblSpecialStage)}) {
        for (int i = 0; i < table->GetCount(); ++i) {
            const TblStage* row = table->GetRecordOrder(i);
            if (row->nStage == 0) continue;
            SCOPED_TRACE("stage row " + std::to_string(row->nID));
            std::string name = std::string(row->szStageFile.c_str()) + ".stage";
            ASSERT_TRUE(g_pNStageInfo->LoadStage(name.c_str())) << name;
            ASSERT_GE(g_pNStageInfo->GetMaxRound(), 1);
            for (int r = 1; r <= g_pNStageInfo->GetMaxRound(); ++r) {
                ASSERT_FALSE(g_pNStageInfo->GetRoundInfo(r)->MobList.empty());
                for (const auto& mob : g_pNStageInfo->GetRoundInfo(r)->MobList)
                    EXPECT_NE(g_pNTblMob->GetRecord(mob.nMobID), nullptr) << mob.nMobID;
            }
            int map = row->nMapID % 5;
            EXPECT_GE(CheckSheet(Fmt("map_%02d.nspr", map == 0 ? 5 : map)), 3);
            ++layouts;
        }
    }
    EXPECT_GE(layouts, 20);
    for (int i = 0; i < g_pNTblGuildRaid->GetCount(); ++i)
        EXPECT_GE(CheckSheet(Fmt("map_%02d.nspr", g_pNTblGuildRaid->GetRecordOrder(i)->nMapID + 1)), 3);
    EXPECT_GE(CheckSheet("map_pvp.nspr"), 3);
}

// The world's last stage is the boss stage: three rounds, the boss in the last.
TEST_F(DataSetTest, TheBossStageHasThreeRoundsAndTheBossLast) {
    ASSERT_TRUE(LoadAll(eLANGUAGE_TYPE_EN));
    ASSERT_TRUE(g_pNStageInfo->LoadStage("st_1_4_1.stage"));
    ASSERT_EQ(g_pNStageInfo->GetMaxRound(), 3);
    auto bosses = [](int round) {
        int n = 0;
        for (const auto& mob : g_pNStageInfo->GetRoundInfo(round)->MobList)
            if (g_pNTblMob->GetRecord(mob.nMobID)->eMobType == 2) ++n;
        return n;
    };
    EXPECT_EQ(bosses(1) + bosses(2), 0);
    EXPECT_EQ(bosses(3), 1);
}

TEST_F(DataSetTest, EverySheetAndAnimationReadsBack) {
    int sheets = 0, animations = 0;
    for (const auto& e : fs::directory_iterator(ResDir())) {
        std::string name = e.path().filename().string();
        if (e.path().extension() == ".nspr") {
            EXPECT_GE(CheckSheet(name), 1);
            ++sheets;
        }
        if (e.path().extension() != ".nani") continue;
        ++animations;
        SCOPED_TRACE(name);
        std::vector<uint8_t> data = Bytes(e.path().string());
        stAniFileData ani;
        ASSERT_TRUE(NKoAniAction::ReadAniData(data.data(), data.size(), ani));
        ASSERT_FALSE(ani.Motions.empty());
        std::vector<int> counts;
        for (const std::string& sheet : ani.Sheets) counts.push_back(CheckSheet(sheet));
        // Every key shows a sprite its sheet has.
        std::function<void(const NAniLayer*)> walk = [&](const NAniLayer* layer) {
            for (const auto& [frame, key] : layer->GetKeys()) {
                ASSERT_GE(key->nSprTexIdx, 0);
                EXPECT_LT(key->nSprIdx, counts[static_cast<size_t>(key->nSprTexIdx)])
                    << layer->GetLayerName();
            }
            for (size_t c = 0; c < layer->GetChildCount(); ++c)
                walk(layer->GetChildLayer(static_cast<int>(c)));
        };
        for (const auto& motion : ani.Motions)
            for (size_t l = 0; l < motion->GetRootCount(); ++l)
                walk(motion->GetAniLayer(static_cast<int>(l)));
    }
    EXPECT_GT(sheets, 100);
    EXPECT_GT(animations, 40);
    // Files the battle names by number.
    for (int n = 1; n <= 5; ++n)
        for (const char* f : {"EF_Damage%02d.nani", "EF_Damage_Ally%02d.nani", "EF_mobdead%02d.nani",
                              "EF_bossdead%02d.nani", "EF_mshot_%02d.nani", "EF_Skill_Laser%02d.nani"})
            EXPECT_TRUE(InRes(Fmt(f, n))) << Fmt(f, n);
    for (const char* f :
         {"select.nspr", "arrow.nspr", "EF_bossaura.nani", "bosswarning.nani", "textani.nani"})
        EXPECT_TRUE(InRes(f)) << f;
}

TEST_F(DataSetTest, EveryParticleFileLoadsThroughTheBattlesReader) {
    NParticleMgr mgr;
    int files = 0;
    for (const auto& e : fs::directory_iterator(ResDir())) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext != ".spar" && ext != ".sgpar") continue;
        ++files;
        engine::RefPtr<NParticle> p(ext == ".spar" ? mgr.CreateParticle(name.c_str())
                                                   : mgr.CreateGroupPartilce(name.c_str()));
        ASSERT_TRUE(p) << name;
        // A group whose systems the batch left out would show less than its source names.
        EXPECT_GE(p->GetParticles().size(), ext == ".sgpar" ? 2u : 1u) << name;
    }
    EXPECT_GT(files, 40);
    for (int n = 1; n <= 5; ++n)
        for (const char* f :
             {"PA_mshot%02d.spar", "PA_%02d.spar", "PA_firework%02d.spar", "PA_Skill_Induction%02d.spar",
              "PA_Skill_Laser%02d.spar", "PA_Damage%02d.spar", "PA_buffitem_%02d.sgpar"})
            EXPECT_TRUE(InRes(Fmt(f, n))) << Fmt(f, n);
    for (const char* f : {"ef_blackhole2.spar", "PA_item_sandglass.spar", "PA_monstart.sgpar",
                          "EF_fever.sgpar", "PA_main01.spar", "breakshot.nani"})
        EXPECT_TRUE(InRes(f)) << f;

    // The readable keys reach the fields the reader fills: the black hole turns inward until its owner dies.
    engine::Vec2 out;
    engine::RefPtr<engine::ParticleSystem> hole(mgr.LoadParticle("ef_blackhole2.spar", &out));
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->getEmitterMode(), engine::kParticleModeRadius);
    EXPECT_LT(hole->getDuration(), 0);
    EXPECT_EQ(hole->getBlendFunc(), engine::kBlendStraight);
    EXPECT_EQ(hole->getTotalParticles(), 60u);
}

TEST_F(DataSetTest, EveryLayoutBuildsItsWidgetTree) {
    for (const auto& e : fs::directory_iterator(ResDir())) {
        if (e.path().extension() != ".ngui") continue;
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        engine::RefPtr<NUiGame> layer(new NUiGame());  // the new layer sits in the pool
        ASSERT_TRUE(layer->Load(name.c_str()));
        EXPECT_GT(layer->getChildrenCount(), 0u);
    }
}

// A scroll view takes a drag only with content, and only when nothing in that content claims the finger
// first: the widgets inside it are offered the touch before the view, and a touch-enabled pane or text keeps
// it (buttons and inner views pass it on).
TEST_F(DataSetTest, EveryScrollViewHasContentThatLetsTheFingerThrough) {
    for (const auto& e : fs::directory_iterator(ResDir())) {
        if (e.path().extension() != ".ngui") continue;
        const std::string name = e.path().filename().string();
        engine::RefPtr<NUiGame> layer(new NUiGame());
        ASSERT_TRUE(layer->Load(name.c_str())) << name;
        std::function<void(engine::Node*, int)> walk = [&](engine::Node* node, int view) {
            auto* pane = dynamic_cast<NUiPane*>(node);
            const int type = pane ? pane->GetPaneType() : -1;
            if (view >= 0 && pane && pane->isTouchEnabled() && type != eUI_PANE_TYPE_BUTTON &&
                type != eUI_PANE_TYPE_SCROLL_VIEW)
                ADD_FAILURE() << name << ": widget " << pane->getTag() << " keeps the touches of scroll view "
                              << view;
            if (auto* scroll = dynamic_cast<NUiScrollView*>(node)) {
                EXPECT_NE(scroll->getContainer(), nullptr) << name << ": scroll view " << scroll->getTag();
                view = scroll->getTag();
            }
            for (engine::Node* child : node->getChildren()) walk(child, view);
        };
        walk(layer.get(), -1);
    }
}

TEST_F(DataSetTest, SoundsTheGamePlaysDecode) {
    std::vector<std::string> names = {"FX_Button_01.ogg",  "FX_hit_01.ogg",    "FX_bosswarning_01.ogg",
                                      "FX_levelup_01.ogg", "breakshot001.ogg", "death001.ogg"};
    for (int n = 1; n <= 6; ++n) names.push_back(Fmt("BGM_%02d.mp3", n));
    for (const std::string& name : names) {
        SF_INFO info{};
        SNDFILE* f = sf_open((ResDir() + name).c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << name << ": " << sf_strerror(nullptr);
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        EXPECT_GT(info.frames, 1000) << name;
        EXPECT_EQ(sf_readf_float(f, samples.data(), info.frames), info.frames) << name;
        sf_close(f);
    }
}

TEST_F(DataSetTest, DownloadServerFilesMatchTheResources) {
    std::string cdn = BuildDir() + "/Cdn/";
    std::vector<uint8_t> info = Bytes(cdn + "cdn_test_and.txt");
    std::string text(info.begin(), info.end());
    // label;host;x;page; and no fifth ";" (a notice would stop start-up).
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 4) << text;
    std::vector<uint8_t> list = Bytes(cdn + "patch_test_and/patch_1/patchlist_1.dat");
    ASSERT_GE(list.size(), 8u);
    uint32_t n = list[0] | list[1] << 8 | list[2] << 16 | static_cast<uint32_t>(list[3]) << 24;
    ASSERT_EQ(list.size(), 4 + 4 * n);
    for (uint32_t i = 0; i < n; ++i) {
        std::string path = cdn + "patch_test_and/patch_1/Zip/patch_1_" + std::to_string(i) + ".zip";
        int32_t size = static_cast<int32_t>(list[4 + 4 * i] | list[5 + 4 * i] << 8 | list[6 + 4 * i] << 16 |
                                            static_cast<uint32_t>(list[7 + 4 * i]) << 24);
        EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), size);
        int error = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
        ASSERT_NE(za, nullptr);
        for (zip_int64_t e = 0; e < zip_get_num_entries(za, 0); ++e) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(za, static_cast<zip_uint64_t>(e), 0, &st), 0);
            std::vector<uint8_t> bytes(st.size);
            zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(e), 0);
            ASSERT_NE(zf, nullptr);
            EXPECT_EQ(zip_fread(zf, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
            zip_fclose(zf);
            EXPECT_EQ(bytes, Bytes(ResDir() + st.name)) << st.name;
        }
        zip_close(za);
    }
}

}  // namespace
