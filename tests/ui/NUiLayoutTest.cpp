/*
 * Builds layouts in memory, turns them into file bytes and loads them through NUiGame, then checks
 * the widget tree that results. One layout with every widget type is loaded in each format
 * version, and its bytes are also cut at every length. Other tests feed damaged records over a
 * loaded tree, search and copy widgets by tag, and align a child on its parent. The sheets written
 * in SetUp have to exist before a layout is shown, because widgets take sizes from their frames.
 */
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "ui/NUiButton.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

using testsupport::NguiBox;
using testsupport::NguiLayout;
using testsupport::NguiWidget;

namespace {

class LayoutTest : public uitest::UiTest {
protected:
    // One widget of every type, with every version-gated field away from its default.
    NguiLayout EveryType(uint16_t version) {
        // The fields are filled in alike for all versions; the version number alone decides which
        // of them show up in the loaded tree.
        NguiLayout l;
        l.version = version;
        NguiWidget root = NguiBox(0, 1, 10, 20, 300, 400);
        // The two scales differ so that a version with a single scale can be told from one that
        // stores both.
        root.scaleX = 1.5f;
        root.scaleY = 2.0f;
        root.flipX = true;
        root.scissor = true;
        root.rotationX = 30;
        root.rotationY = 40;
        root.align = 5;
        root.resize = 7;
        root.opacity = 128;

        NguiWidget button = NguiBox(1, 2, 0, 0, 0, 0);
        button.sheet = "btn.nspr";
        button.frame = 1;
        button.button.labelFrame = 2;
        button.button.addFrame = 3;
        button.button.addX = 5;
        button.button.addY = 6;
        NguiWidget bar = NguiBox(2, 3, 0, 0, 0, 0);
        bar.sheet = "btn.nspr";
        bar.bar.barType = 1;
        bar.bar.rate = 0.5f;
        NguiWidget number = NguiBox(3, 4, 0, 0, 100, 40);
        number.number.prefixX = true;
        number.number.align = 2;
        number.number.digitGap = 3;
        number.number.sheet = "num.nspr";
        NguiWidget text = NguiBox(4, 5, 0, 0, 200, 50);
        text.text.fontSize = 20;
        text.text.align = 0;
        text.text.color = {1, 2, 3};
        text.text.stroke = true;
        text.text.strokeColor = {9, 8, 7};
        text.text.strokeSize = 2;
        NguiWidget scroll = NguiBox(5, 6, 0, 0, 100, 100);
        scroll.direction = 1;
        scroll.children.push_back(NguiBox(0, 60, 0, 0, 100, 300));
        scroll.children.push_back(NguiBox(0, 61, 0, 0, 10, 10));
        NguiWidget resize = NguiBox(6, 7, 0, 0, 90, 30);
        resize.resizePane.sheet = "btn.nspr";
        resize.resizePane.layout = 0;
        // Pieces 0 to 2 use frames 40, 30 and 10 wide; -1 marks the six pieces this layout has no
        // use for.
        resize.resizePane.frames = {0, 1, 2, -1, -1, -1, -1, -1, -1};
        NguiWidget clip = NguiBox(7, 8, 0, 0, 0, 0);
        clip.sheet = "btn.nspr";
        clip.alphaThreshold = 0.25f;
        root.children = {button, bar, number, text, scroll, resize, clip};
        l.widgets.push_back(root);
        return l;
    }
    void SetUp() override {
        UiTest::SetUp();
        // Frame order matters: the button has size 0 x 0 in the layout and gets 30 x 10 from frame
        // 1, and the resize pane's stretch is worked out from frames 0 to 2.
        WriteSheet("btn", {{40, 20}, {30, 10}, {10, 10}, {4, 4}});
        // Ten digits 8 wide, then the prefix as frame 10. Its width of 6 differs so that the total
        // tells whether it was drawn.
        WriteSheet("num", {{8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {8, 12},
                           {6, 12}});
    }
};

}  // namespace

TEST_F(LayoutTest, EveryVersionReadsTheFieldsItHasAndDefaultsTheRest) {
    for (uint16_t version = 1; version <= 11; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        NUiGame* game = Show(EveryType(version));
        ASSERT_TRUE(game);
        NUiPane* root = game->GetFindTagUi(1);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getScaleX(), 1.5f);
        // Before version 7 one scale serves both axes, so Y reads 1.5 as X does. The checks below
        // follow the same pattern: a field older than its version shows the default, such as
        // opacity 255 up to version 9.
        EXPECT_EQ(root->getScaleY(), version >= 7 ? 2.0f : 1.5f);
        EXPECT_EQ(root->GetScissor(), version >= 6);
        EXPECT_EQ(root->getRotationX(), version >= 8 ? 30.0f : 0.0f);
        EXPECT_EQ(root->GetUiAlign(), version >= 9 ? 5 : 0);
        EXPECT_EQ(root->GetUiResize(), version >= 9 ? 7 : 0);
        EXPECT_EQ(root->getOpacity(), version >= 10 ? 128 : 255);

        auto* button = dynamic_cast<NUiButton*>(game->GetFindTagUi(2));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetSprIdx(), 1);
        EXPECT_EQ(button->getContentSize(), engine::Size(30, 10));
        EXPECT_EQ(button->GetLabelIdx(), 2);
        EXPECT_EQ(button->GetAddImgPos(), engine::Vec2(5, 6));
        auto* bar = dynamic_cast<NUiProgressBar*>(game->GetFindTagUi(3));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->GetProgressType(), 1);
        EXPECT_EQ(bar->GetRate(), 0.5f);
        auto* number = dynamic_cast<NUiNumberPane*>(game->GetFindTagUi(4));
        ASSERT_TRUE(number);
        EXPECT_STREQ(number->GetImgSamsName(), "num.nspr");
        // The prefix adds a sprite; the gap adds 3 after each entry.
        ASSERT_TRUE(number->GetBatch());
        EXPECT_EQ(number->GetBatch()->getChildrenCount(), version >= 3 ? 2u : 1u);
        // Version 2 draws one digit, 8. Version 3 adds the prefix, 6 + 8 = 14. Version 5 adds a
        // gap of 3 after both, 14 + 6 = 20.
        float width = (version >= 3 ? 6 + 8 : 8) + (version >= 5 ? 3 * (version >= 3 ? 2 : 1) : 0);
        EXPECT_EQ(number->GetBatch()->getContentSize().width, width);
        auto* text = dynamic_cast<NUiText*>(game->GetFindTagUi(5));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetFontSize(), 20);
        EXPECT_EQ(text->GetFontColor(), engine::Color3B(1, 2, 3));
        EXPECT_EQ(text->GetStrokeSize(), version >= 2 ? 2.0f : 0.0f);
        auto* scroll = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(6));
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->getDirection(), 1);
        // The first widget child is the container, the later ones go inside it.
        ASSERT_TRUE(scroll->getContainer());
        EXPECT_EQ(scroll->getContainer()->getTag(), 60);
        EXPECT_EQ(game->GetFindTagUi(61)->getParent(), scroll->getContainer());
        auto* resize = dynamic_cast<NUiResizePane*>(game->GetFindTagUi(7));
        ASSERT_TRUE(resize);
        EXPECT_EQ(resize->GetResizeSprIdx(1), 1);
        // The middle piece fills what the ends leave, 90 - 40 - 10 = 40, with a frame 30 wide, so
        // it is stretched by 4/3.
        EXPECT_EQ(resize->GetPiece(1)->getScaleX(), (90.0f - 40 - 10) / 30);
        ASSERT_TRUE(game->GetFindTagUi(8));
        EXPECT_EQ(game->GetFindTagUi(8)->GetPaneType(), eUI_PANE_TYPE_CLIP_PANE);
        EXPECT_EQ(root->getFlipX(), false);  // no sheet on the root: nothing to mirror
        game->removeFromParent();
    }
}

