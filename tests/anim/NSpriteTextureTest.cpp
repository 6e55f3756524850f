#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AnimTestUtil.h"
#include "anim/NSpriteTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Node.h"
#include "model/NGameConfig.h"

using namespace testsupport;

namespace {

class SpriteSheet : public animtest::AnimTest {};

// Sprite 0: 10 x 7 with a cell-4 damage grid; 1: damage flag set with cell 0, then an attack grid;
// 2: 32 x 64 pivoted at (16, 48); 3: zero-sized.
NsprSheet SampleSheet() {
    NsprSheet sheet;
    sheet.image = "sample.png";
    NsprSprite a;
    a.x = 1, a.y = 2, a.w = 10, a.h = 7;
    a.damage = NsprSolidGrid(4, {"#..", ".##"});
    NsprSprite b;
    b.w = 8, b.h = 8;
    b.damage.flag = 1;
    b.damage.cell = 0;
    b.attack = NsprSolidGrid(8, {"#"});
    NsprSprite c;
    c.w = 32, c.h = 64, c.cx = 16, c.cy = 48;
    NsprSprite d;
    d.cx = 5, d.cy = 5;
    sheet.sprites = {a, b, c, d};
    return sheet;
}

TEST_F(SpriteSheet, ReadsRecordsGridsAndAnchors) {
    std::vector<uint8_t> bytes = WriteNspr(SampleSheet());
    engine::RefPtr<NSpriteTexture> sheet;
    sheet = new NSpriteTexture();
    sheet->release();
    ASSERT_TRUE(sheet->ReadSams(bytes.data(), bytes.size()));
    EXPECT_STREQ(sheet->GetImageName(), "sample.png");
    ASSERT_EQ(sheet->GetSpriteCount(), 4);

    const CSpriteData* a = sheet->GetSpriteData(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(sheet->GetSpriteRect(0), engine::Rect(1, 2, 10, 7));
    ASSERT_EQ(a->nDamageCols, 3);
    ASSERT_EQ(a->nDamageRows, 2);
    EXPECT_EQ(a->bDamage, 1);
    // Stored column by column: column i, row j from the top.
    EXPECT_EQ(a->DamageColl[0], (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(a->DamageColl[1], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(a->DamageColl[2], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(a->RDamageColl[0], a->DamageColl[2]);
    EXPECT_EQ(a->RDamageColl[2], a->DamageColl[0]);
    EXPECT_EQ(a->GetCellRect(2, 1, 4), engine::Rect(8, -1, 4, 4));
    EXPECT_TRUE(a->AttColl.empty());

    // Cell 0: no damage grid bytes; the next byte was the attack flag.
    const CSpriteData* b = sheet->GetSpriteData(1);
    EXPECT_TRUE(b->DamageColl.empty());
    EXPECT_EQ(b->nDamageCols, 0);
    ASSERT_EQ(b->nAttCols, 1);
    EXPECT_EQ(b->AttColl[0][0], 1);

    EXPECT_EQ(sheet->GetSpriteCenter(2), engine::Vec2(0.5f, 0.25f));
    EXPECT_EQ(sheet->GetSpriteCenter(3), engine::Vec2(0, 0));  // zero size: defined, not a division by 0
    EXPECT_EQ(sheet->GetSpriteCenter(4), engine::Vec2(0, 0));
    EXPECT_EQ(sheet->GetSpriteRect(-1), engine::Rect());
    EXPECT_EQ(sheet->GetSpriteData(4), nullptr);
}

TEST_F(SpriteSheet, ShortFilesLoadWithTheMissingFieldsAtZero) {
    std::vector<uint8_t> good = WriteNspr(SampleSheet());
    // Header "sample.png" (12 bytes), count (2), sprite 0 from 14: six numbers, damage flag at 26, cell at
    // 27, its 3 x 2 grid bytes at 28..33 (column by column), attack flag at 34.
    auto Read = [&](size_t n) {
        engine::RefPtr<NSpriteTexture> s;
        s = new NSpriteTexture();
        s->release();
        bool ok = s->ReadSams(good.data(), n);
        return std::make_pair(ok, s);
    };
    for (size_t n = 0; n < good.size(); ++n) {
        auto [ok, s] = Read(n);
        EXPECT_EQ(ok, n >= 12) << "cut at " << n;  // only a cut name is refused
        if (ok) {
            // A cut count keeps the byte that is there (the low one: 4).
            EXPECT_EQ(s->GetSpriteCount(), n >= 13 ? 4 : 0) << "cut at " << n;
        }
    }

    auto [recordOk, record] = Read(19);  // inside sprite 0's width: its low byte is there
    ASSERT_TRUE(recordOk);
    EXPECT_EQ(record->GetSpriteData(0)->y, 2);
    EXPECT_EQ(record->GetSpriteData(0)->w, 10);
    EXPECT_EQ(record->GetSpriteData(3)->cx, 0);
    EXPECT_EQ(record->GetSpriteRect(1).size.width, 0);

    auto [gridOk, grid] = Read(31);  // three of the six grid bytes
    ASSERT_TRUE(gridOk);
    const CSpriteData* a = grid->GetSpriteData(0);
    ASSERT_EQ(a->nDamageCols, 3);
    EXPECT_EQ(a->DamageColl[0][0], 1);
    EXPECT_EQ(a->DamageColl[1][1], 0);  // solid in the file, but past the end
    EXPECT_EQ(a->DamageColl[2][1], 0);
    EXPECT_EQ(a->RDamageColl[2][0], 1);
    EXPECT_EQ(a->bAtt, 0);
    EXPECT_EQ(grid->GetSpriteData(1)->bDamage, 0);

    // A count past the records: the extra sprites are all zeros.
    NsprSheet one = SampleSheet();
    one.sprites.resize(1);
    std::vector<uint8_t> bytes = WriteNspr(one);
    bytes[12] = 3;
    engine::RefPtr<NSpriteTexture> sheet;
    sheet = new NSpriteTexture();
    sheet->release();
    ASSERT_TRUE(sheet->ReadSams(bytes.data(), bytes.size()));
    ASSERT_EQ(sheet->GetSpriteCount(), 3);
    EXPECT_EQ(sheet->GetSpriteData(0)->nDamageCols, 3);
    for (int i : {1, 2}) {
        const CSpriteData* z = sheet->GetSpriteData(i);
        EXPECT_EQ(z->w + z->h + z->x + z->cx + z->bDamage + z->bAtt, 0) << i;
        EXPECT_TRUE(z->DamageColl.empty() && z->AttColl.empty()) << i;
    }

    ASSERT_TRUE(sheet->ReadSams(good.data(), good.size()));
    EXPECT_EQ(sheet->GetSpriteCount(), 4);
    EXPECT_STREQ(sheet->GetImageName(), "sample.png");
    EXPECT_EQ(sheet->GetSpriteData(0)->nDamageCols, 3);

    struct Case {
        const char* what;
        NsprSheet sheet;
        bool ok;
    };
    NsprSheet longName;
    longName.image = std::string(64, 'a');
    NsprSheet longestName;
    longestName.image = std::string(63, 'a');
    NsprSheet hugeGrid;  // a 4096 x 4096 sprite with cell 1 whose 16 M grid bytes are not there
    NsprSprite big;
    big.w = big.h = 4096;
    big.damage = NsprSolidGrid(1, {});
    big.damage.cell = 1;
    hugeGrid.sprites = {big};
    std::vector<Case> cases = {{"image name of 64 bytes", longName, false},
                               {"image name of 63 bytes", longestName, true},
                               {"grid larger than the bytes left", hugeGrid, false}};
    for (Case& c : cases) {
        std::vector<uint8_t> bytes = WriteNspr(c.sheet);
        if (std::string(c.what).find("grid larger") != std::string::npos) bytes.resize(64);
        engine::RefPtr<NSpriteTexture> s;
        s = new NSpriteTexture();
        s->release();
        EXPECT_EQ(s->ReadSams(bytes.data(), bytes.size()), c.ok) << c.what;
    }

    // A count whose empty records alone would be too many.
    std::vector<uint8_t> count = {0, 0, 0xFF, 0xFF, 1, 2, 3};
    EXPECT_FALSE(sheet->ReadSams(count.data(), count.size()));
    EXPECT_EQ(sheet->GetSpriteCount(), 4);
}

TEST_F(SpriteSheet, CellOutOfRangeBuildsNoGrid) {
    CSpriteData d;
    d.w = 10, d.h = 7;
    for (int cell : {0, -3, 8, 11}) {
        d.SetDamageColl(cell);
        EXPECT_TRUE(d.DamageColl.empty()) << cell;
        EXPECT_EQ(d.bDamage, 0) << cell;
    }
    d.SetDamageColl(7);
    EXPECT_EQ(d.nDamageCols, 2);
    EXPECT_EQ(d.nDamageRows, 1);
    d.SetDamageColl(3);  // another cell size replaces the grid
    EXPECT_EQ(d.nDamageCols, 4);
    EXPECT_EQ(d.nDamageRows, 3);
    d.DelDamageColl();
    EXPECT_TRUE(d.DamageColl.empty());
    EXPECT_TRUE(d.RDamageColl.empty());
}

TEST_F(SpriteSheet, DirectLoadIsSharedWhenTheImageLiesBeside) {
    WritePng("hero.png", 16, 16);
    NsprSheet s = SampleSheet();
    s.image = "hero.png";
    WriteSheet("hero.nspr", s);
    WriteSheet("other.nspr", s);  // its image has another base name

    NSpriteTexture* first = NSpriteTexture::createWithSamsFile("hero.nspr", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLoadState(), NSpriteTexture::eLOAD_DONE);
    EXPECT_EQ(first->getPixelsWide(), 16);
    EXPECT_STREQ(first->GetSheetPath(), "hero.nspr");
    EXPECT_EQ(NSpriteTexture::createWithSamsFile("hero.nspr", false), first);
    EXPECT_EQ(engine::TextureCache::getInstance().getKeyForTexture(first), Path("hero.nspr"));

    NSpriteTexture* other = NSpriteTexture::createWithSamsFile("other.nspr", false);
    ASSERT_NE(other, nullptr);
    other->retain();
    NSpriteTexture* again = NSpriteTexture::createWithSamsFile("other.nspr", false);
    EXPECT_NE(again, other);  // read anew each time
    other->release();

    EXPECT_EQ(NSpriteTexture::createWithSamsFile("missing.nspr", false), nullptr);
    EXPECT_EQ(NSpriteTexture::createWithSamsFile(nullptr, false), nullptr);
    std::string longPath(64, 'p');
    WriteSheet(longPath, s);
    EXPECT_EQ(NSpriteTexture::createWithSamsFile(longPath.c_str(), false), nullptr);

    // A sheet whose image cannot be read still counts as loaded and draws nothing.
    NsprSheet blind = s;
    blind.image = "nothing.png";
    WriteSheet("blind.nspr", blind);
    NSpriteTexture* empty = NSpriteTexture::createWithSamsFile("blind.nspr", false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetLoadState(), NSpriteTexture::eLOAD_DONE);
    EXPECT_FALSE(empty->isLoaded());
}

TEST_F(SpriteSheet, BackgroundLoadFillsTheSpritesStillHeld) {
    WritePng("mob.png", 8, 8);
    NsprSheet s = SampleSheet();
    s.image = "mob.png";
    WriteSheet("mob.nspr", s);

    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("mob.nspr", true);
    ASSERT_NE(sheet, nullptr);
    engine::RefPtr<NSpriteTexture> hold(sheet);
    EXPECT_EQ(sheet->GetLoadState(), NSpriteTexture::eLOAD_BACKGROUND);
    EXPECT_EQ(g_pNStage->GetBackLoadSprite("mob.nspr"), sheet);
    EXPECT_EQ(NSpriteTexture::createWithSamsFile("mob.nspr", true), sheet);

    bool keptGone = false, droppedGone = false;
    engine::RefPtr<engine::Sprite> kept(animtest::WatchedSprite::create(&keptGone));
    sheet->AddReservedSprite(kept.get(), engine::Rect(1, 1, 2, 2));
    sheet->AddReservedSprite(kept.get(), engine::Rect(0, 0, 4, 3));  // only the rectangle changes
    {
        engine::RefPtr<engine::Sprite> dropped(animtest::WatchedSprite::create(&droppedGone));
        sheet->AddReservedSprite(dropped.get(), engine::Rect(0, 0, 1, 1));
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(sheet->GetReservedCount(), 2u);
    EXPECT_FALSE(droppedGone);

    FinishLoads();
    EXPECT_EQ(sheet->GetLoadState(), NSpriteTexture::eLOAD_DONE);
    EXPECT_EQ(sheet->GetReservedCount(), 0u);
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->getTexture(), sheet);
    EXPECT_EQ(kept->getTextureRect(), engine::Rect(0, 0, 4, 3));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(engine::TextureCache::getInstance().textureForKey("mob.nspr"), sheet);
    // The entry stays until a scene exit finds the sheet unheld.
    g_pNStage->ClearBackSpriteList();
    EXPECT_EQ(g_pNStage->GetBackSpriteCount(), 1u);
    kept = nullptr;  // the sprite held the sheet as its texture
    hold = nullptr;
    g_pNStage->ClearBackSpriteList();
    EXPECT_EQ(g_pNStage->GetBackSpriteCount(), 0u);
}

TEST_F(SpriteSheet, FailedBackgroundLoadReleasesItsReservations) {
    NsprSheet s = SampleSheet();
    s.image = "absent.png";
    WriteSheet("ghost.nspr", s);
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("ghost.nspr", true);
    ASSERT_NE(sheet, nullptr);
    engine::RefPtr<NSpriteTexture> hold(sheet);
    bool gone = false;
    engine::RefPtr<engine::Sprite> sprite(animtest::WatchedSprite::create(&gone));
    sheet->AddReservedSprite(sprite.get(), engine::Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getReferenceCount(), 3u);  // ours, the pool's, the reservation's

    FinishLoads();
    EXPECT_EQ(sheet->GetLoadState(), NSpriteTexture::eLOAD_DONE);
    EXPECT_EQ(sheet->GetReservedCount(), 0u);
    EXPECT_EQ(sprite->getTexture(), nullptr);  // stays empty
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
}

TEST_F(SpriteSheet, ForgottenSheetLeavesNoEntry) {
    WritePng("gone.png", 4, 4);
    NsprSheet s = SampleSheet();
    s.image = "gone.png";
    WriteSheet("gone.nspr", s);
    ASSERT_NE(NSpriteTexture::createWithSamsFile("gone.nspr", true), nullptr);
    EXPECT_EQ(g_pNStage->GetBackSpriteCount(), 1u);
    // The cache forgets the load in flight: the sheet goes, and so does its entry.
    engine::TextureCache::getInstance().resetForTests();
    EXPECT_EQ(g_pNStage->GetBackSpriteCount(), 0u);
    EXPECT_EQ(g_pNStage->GetBackLoadSprite("gone.nspr"), nullptr);
}

TEST_F(SpriteSheet, BatchNodeIsMadeOncePerTag) {
    WritePng("ui.png", 4, 4);
    NsprSheet s = SampleSheet();
    s.image = "ui.png";
    WriteSheet("ui.nspr", s);
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("ui.nspr", false);
    ASSERT_NE(sheet, nullptr);
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::SpriteBatchNode* batch = sheet->GetBatchNode(parent.get(), 7, 3);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTag(), 7);
    EXPECT_EQ(batch->getZOrder(), 3);
    EXPECT_EQ(batch->getTexture(), sheet);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(sheet->GetBatchNode(parent.get(), 7, 3), batch);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(sheet->GetBatchNode(nullptr, 7, 3), nullptr);
}

// Records the names the file lookup reports missing; the language goes back to English after.
class LanguageSheet : public SpriteSheet {
protected:
    void SetUp() override {
        SpriteSheet::SetUp();
        engine::FileUtils::getInstance().setMissingFileObserver(
            [this](const std::string& f) { missing.push_back(f); });
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setMissingFileObserver(nullptr);
        NGameConfig::ResetInstance();
        SpriteSheet::TearDown();
    }
    std::vector<std::string> missing;
};

// A sheet whose pictures draw words has one per language beside the plain one: the current language's is
// loaded under its own name, so a language change never finds the old words in the cache; a language
// without its own picture, or a sheet without words, gets the plain one, and the absent files it looked for
// are not reported missing.
TEST_F(LanguageSheet, EachLanguageLoadsItsOwnPictureOfAWordsSheet) {
    NsprSheet s = SampleSheet();
    for (const char* stem : {"turn", "turn_KR", "plain"}) {
        WritePng(std::string(stem) + ".png", 40, 80);
        s.image = std::string(stem) + ".png";
        WriteSheet(std::string(stem) + ".nspr", s);
    }
    struct Case {
        int language;
        const char *name, *sheet, *image;
    };
    const Case cases[] = {
        {eLANGUAGE_TYPE_EN, "turn.nspr", "turn.nspr", "turn.png"},
        {eLANGUAGE_TYPE_KR, "turn.nspr", "turn_KR.nspr", "turn_KR.png"},
        {eLANGUAGE_TYPE_KR, "turn_KR.nspr", "turn_KR.nspr", "turn_KR.png"},  // a name already picked
        {eLANGUAGE_TYPE_KR, "plain.nspr", "plain.nspr", "plain.png"},
        {eLANGUAGE_TYPE_JP, "turn.nspr", "turn.nspr", "turn.png"},
        {eLANGUAGE_TYPE_EN, "turn.nspr", "turn.nspr", "turn.png"},
    };
    std::vector<engine::RefPtr<NSpriteTexture>> held;  // the earlier language's sheets stay cached
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.name);
        g_pNGameConfig->SetLanguage(c.language, true);
        NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(c.name, false);
        ASSERT_NE(sheet, nullptr);
        EXPECT_STREQ(sheet->GetSheetPath(), c.sheet);
        EXPECT_STREQ(sheet->GetImageName(), c.image);
        EXPECT_EQ(sheet->GetSpriteCount(), 4);
        held.emplace_back(sheet);
    }
    EXPECT_EQ(held[0].get(), held[5].get());  // back in English, the English sheet from the cache
    EXPECT_NE(held[0].get(), held[1].get());
    // The battle's background loads pick the same picture.
    g_pNGameConfig->SetLanguage(eLANGUAGE_TYPE_KR, true);
    WritePng("mob.png", 8, 8);
    WritePng("mob_KR.png", 8, 8);
    s.image = "mob.png";
    WriteSheet("mob.nspr", s);
    s.image = "mob_KR.png";
    WriteSheet("mob_KR.nspr", s);
    NSpriteTexture* back = NSpriteTexture::createWithSamsFile("mob.nspr", true);
    ASSERT_NE(back, nullptr);
    engine::RefPtr<NSpriteTexture> hold(back);
    EXPECT_EQ(g_pNStage->GetBackLoadSprite("mob_KR.nspr"), back);
    EXPECT_EQ(NSpriteTexture::createWithSamsFile("mob.nspr", true), back);
    FinishLoads();
    EXPECT_EQ(engine::TextureCache::getInstance().textureForKey("mob_KR.nspr"), back);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
