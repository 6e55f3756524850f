/*
 * Drives the starter-selection window through its button, drag and text handlers and checks the
 * pages, the texts and the requests sent. The fixture writes a small layout and a three-species
 * table, then opens the window as popup 13, so a test starts on page 0. The flow goes from the
 * nickname (page 0) over the carousel (page 1) to confirmation and welcome, which share page 2.
 * Turns are animated, so frames must run before the selection is read.
 */
#include <string>

#include "PopUpTestUtil.h"
#include "app/bridge/NSocialBase.h"
#include "foundation/NTbl.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "support/ModelFixtures.h"

namespace {

using popuptest::PopUpTest;
using testsupport::NguiBox;
using testsupport::NguiWidget;

// Widget type codes for the first argument of NguiBox.
constexpr int kPane = 0, kButton = 1, kText = 4, kScroll = 5;

// The window's pages with the widgets the flow touches; the carousel holders stand at the three places
// (front at 300, 430) with their start scales.
testsupport::NguiLayout CharSelectLayout() {
    // The anchor in the middle makes x and y the centre of the holder, so scaling does not shift
    // it. The zero-sized child sits at 90, 90, the middle of the 180 box, and takes tag + 2:
    // holder 28 contains pane 30.
    auto holder = [](int tag, float x, float y, float scale) {
        NguiWidget h = NguiBox(kPane, tag, x, y, 180, 180);
        h.anchorX = h.anchorY = 0.5f;
        h.scaleX = h.scaleY = scale;
        h.children.push_back(NguiBox(kPane, tag + 2, 90, 90, 0, 0));
        return h;
    };
    NguiWidget nick = NguiBox(kPane, 1, 0, 0, 600, 880);
    nick.children = {NguiBox(kPane, NUiGamePopUpCharSelect::kNickHintTag, 100, 480, 400, 80),
                     NguiBox(kText, 11, 100, 480, 400, 80), NguiBox(kButton, 8, 180, 300, 240, 80)};
    NguiWidget starter = NguiBox(kPane, 16, 0, 0, 600, 880);
    starter.children = {NguiBox(kScroll, 37, 0, 280, 600, 420), holder(28, 121, 497, 0.6f),
                        holder(31, 479, 497, 0.6f),          holder(34, 300, 430, 1.0f),
                        NguiBox(kText, 22, 200, 200, 250, 50), NguiBox(kButton, 24, 180, 30, 240, 80)};
    NguiWidget confirm = NguiBox(kPane, 40, 60, 260, 480, 400);
    confirm.children = {NguiBox(kText, 45, 20, 300, 440, 60), NguiBox(kButton, 47, 20, 30, 210, 80),
                        NguiBox(kButton, 50, 250, 30, 210, 80)};
    NguiWidget welcome = NguiBox(kPane, 53, 60, 260, 480, 400);
    welcome.children = {NguiBox(kButton, 58, 130, 30, 220, 80)};
    // Confirmation and welcome are siblings in one page, so the window can swap them without
    // changing the page number.
    NguiWidget last = NguiBox(kPane, 39, 0, 0, 600, 880);
    last.children = {confirm, welcome};
    testsupport::NguiLayout l;
    l.widgets = {NguiBox(kPane, 63, 0, 880, 600, 80), NguiBox(kButton, 64, 10, 890, 80, 60), nick, starter,
                 last};
    return l;
}

class CharSelectTest : public PopUpTest {
protected:
    // The layout and the table must be in place before Add opens the window. A fatal failure here
    // keeps the test body from running, so the tests use popup without a null check.
    void SetUp() override {
        PopUpTest::SetUp();
        layouts.Write(NUiGamePopUpCharSelect::kNgui, CharSelectLayout());
        ASSERT_TRUE(testsupport::LoadCharTable(
            {{.id = 247, .attribute = 0, .name = "Emberpup"},
             {.id = 220, .attribute = 1, .name = "Tidekit"},
             {.id = 238, .attribute = 2, .name = "Sproutle"}}));
        popup = dynamic_cast<NUiGamePopUpCharSelect*>(Add(13, nullptr, nullptr));
        ASSERT_NE(popup, nullptr);
    }