// A load that fails must change nothing on the screen, so a good tree is loaded first and every
// damaged layout is then tried over it.
TEST_F(LayoutTest, DamagedFilesFailAndLeaveTheLoadedTreeInPlace) {
    NUiGame* game = Show(EveryType(10));
    ASSERT_TRUE(game);
    const size_t before = game->getChildrenCount();
    // Kept as a pointer: finding the same object later shows the old tree was left alone, not
    // rebuilt.
    NUiPane* root = game->GetFindTagUi(1);

    // Puts the damaged record below a sound widget tagged 100, so the failure comes after part of
    // the new tree has been read. Finding no 100 afterwards shows that this part was dropped.
    auto withChild = [&](NguiWidget child) {
        NguiLayout l;
        NguiWidget top = NguiBox(0, 100, 0, 0, 10, 10);
        top.children.push_back(std::move(child));
        l.widgets.push_back(top);
        return l;
    };
    NguiWidget unknown;
    unknown.type = 9;
    NguiWidget longName = NguiBox(0, 101, 0, 0, 1, 1);
    // One byte over the longest name that loads; the end of the test takes the same name at 255.
    longName.sheet = std::string(256, 'a');
    NguiWidget deep = NguiBox(0, 0, 0, 0, 1, 1);
    // Wraps the innermost pane kUiMaxDepth + 1 times, and withChild adds one more level on top, so
    // the nesting is past the limit by a clear margin.
    for (int i = 0; i < kUiMaxDepth + 1; ++i) {
        NguiWidget up = NguiBox(0, i + 1, 0, 0, 1, 1);
        up.children.push_back(std::move(deep));
        // Gives the moved-from variable a value again before the next turn uses it.
        deep = std::move(up);
    }
    NguiLayout topClip;
    NguiWidget clip;
    // The same type loads as a child in EveryType; here its place at the top level is what makes
    // the file fail.
    clip.type = 7;
    topClip.widgets.push_back(clip);

    struct Case {
        const char* name;
        NguiLayout layout;
    } cases[] = {{"unknown record type below a widget", withChild(unknown)},
                 {"sheet name of 256 bytes", withChild(longName)},
                 {"nesting deeper than the limit", withChild(deep)},
                 {"clipping pane at the top level", topClip}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = testsupport::WriteNgui(c.layout);
        EXPECT_FALSE(game->LoadFromData(bytes.data(), bytes.size()));
        // Count, root pointer and tag 100 are checked together: an equal count alone would not
        // notice a tree replaced by another of the same size.
        EXPECT_EQ(game->getChildrenCount(), before);
        EXPECT_EQ(game->GetFindTagUi(1), root);
        EXPECT_EQ(game->GetFindTagUi(100), nullptr);
    }
    EXPECT_FALSE(game->Load("missing.ngui"));
    EXPECT_EQ(game->GetFindTagUi(1), root);

    // A name of 255 bytes fits; the sheet is missing, so the pane keeps its size.
    longName.sheet.resize(255);
    std::vector<uint8_t> bytes = testsupport::WriteNgui(withChild(longName));
    EXPECT_TRUE(game->LoadFromData(bytes.data(), bytes.size()));
    ASSERT_TRUE(game->GetFindTagUi(101));
    // A load that succeeds replaces the old tree, so tag 1 is gone.
    EXPECT_EQ(game->GetFindTagUi(1), nullptr);
}

// Tries each length from 0 to one byte short of the file. A cut may load or fail; what counts is
// that no read runs past the end and that a failure leaves no children.
TEST_F(LayoutTest, EveryCutOfAFileLoadsWhatItHasOrFailsCleanly) {
    std::vector<uint8_t> bytes = testsupport::WriteNgui(EveryType(10));
    auto* game = new NUiGame();
    game->Init();
    // The screen is not in the scene, so this reference holds it while the loop clears the pool.
    engine::RefPtr<NUiGame> keep(game);
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Emptied before each cut, so children found after a failure could only come from that
        // failed load.
        game->removeAllChildren();
        bool ok = game->LoadFromData(bytes.data(), n);
        if (!ok) {
            EXPECT_EQ(game->getChildrenCount(), 0u) << n;
        }
        // Cut inside the version or the count: the count reads as 0, an empty layout.
        if (n > 0 && n < 4) EXPECT_TRUE(ok) << n;
        // Lets go of each cut's autoreleased nodes at once; otherwise those of every length would
        // pile up until the test ends.
        engine::AutoreleasePool::getInstance().clear();
    }
    // An empty layout still replaces what is there: one byte loads as no widgets, and this pane
    // has to go.
    game->addChild(NUiPane::createNUi());
    EXPECT_TRUE(game->LoadFromData(bytes.data(), 1));
    EXPECT_EQ(game->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, TagSearchCountsAndCopies) {
    NguiLayout l;
    // Tags 12, 13 and 14 sit one below the other, so finding 14 takes a search through two levels.
    NguiWidget a = NguiBox(0, 12, 0, 0, 50, 50);
    a.children.push_back(NguiBox(0, 13, 0, 0, 10, 10));
    a.children.back().children.push_back(NguiBox(4, 14, 0, 0, 10, 10));
    l.widgets.push_back(a);
    NUiGame* game = Show(l);
    ASSERT_TRUE(game);

    // A nested screen with a negative tag is found at the top level, and its widgets below it.
    auto* nested = new NUiGame();
    nested->Init();
    nested->setTag(-5);
    NUiPane* inner = NUiPane::createNUi();
    inner->setTag(40);
    nested->addChild(inner);
    game->addChild(nested);
    EXPECT_EQ(game->GetFindTagUi(40), inner);

    NUiPane* root = game->GetFindTagUi(12);
    ASSERT_TRUE(root);
    // Below a pane, a child with a negative tag is never entered.
    NUiPane* hidden = NUiPane::createNUi();
    hidden->setTag(-100);
    NUiPane* under = NUiPane::createNUi();
    under->setTag(77);
    hidden->addChild(under);
    root->addChild(hidden);
    EXPECT_EQ(game->GetFindTagUi(77), nullptr);
    // The static search starts from a given pane and has to reach the same widget as the search
    // from the screen; a null start finds nothing.
    EXPECT_EQ(NUiGame::GetFindTagUi(root, 14), game->GetFindTagUi(14));
    EXPECT_EQ(NUiGame::GetFindTagUi(nullptr, 14), nullptr);
    // Four panes hang below root, tagged 13, 14, -100 and 77, yet the count is 3, so a branch with
    // a negative tag is not counted in full.
    EXPECT_EQ(NUiGame::GetChildCount(root), 3);
    EXPECT_EQ(NUiGame::GetChildCount(nullptr), 0);

    // The second argument is added to the tags, 12 becoming 3012 and 14 becoming 3014, so a copy's
    // widgets can be told from the originals. The cast below shows that a copied text is still a
    // text.
    NUiPane* copy = NUiPane::createCopyNUi(root, 3000);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getTag(), 3012);
    EXPECT_TRUE(NUiGame::GetFindTagUi(copy, 3013));
    auto* textCopy = dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(copy, 3014));
    ASSERT_TRUE(textCopy);
    // The pane behind the negative tag cannot be found in the copy either.
    EXPECT_EQ(NUiGame::GetFindTagUi(copy, 3077), nullptr);
    EXPECT_EQ(NUiGame::GetChildCount(copy), 3);
    EXPECT_EQ(NUiPane::createCopyNUi(nullptr, 1), nullptr);
    // A tag from a file near the end of the int range wraps rather than overflowing.
    NUiPane* far = NUiPane::createNUi();
    far->setTag(2147483647);
    ASSERT_TRUE(NUiPane::createCopyNUi(far, 1000));
    // One step past the largest int lands on the smallest, and the other 999 count up from there.
    EXPECT_EQ(NUiPane::createCopyNUi(far, 1000)->getTag(), -2147483648 + 999);

    NUiButton* button = NUiButton::createNUi();
    button->setTag(5);
    button->m_SoundType = 2;
    button->m_bKeepPress = true;
    auto* buttonCopy = dynamic_cast<NUiButton*>(NUiPane::createCopyNUi(button, 1000));
    ASSERT_TRUE(buttonCopy);
    EXPECT_EQ(buttonCopy->getTag(), 1005);
    EXPECT_EQ(buttonCopy->m_SoundType, 2);
    // Not every field is carried over: the sound type is, while m_bKeepPress starts out false in
    // the copy.
    EXPECT_FALSE(buttonCopy->m_bKeepPress);
}