    bool PageShown(int page) const { return popup->GetCharPage(page)->isVisible(); }
    // One scroll event with no frames after it, so a turn it starts is still running on return.
    void Drag(float dx) {
        engine::Vec2 step(dx, 0);
        popup->OnScrollMove(nullptr, &step);
    }
    void Turn(float dx) {
        Drag(dx);
        Frames(45);  // 0.75 s: the 0.6 s turn has ended
    }
    std::string ShownName() const { return popup->getUiTextCharName()->GetText(); }

    NUiGamePopUpCharSelect* popup = nullptr;
};

TEST_F(CharSelectTest, PagesFollowTheFlowAndBackStepsDown) {
    EXPECT_EQ(popup->GetOldSubUiType(), 0);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_FALSE(PageShown(2));
    EXPECT_FALSE(popup->getUiPaneTopLayout()->isVisible());

    popup->OnBackUp(nullptr, 32);  // nothing below page 0
    EXPECT_EQ(popup->GetOldSubUiType(), 0);
    popup->SetUiVisible(true);  // asking again for the page shown keeps it
    EXPECT_TRUE(PageShown(0));

    popup->GoCharSelect();
    EXPECT_FALSE(PageShown(0));
    EXPECT_TRUE(PageShown(1));

    popup->OnSelectBtnUp(popup, 32);
    EXPECT_EQ(popup->GetOldSubUiType(), 2);
    EXPECT_TRUE(PageShown(1));  // beneath the confirmation
    EXPECT_TRUE(PageShown(2));
    EXPECT_EQ(std::string(dynamic_cast<NUiText*>(popup->GetFindTagUi(45))->GetText()), "Emberpup");

    popup->OnBackUp(nullptr, 32);
    EXPECT_TRUE(PageShown(1));
    EXPECT_FALSE(PageShown(2));
    popup->OnBackUp(nullptr, 32);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(1));

    // Pages are 0 to 2, so 3 is the first value past the end; the request is dropped and page 0
    // stays.
    popup->SetSubUiType(static_cast<char>(3));  // outside the pages
    EXPECT_EQ(popup->GetOldSubUiType(), 0);
}