// Parent at (100, 50) of 600 x 960; child of 100 x 50 with its anchor at its centre.
TEST_F(LayoutTest, AlignCodesPlaceAChildOnItsParentWhereverTheParentStands) {
    // Codes run along the rows from the top left, with y pointing up. The child's centre stays
    // half its size inside the edges: x is 50, 300 or 600 - 50 = 550, and y is 960 - 25 = 935, 480
    // or 25. The parent's own (100, 50) does not enter.
    struct Case {
        int code;
        float x, y;
    } cases[] = {{1, 50, 935},  {2, 300, 935}, {3, 550, 935}, {4, 50, 480}, {5, 300, 480},
                 {6, 550, 480}, {7, 50, 25},   {8, 300, 25},  {9, 550, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        NUiPane* parent = NUiPane::createNUi();
        parent->setPosition(100, 50);
        parent->setContentSize(engine::Size(300, 300));
        NUiPane* child = NUiPane::createNUi();
        child->setContentSize(engine::Size(100, 50));
        child->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        child->setPosition(1, 1);
        child->SetUiAlign(c.code);  // no parent yet: stays
        EXPECT_EQ(child->getPosition(), engine::Vec2(1, 1));
        parent->addChild(child);
        // The parent grows after the child was added, so the child has to be placed anew: code 5
        // means (150, 150) at 300 x 300 but (300, 480) at this size.
        parent->setContentSize(engine::Size(600, 960));
        EXPECT_EQ(child->getPosition(), engine::Vec2(c.x, c.y));
    }
}