// CheckNick returns 0 for an accepted name, else the number of the refusal. The limit is ten
// characters, not bytes: ten Hangul syllables take 30 bytes and pass, an eleventh is refused. Only
// a leading space is refused, not one inside or at the end. A prohibited word is found inside a
// longer one, but not when a space splits it.
TEST_F(CharSelectTest, NicknameRulesStopAtTheFirstFailure) {
    testsupport::TblFixture<TblProhibit> words(2);
    TblProhibit& w = words.Add();
    w.nID = 1;
    w.szWord.Set("darn");
    ASSERT_TRUE(words.LoadInto(*g_pNTblProhibit));

    const std::string hangul = "\xea\xb0\x80";  // one character of three bytes
    std::string ten, eleven;
    for (int i = 0; i < 10; ++i) ten += hangul;
    eleven = ten + hangul;
    const struct {
        std::string nick;
        int refusal;
    } cases[] = {
        {"", 187},           {"abcdefghij", 0}, {"abcdefghijk", 188}, {ten, 0},     {eleven, 188},
        {" ann", 189},       {"an n ", 0},      {"xdarnx", 1634},     {"dar n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        EXPECT_EQ(NUiGamePopUpCharSelect::CheckNick(c.nick.c_str()), c.refusal);
    }

    popup->editBoxTextChanged(popup->getEditNick(), " ann");
    popup->OnNickDoneBtnUp(nullptr, 32);
    EXPECT_EQ(http.Count(5), 0);
    ASSERT_NE(Get(1), nullptr);  // the refusal box

    // The field's hint shows only while nothing is typed.
    NUiPane* hint = popup->GetFindTagUi(NUiGamePopUpCharSelect::kNickHintTag);
    ASSERT_NE(hint, nullptr);
    popup->editBoxTextChanged(popup->getEditNick(), "");
    EXPECT_TRUE(hint->isVisible());
    popup->editBoxTextChanged(popup->getEditNick(), "Ann Lee");
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(std::string(popup->getUiTextNickName()->GetText()), "Ann Lee");
    popup->OnNickDoneBtnUp(nullptr, 32);
    ASSERT_EQ(http.Count(5), 1);
    EXPECT_EQ(http.Of(5)[0].body["Nick"].asString(), "Ann Lee");
    EXPECT_EQ(popup->GetOldSubUiType(), 0);  // only the answer moves on
}

// m_PosIdx is the place an image holds: 2 is the front, 0 back left, 1 back right. A drag to the
// left moves each image on by one, modulo 3, so images 0, 1, 2 go to places 1, 2, 0; a drag to the
// right moves them back. The selection runs against the image number: image 2 at the front selects
// entry 0, image 1 entry 1, image 0 entry 2.
TEST_F(CharSelectTest, CarouselTurnsOnePlacePerDragAndSelectsTheFront) {
    popup->GoCharSelect();
    EXPECT_EQ(popup->GetSelectIdx(), 0);
    EXPECT_EQ(ShownName(), "Emberpup");

    Turn(-9);  // too short a step
    EXPECT_EQ(popup->GetCharImg(2).m_PosIdx, 2);

    Drag(-10);
    Drag(-30);  // while turning: ignored
    // The places change as soon as the drag is accepted, before any frame runs; a second shift
    // would have moved image 1 past the front.
    EXPECT_EQ(popup->GetCharImg(0).m_PosIdx, 1);
    EXPECT_EQ(popup->GetCharImg(1).m_PosIdx, 2);
    EXPECT_EQ(popup->GetCharImg(2).m_PosIdx, 0);
    Frames(45);
    EXPECT_EQ(popup->GetSelectIdx(), 1);
    EXPECT_EQ(ShownName(), "Tidekit");
    NUiPane* front = popup->GetCharImg(1).getUiPane();
    EXPECT_NEAR(front->getPosition().x, 300, 0.5f);
    EXPECT_NEAR(front->getPosition().y, 430, 0.5f);
    EXPECT_FLOAT_EQ(front->getScale(), 1.0f);
    EXPECT_EQ(front->getZOrder(), 2);
    EXPECT_EQ(popup->GetCharImg(0).getUiPane()->getColor().r, 153);  // 0.6 of white at the back

    // Two turns the other way: back to the start, then image 0 at the front.
    Turn(25);
    EXPECT_EQ(popup->GetSelectIdx(), 0);
    Turn(25);
    EXPECT_EQ(popup->GetCharImg(0).m_PosIdx, 2);
    EXPECT_EQ(popup->GetSelectIdx(), 2);
    EXPECT_EQ(ShownName(), "Sproutle");
    NUiPane* backLeft = popup->GetCharImg(1).getUiPane();
    EXPECT_NEAR(backLeft->getPosition().x, 121, 0.5f);
    EXPECT_NEAR(backLeft->getPosition().y, 497, 0.5f);
}

TEST_F(CharSelectTest, ConfirmSendsTheStarterAndWelcomeAsksForTheAccountAgain) {
    popup->GoCharSelect();
    Turn(-20);
    popup->OnSelectBtnUp(popup, 32);
    popup->OnConfrimCancelBtnUp(nullptr, 32);
    EXPECT_FALSE(PageShown(2));
    popup->OnSelectBtnUp(popup, 32);
    popup->OnConfrimDoneBtnUp(nullptr, 32);
    // The count covers the whole test, so it also shows that Cancel sent nothing. The request
    // carries the species id 220, not the carousel index 1.
    ASSERT_EQ(http.Count(9), 1);
    EXPECT_EQ(http.Of(9)[0].Int("nID"), 220);

    popup->OnGoWelcome();
    EXPECT_FALSE(popup->getUiPaneConfirmMsgLayout()->isVisible());
    EXPECT_TRUE(popup->getUiPaneWelcomeMsgLayout()->isVisible());
    EXPECT_FALSE(popup->GetFindTagUi(64)->isVisible()) << "the starter is taken: no way back";
    EXPECT_EQ(popup->GetOldSubUiType(), 2);

    http.Clear();
    popup->OnWelcomeDoneBtnUp(nullptr, 32);
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(http.Count(7), 1);
    EXPECT_TRUE(http.logs.empty());  // no social account linked: nothing logged
}

// The table is replaced after the window has opened, so image 1 has no record when its turn ends.
// The index and the name then both stay with the last species found.
TEST_F(CharSelectTest, MissingSpeciesLeaveTheSelectionAsItWas) {
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 247, .name = "Emberpup"}}));
    popup->GoCharSelect();
    Turn(-20);  // image 1 (220) comes to the front but is not in the table
    EXPECT_EQ(popup->GetSelectIdx(), 0);
    EXPECT_EQ(ShownName(), "Emberpup");
}

}  // namespace
