/*
 * Drives the guild windows (skills, create and edit, another guild's summary, arena) against
 * recorded pop-ups and recorded requests, with no server behind them. A test puts values into the
 * shared guild and player models, opens a window by its type number, taps widgets found by tag,
 * and then reads labels, refusals and request fields. Server answers are handed to the connector's
 * handler directly. The models are global, so they have to be filled before a window opens, and
 * loops that open a window repeatedly close it and run frames before the next pass.
 */
#include <string>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "engine/render/Image.h"
#include "engine/widgets/EditBox.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "lobby/LobbyScreenTest.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpGuildArena.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpMgr.h"
#include "tools/lib/NsprWriter.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiScrollGuildMember.h"

namespace {

// The player's user id in these tests. MyGuild() uses kMe + 1 as the master's id when the player
// should be an ordinary member.
constexpr int kMe = 100;

// The guild windows over the compiled sample data set, with the popup manager running on the scene.
class GuildWindows : public lobbytest::LobbyScreenTest {
protected:
    // The base set-up comes first because it provides the scene that the popup manager is attached
    // to. The user id is set last, and MyGuild() relies on it to make the player the master.
    void SetUp() override {
        LobbyScreenTest::SetUp();
        scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
        g_pNMyInfo->m_UID = kMe;
    }
    // Undoes SetUp in reverse: open popups go first, then the manager leaves the scene, and the
    // base class tears down what remains. The manager is a global that outlives one test, so a
    // popup left in it would carry over into the next.
    void TearDown() override {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        NSingleton<NIndicator>::ResetInstance();  // the arena's screen switch holds one level
        LobbyScreenTest::TearDown();
    }

    // The player's guild: level, points, and whether the player is its master.
    static void MyGuild(int level, int points, bool master, std::vector<int> skills = {0, 0, 0, 0}) {
        stGuildInfo& g = g_pNGuildInfo->m_MyGuild;
        g.nGuildID = 7;
        g.nLevel = level;
        g.nPoint = points;
        g.nMasterUID = master ? kMe : kMe + 1;
        // Reads four entries without a size check, so a caller that passes its own list must give
        // one value per skill kind, with 0 for a kind the guild doesn't own.
        for (int k = 0; k < 4; ++k) g.nSkill[k] = skills[k];
    }
    // Opens a window by its numeric type and casts it to the expected class. The result is null if
    // the popup has another class, which is why callers assert on it before use.
    template <class T>
    T* Open(int type) {
        return dynamic_cast<T*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, nullptr));
    }
    // A null pane counts as hidden, so a false result doesn't tell a missing pane from an
    // invisible one.
    static bool Visible(NUiPane* pane) { return pane && pane->isVisible(); }
    // The pointer refers to an element inside the recorded list, so it must not be kept across
    // another popup opening or a clear of that list.
    const testsupport::RecordingPopUpMgr::Asked* LastAsked() const {
        return popups.asked.empty() ? nullptr : &popups.asked.back();
    }
    // The popups opened after the window itself, as (type, string id).
    std::vector<std::pair<int, int>> Refusals() const {
        std::vector<std::pair<int, int>> out;
        // Index 0 is skipped because it is the window under test. This holds as long as the list
        // was empty when that window opened, so loops clear it at the start of a pass.
        for (size_t i = 1; i < popups.asked.size(); ++i)
            out.emplace_back(popups.asked[i].type, popups.asked[i].contentsId);
        return out;
    }

    testsupport::RecordedRequests http;
};

// --- guild skills

TEST_F(GuildWindows, SkillSlotsShowOwnedLockedAndOpenLevels) {
    MyGuild(3, 1500, true, {2, 0, 0, 0});  // kind 0 owns its level-2 row
    auto* popup = Open<NUiGamePopUpGuildSkill>(52);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(Text(popup->getUiTextHavePoint()), "1,500");
    EXPECT_FALSE(Visible(popup->getUiPaneBuy()));
    // With guild level 3 and skill row 2 owned, kind 0 splits into three groups: j = 0 and 1 are
    // owned and show their icon, j = 2 is open for purchase with no icon, and from j = 3 on the
    // slot is locked and its button disabled.
    for (int j = 0; j < NUiGamePopUpGuildSkill::kLevelCount; ++j) {
        SCOPED_TRACE(j);
        auto& row = popup->GetSkillItem(j);
        ASSERT_NE(row.getUiPane(), nullptr);
        // Widgets in the repeated rows have their tags shifted by 1000 per row, so the level label
        // is 24 in row 0 and 2024 in row 2.
        EXPECT_EQ(Text(NUiGame::GetFindTagUi(row.getUiPane(), 24 + 1000 * j)),
                  Str(66) + std::to_string(j + 1));
        const auto& kind0 = row.m_Slot[0];
        EXPECT_EQ(kind0.m_SkillID, j + 1);
        EXPECT_EQ(Visible(kind0.getUiPaneIcon()), j < 2);
        EXPECT_EQ(Visible(kind0.getUiPaneBg()), j < 2);
        EXPECT_EQ(Visible(kind0.getUiPaneLock()), j >= 3);
        EXPECT_EQ(kind0.getUiBtn()->isEnabled(), j < 3);
        // Skill ids are the kind times 100 plus the level. Kind 3 therefore starts at 301 in row
        // 0, while kind 0 above simply runs 1, 2, 3.
        EXPECT_EQ(row.m_Slot[3].m_SkillID, 300 + j + 1);
        EXPECT_FALSE(Visible(row.m_Slot[3].getUiPaneIcon()));
    }
    // Rows stack downwards from the header, one row and a gap apart.
    EXPECT_GT(popup->GetSkillItem(0).getUiPane()->getPositionY(),
              popup->GetSkillItem(1).getUiPane()->getPositionY());
}

// A tap has two outcomes that exclude each other: the buy pane for a master whose guild lacks the
// skill, or the tip for an owned skill or a player who isn't the master.
TEST_F(GuildWindows, SkillTapOpensTheBuyPaneOnlyForTheMasterAndAMissingSkill) {
    struct Case {
        bool master;
        int owned;  // kind-1 row the guild has
        bool buy;
    } cases[] = {{true, 0, true}, {true, 101, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.owned);
        MyGuild(5, 100, c.master, {0, c.owned, 0, 0});
        auto* popup = Open<NUiGamePopUpGuildSkill>(52);
        ASSERT_NE(popup, nullptr);
        Tap(popup->GetSkillItem(0).m_Slot[1].getUiBtn());
        EXPECT_EQ(Visible(popup->getUiPaneBuy()), c.buy);
        EXPECT_EQ(Visible(popup->GetTip().getUiPane()), !c.buy);
        // Record 101 is kind 1 at level 1, the skill behind the slot tapped above.
        const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(101);
        if (c.buy) {
            EXPECT_EQ(popup->GetSelectSkillID(), 101);
            EXPECT_EQ(Text(popup->getUiTextName()), NHelper::GetGuildSkillString(row, true));
            EXPECT_EQ(Text(popup->getUiTextPricePoint()), NHelper::GetCommaString(int(row->nPricePoint)));
            // While the pane is up, other slots do nothing.
            Tap(popup->GetSkillItem(0).m_Slot[2].getUiBtn());
            // The tap just made was on kind 2, whose level 1 row is 201. The selection staying at
            // 101 shows that the tap was ignored.
            EXPECT_EQ(popup->GetSelectSkillID(), 101);
        } else {
            EXPECT_EQ(Text(popup->GetTip().getUiText()), NHelper::GetGuildSkillString(row, false));
        }
        // Closes the window and lets its closing run out, so the next case opens a fresh one with
        // the new guild values.
        popup->SetUiVisible(false);
        Frames(40);
    }
}

// Each price is tried at its exact amount and one below it, to pin the comparison: having exactly
// the price is enough. Paying with points needs no gems and paying with gems needs no points, as
// the zero in the other column shows.
TEST_F(GuildWindows, BuyingChecksTheMasterPointsAndGems) {
    const TblGuildSKill* row = g_pNTblGuildSKill->GetRecord(1);
    ASSERT_NE(row, nullptr);
    // Prices come from the table row, so the boundary cases stay right when the sample data
    // changes.
    const int pricePoint = row->nPricePoint, priceCash = row->nPriceCash;
    struct Case {
        const char* name;
        bool master;
        int points, cash;
        bool gems;
        int bCash;                    // request sent with this flag, or -1
        std::pair<int, int> refusal;  // popup type and string, when refused
        bool closes;
    } cases[] = {
        {"points", true, pricePoint, 0, false, 0, {}, false},
        {"too few points", true, pricePoint - 1, 0, false, -1, {1, 1584}, false},
        {"gems", true, 0, priceCash, true, 1, {}, false},
        {"too few gems", true, 0, priceCash - 1, true, -1, {15, 176}, true},
        {"not the master", false, 99999, 99999, true, -1, {1, 1585}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.asked.clear();
        http.Clear();
        // The guild is set up with the player as master whatever the case says, because the buy
        // pane opens for a master alone.
        MyGuild(5, c.points, true);
        g_pNMyInfo->m_Cash = c.cash;
        auto* popup = Open<NUiGamePopUpGuildSkill>(52);
        ASSERT_NE(popup, nullptr);
        Tap(popup->GetSkillItem(0).m_Slot[0].getUiBtn());
        // Mastership is changed only after the pane is up. That is the way to reach the check made
        // at the moment of buying, since a non-master's slot tap would have ended in the tip.
        g_pNGuildInfo->m_MyGuild.nMasterUID = c.master ? kMe : kMe + 1;
        // The two buy buttons differ by tag: 49 pays with gems and sends bCash 1, 55 pays with
        // points and sends bCash 0.
        Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(c.gems ? 49 : 55)));
        if (c.bCash >= 0) {
            ASSERT_EQ(http.Count(167), 1);
            EXPECT_EQ(http.Of(167)[0].Int("nID"), 1);
            EXPECT_EQ(http.Of(167)[0].Int("bCash"), c.bCash);
            EXPECT_TRUE(Refusals().empty());
        } else {
            EXPECT_EQ(http.Count(167), 0);
            EXPECT_EQ(Refusals(), (std::vector<std::pair<int, int>>{c.refusal}));
        }
        // Running short of gems is the one case here that closes the skill window; the other
        // refusals and the sent requests leave it open.
        EXPECT_EQ(popup->IsClosing(), c.closes);
        popup->SetUiVisible(false);
        Frames(40);
    }
}

TEST_F(GuildWindows, ASuccessfulPurchaseRedrawsTheSlotsAndHidesTheBuyPane) {
    MyGuild(5, 1000, true);
    auto* popup = Open<NUiGamePopUpGuildSkill>(52);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetSkillItem(0).m_Slot[2].getUiBtn());
    ASSERT_TRUE(Visible(popup->getUiPaneBuy()));
    NJson::Value answer(NJson::objectValue);
    answer["Result"] = "1";
    // The answer numbers skills from one, so skill3 fills index 2 of the guild's skills. The value
    // 201 is kind 2 at level 1, the slot tapped above. All fields are strings, including the
    // numeric ones.
    answer["skill3"] = "201";
    answer["point"] = "900";
    g_Http->RecvGuildSkillBuyAck(answer);
    EXPECT_FALSE(Visible(popup->getUiPaneBuy()));
    EXPECT_TRUE(Visible(popup->GetSkillItem(0).m_Slot[2].getUiPaneIcon()));
    // The label shows the 900 from the answer rather than the 1000 set at the start, so the window
    // takes the balance it is told.
    EXPECT_EQ(Text(popup->getUiTextHavePoint()), "900");
}

// --- guild create and edit

class GuildCreate : public GuildWindows {
protected:
    // The mode is applied after the window opens, and it decides whether the widgets are set up
    // for a new guild or filled from the player's own.
    NUiGamePopUpGuildCreate* OpenCreate(bool create) {
        auto* popup = Open<NUiGamePopUpGuildCreate>(51);
        if (popup) popup->SetCreateMode(create);
        return popup;
    }
    // Opens the keyboard before inserting text and leaves it open, so a test can choose how the
    // box is left. The assertion on a null box returns from this helper alone; the calling test
    // carries on.
    static void Type(engine::EditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        box->openKeyboard();
        box->insertText(text);
    }
    // Confirms that "cheat" is on the prohibited list. The masking and refusal tests depend on
    // that word, and without this check a missing list would look like a fault in the window.
    void LoadProhibitedSample() { ASSERT_TRUE(NHelper::GetIsProhibitWord("cheat")); }
};

// Each refused row breaks a single rule, so its string id identifies the rule that stopped it. The
// limits are tested from both sides: 49 gems are refused and 50 pass, eleven characters are
// refused and ten pass, three line breaks are refused and two pass.
TEST_F(GuildCreate, CreateChecksInOrderAndSendsTheSettings) {
    LoadProhibitedSample();
    // Each syllable takes three bytes in UTF-8, so this name is 30 bytes long but ten characters.
    // It passes only if the limit counts characters.
    const std::string ten =
        "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
        "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80";  // ten syllables
    struct Case {
        const char* what;
        int guild, cash;
        std::string name, notice;
        std::pair<int, int> refusal;  // none: the request goes
    } cases[] = {
        {"in a guild", 3, 100, "Knights", "", {1, 1564}},
        {"49 gems", 0, 49, "Knights", "", {15, 176}},
        {"no name", 0, 50, "", "", {1, 1565}},
        {"eleven characters", 0, 50, ten + "a", "", {1, 1566}},
        {"prohibited word", 0, 50, "Xcheat", "", {1, 1634}},
        {"three line breaks", 0, 50, "Knights", "a\nb\nc\nd", {1, 1647}},
        {"ten multi-byte characters and two line breaks", 0, 50, ten, "a\nb\nc", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popups.asked.clear();
        http.Clear();
        g_pNGuildInfo->m_MyGuild.nGuildID = c.guild;
        g_pNMyInfo->m_Cash = c.cash;
        auto* popup = OpenCreate(true);
        ASSERT_NE(popup, nullptr);
        // The texts go straight into the labels, past the edit boxes, so the checks under test are
        // the ones made when the create button is tapped.
        popup->getUiTextName()->SetText(c.name.c_str());
        popup->getUiTextNotice()->SetText(c.notice.c_str());
        Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(39)));
        // An empty pair in the table is (0, 0), so a zero popup type means that no refusal is
        // expected and the request must go out.
        if (c.refusal.first) {
            EXPECT_EQ(Refusals(), (std::vector<std::pair<int, int>>{c.refusal}));
            EXPECT_EQ(http.Count(137), 0);
        } else {
            EXPECT_TRUE(Refusals().empty());
            ASSERT_EQ(http.Count(137), 1);
            EXPECT_EQ(http.Of(137)[0].body["Name"].asString(), c.name);
            EXPECT_EQ(http.Of(137)[0].body["Noti"].asString(), c.notice);
        }
        popup->SetUiVisible(false);
        Frames(40);
    }
}

// The taps add up to the values in the request. The level goes 1, 50, 1, 2 and the status 0, 2, 0,
// 1, so Limit is 2 and Status is 1, while Mark stays 0 because no mark is chosen.
TEST_F(GuildCreate, ArrowsWrapAndTheRequestCarriesWhatWasChosen) {
    g_pNMyInfo->m_Cash = 50;
    auto* popup = OpenCreate(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->getUiTextCutLevel()), "1");
    auto tap = [&](int tag) { Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(tag))); };
    tap(20);  // 1 down is 50
    EXPECT_EQ(popup->GetCutLevel(), 50);
    EXPECT_EQ(Text(popup->getUiTextCutLevel()), "50");
    tap(21);  // 50 up is 1
    EXPECT_EQ(popup->GetCutLevel(), 1);
    tap(21);
    tap(26);  // status 0 left is 2
    EXPECT_EQ(popup->GetStatus(), 2);
    EXPECT_EQ(Text(popup->getUiTextState()), Str(1523));
    EXPECT_EQ(Text(popup->getUiTextStateInfo()), Str(1524));
    tap(27);
    EXPECT_EQ(popup->GetStatus(), 0);
    tap(27);

    // The label follows the box while the keyboard is still open, so creating the guild needs no
    // return key first.
    Type(popup->getpEditName(), "Knights");
    EXPECT_EQ(Text(popup->getUiTextName()), "Knights");
    tap(39);
    ASSERT_EQ(http.Count(137), 1);
    const auto rq = http.Of(137)[0];
    EXPECT_EQ(rq.body["Name"].asString(), "Knights");
    EXPECT_EQ(rq.Int("Limit"), 2);
    EXPECT_EQ(rq.Int("Status"), 1);
    EXPECT_EQ(rq.Int("Mark"), 0);
}

TEST_F(GuildCreate, TheNoticeIsMaskedOnEveryWayOutOfItsBox) {
    LoadProhibitedSample();
    struct Case {
        const char* way;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // get the window as an argument.
        void (*leave)(NUiGamePopUpGuildCreate*);
    } cases[] = {
        {"return key", [](NUiGamePopUpGuildCreate* p) { p->getpEditNotice()->returnKey(); }},
        {"keyboard closed", [](NUiGamePopUpGuildCreate* p) { p->getpEditNotice()->closeKeyboard(); }},
        {"name box opened", [](NUiGamePopUpGuildCreate* p) { p->getpEditName()->openKeyboard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        auto* popup = OpenCreate(true);
        ASSERT_NE(popup, nullptr);
        Type(popup->getpEditNotice(), "no cheat here");
        EXPECT_EQ(Text(popup->getUiTextNotice()), "no cheat here");  // shown as typed while typing
        // The three exits must give the same masked text. In the last one the notice box is never
        // closed explicitly; opening the name box is what ends its editing.
        c.leave(popup);
        EXPECT_EQ(Text(popup->getUiTextNotice()), "no *** here");
        // The third way out leaves the name box with the keyboard, so it is closed before the
        // window goes away.
        popup->getpEditName()->closeKeyboard();
        popup->SetUiVisible(false);
        Frames(40);
    }
    // Whatever the text shows, the request never carries a prohibited word or more than fifty characters.
    g_pNMyInfo->m_Cash = 50;
    MyGuild(2, 0, true);
    auto* popup = OpenCreate(false);
    ASSERT_NE(popup, nullptr);
    // Shows that masking comes before cutting. The text has 64 characters; masking turns "hack"
    // into three asterisks and leaves 63, and the cut to 50 keeps the asterisks and 47 x. Cutting
    // first would leave 46 x and a notice of 49 characters.
    popup->getUiTextNotice()->SetText((std::string("hack") + std::string(60, 'x')).c_str());
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(49)));
    ASSERT_EQ(http.Count(145), 1);
    EXPECT_EQ(http.Of(145)[0].body["Noti"].asString(), "***" + std::string(47, 'x'));
}

// Edit mode fills the window from the player's guild, so the model must be complete before the
// window opens. Values that aren't touched, such as the limit of 12 and mark 3, have to come back
// unchanged in the request.
TEST_F(GuildCreate, EditModeShowsTheGuildAndSendsItsChanges) {
    MyGuild(4, 0, true);
    stGuildInfo& g = g_pNGuildInfo->m_MyGuild;
    g.Name = "Seven";
    g.Notice = "line one";
    g.nLimitLev = 12;
    g.nStatus = 7;  // outside the three states: shown as the first
    g.nMark = 3;
    auto* popup = OpenCreate(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->GetFindTagUi(5)), Str(1528));
    // These widgets are hidden in edit mode, while 45 is shown and the window body takes a height
    // of 550.
    for (int tag : {6, 10, 33, 35}) EXPECT_FALSE(Visible(popup->GetFindTagUi(tag))) << tag;
    EXPECT_TRUE(Visible(popup->GetFindTagUi(45)));
    EXPECT_EQ(popup->GetFindTagUi(2)->getContentSize().height, 550);
    EXPECT_EQ(Text(popup->getUiTextName()), "Seven");
    EXPECT_EQ(Text(popup->getUiTextCutLevel()), "12");
    EXPECT_EQ(popup->GetStatus(), 0);
    EXPECT_EQ(Text(popup->getUiTextNotice()), "line one");
    EXPECT_EQ(popup->GetMark(), 3);

    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(7)));
    EXPECT_FALSE(popup->getpEditName()->hasKeyboard());  // the name stays
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(30)));
    EXPECT_TRUE(popup->getpEditNotice()->hasKeyboard());
    // The text is added to the existing "line one", which makes four lines and three breaks, one
    // more than allowed, so saving is refused with string 1647.
    popup->getpEditNotice()->insertText("\nline two\nthree\nfour");
    popup->getpEditNotice()->returnKey();
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(49)));
    EXPECT_EQ(Refusals(), (std::vector<std::pair<int, int>>{{1, 1647}}));
    popup->getpEditNotice()->openKeyboard();
    // Five deletions remove "four" and the break before it. Two breaks remain, which is the most a
    // notice may have, so the same button now sends the request.
    for (int i = 0; i < 5; ++i) popup->getpEditNotice()->deleteBackward();
    popup->getpEditNotice()->returnKey();
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(49)));
    ASSERT_EQ(http.Count(145), 1);
    const auto rq = http.Of(145)[0];
    EXPECT_EQ(rq.body["Noti"].asString(), "line one\nline two\nthree");
    EXPECT_EQ(rq.Int("Limit"), 12);
    EXPECT_EQ(rq.Int("Mark"), 3);

    // Cleared so that the earlier refusal can't be taken for the dialog: if the next tap opened
    // nothing, LastAsked() would be null.
    popups.asked.clear();
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(52)));
    ASSERT_NE(LastAsked(), nullptr);
    EXPECT_EQ(LastAsked()->type, 56);
    EXPECT_EQ(LastAsked()->contentsId, 1577);
}

// Twelve marks at five per row need three rows, and the last row holds two, marks 10 and 11. Its
// other three buttons must be hidden.
TEST_F(GuildCreate, TheMarkChooserHasARowPerFiveMarks) {
    // A mark sheet of twelve frames ahead of the sample data.
    const std::string dir = testsupport::FreshTestDir("qb_guild_marks_");
    testsupport::NsprSheet sheet;
    sheet.image = "marks.png";
    for (int i = 0; i < 12; ++i) {
        testsupport::NsprSprite s;
        s.x = static_cast<uint16_t>(i * 8);
        s.w = s.h = 8;
        sheet.sprites.push_back(s);
    }
    // Twelve frames of 8 pixels make a sheet 96 wide and 8 high, with four bytes per pixel. Every
    // byte is 255, as the test looks at frame indexes and not at the picture.
    std::vector<uint8_t> px(96 * 8 * 4, 255);
    ASSERT_TRUE(engine::Image::writePNG(dir + sheet.image, px.data(), 96, 8));
    ASSERT_TRUE(testsupport::WriteNsprFile(dir + "ui_nqb_guild_icon.nspr", sheet));
    engine::FileUtils::getInstance().addSearchPath(dir, true);

    auto* popup = OpenCreate(true);
    ASSERT_NE(popup, nullptr);
    const auto& rows = popup->GetMarkItems();
    ASSERT_EQ(rows.size(), 3u);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(Visible(rows[2]->m_Slot[j].getUiBtn()), j < 2) << j;
    // A mark's index is its row times five plus its column, so row 2, column 1 shows frame 11.
    EXPECT_EQ(rows[2]->m_Slot[1].getUiBtn()->GetSprIdx(), 11);
    EXPECT_TRUE(Visible(rows[0]->m_Slot[0].getUiPaneSelect()));

    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(13)));
    EXPECT_TRUE(Visible(popup->getUiPaneIconSelect()));
    // Row 1, column 2 is mark 7. Selecting it must also clear the frame around mark 0, since one
    // mark is selected at a time.
    Tap(rows[1]->m_Slot[2].getUiBtn());
    EXPECT_EQ(popup->GetMark(), 7);
    EXPECT_TRUE(Visible(rows[1]->m_Slot[2].getUiPaneSelect()));
    EXPECT_FALSE(Visible(rows[0]->m_Slot[0].getUiPaneSelect()));
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(74)));  // closing keeps the choice, not the preview
    EXPECT_FALSE(Visible(popup->getUiPaneIconSelect()));
    EXPECT_EQ(popup->getUiPaneIcon()->GetSprIdx(), 0);
    EXPECT_EQ(popup->GetMark(), 7);
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(13)));
    // Button 77 is what carries the chosen mark over to the window's icon. After closing with 74,
    // GetMark() was already 7 while the icon still showed frame 0.
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(77)));
    EXPECT_EQ(popup->getUiPaneIcon()->GetSprIdx(), 7);
}

// --- another guild

class OtherGuild : public GuildWindows {
protected:
    // Builds a member of guild 9, the guild that Show() displays. The arguments are the fields
    // that sorting and the master lookup are tested with.
    static stGuildMemberInfo Member(int uid, int pos, int level, const char* nick) {
        stGuildMemberInfo m;
        m.nUID = uid;
        m.nGuildID = 9;
        m.nPos = pos;
        m.nUserLev = level;
        m.NickName = nick;
        return m;
    }
    // Opens the window and feeds it in the order it needs: guild data first, then the members one
    // at a time, then the sort, and finally the update that draws the result. The master is given
    // by user id, so a test can name one who isn't among the members.
    NUiGamePopUpGuildInfo* Show(int masterUid) {
        auto* popup = Open<NUiGamePopUpGuildInfo>(50);
        if (!popup) return nullptr;
        stGuildInfo g;
        g.nGuildID = 9;
        // The name contains a format marker on purpose. If it were ever used as a format string
        // instead of a value, the displayed text would differ.
        g.Name = "Nine %s";
        g.nLevel = 3;
        g.nExp = 1500;
        g.nPoint = 12345;
        g.nMasterUID = masterUid;
        // Skill row 104 is kind 1 at level 4; the other kinds keep their default and are shown as
        // level 0.
        g.nSkill[1] = 104;
        g.nMaxUser = 30;
        g.nRank = 5;
        g.Notice = "Welcome";
        popup->SetGuildInfo(g);
        // The members are added out of order, with the master in the middle, so the expected order
        // can't come from insertion.
        for (const auto& m : {Member(3, 2, 10, "cy"), Member(1, 1, 5, "boss"), Member(2, 2, 10, "ab")})
            popup->AddGuildMember(m);
        popup->SortGuildMember();
        popup->UpdateGuild();
        return popup;
    }
};

TEST_F(OtherGuild, ShowsTheSummaryAndTheMembersMasterFirst) {
    auto* popup = Show(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->getUiTextLevel()), Str(66) + "3");
    EXPECT_EQ(Text(popup->getUiTextName()), "Nine %s");
    EXPECT_EQ(Text(popup->getUiTextRank()), "5");
    EXPECT_EQ(Text(popup->getUiTextPoint()), "12,345");
    EXPECT_EQ(Text(popup->getUiTextNotice()), "Welcome");
    EXPECT_EQ(Text(popup->getUiTextMasterName()), "boss");
    // The bar and the text must agree: 1500 of the 3000 shown is a rate of 0.5.
    EXPECT_EQ(Text(popup->getUiTextExp()), "1500 / 3000");
    EXPECT_FLOAT_EQ(popup->getUiBarExp()->GetRate(), 0.5f);
    // The first number counts the three members added, and the second is the guild's own limit of
    // 30.
    EXPECT_EQ(Text(popup->GetMemberCount().getUiTextCount()), "3/30");
    const std::string skills[] = {"0", "4", "0", "0"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(popup->getUiSkillLevel(k)), Str(66) + skills[k]) << k;

    std::vector<std::string> order;
    for (int i = 0; i < popup->GetGuildMemberCount(); ++i)
        order.push_back(popup->GetGuildMemberIdx(i)->NickName);
    // The master leads despite the lowest level, 5. The other two share position and level, and
    // "ab" comes before "cy" although it was added later.
    EXPECT_EQ(order, (std::vector<std::string>{"boss", "ab", "cy"}));
    // With three members the valid indexes are 0 to 2, and one step outside at either end gives
    // null.
    EXPECT_EQ(popup->GetGuildMemberIdx(3), nullptr);
    EXPECT_EQ(popup->GetGuildMemberIdx(-1), nullptr);
    ASSERT_NE(popup->getScrollMember(), nullptr);
    EXPECT_EQ(popup->getScrollMember()->GetUiListCount() > 0, true);
    EXPECT_EQ(Text(popup->getScrollMember()->GetRow(0)->getUiTextName()), "boss");

    // Join is offered to a player without a guild only.
    EXPECT_TRUE(Visible(popup->GetFindTagUi(58)));
    EXPECT_FALSE(Visible(popup->GetFindTagUi(65)));
}

// The members have user ids 1, 2 and 3, so master 77 matches none of them and the name label stays
// empty.
TEST_F(OtherGuild, AMasterMissingFromTheListLeavesTheMasterTextAlone) {
    auto* popup = Show(77);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->getUiTextMasterName()), "");
}

TEST_F(OtherGuild, JoinAsksWithTheGuildNameAsAValue) {
    auto* popup = Show(1);
    ASSERT_NE(popup, nullptr);
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(62)));
    ASSERT_NE(LastAsked(), nullptr);
    EXPECT_EQ(LastAsked()->type, 54);
    // The guild name goes in as an argument to the message, so its own "%s" must come out
    // literally.
    EXPECT_EQ(LastAsked()->contents, NFormat::Str(Str(1531).c_str(), "Nine %s"));
    NUiGamePopUpBase* ask = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(54));
    ASSERT_NE(ask, nullptr);
    // The question carries the guild's id as text, so whoever handles the reply knows which guild
    // was meant.
    EXPECT_EQ(ask->GetCustomData(), "9");
}

TEST_F(OtherGuild, SkillButtonsShowTheOwnedOrTheBareKind) {
    auto* popup = Show(1);
    ASSERT_NE(popup, nullptr);
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(26)));
    // This button belongs to kind 1, which the guild owns at level 4, so the tip describes record
    // 104.
    EXPECT_EQ(Text(popup->GetTip().getUiText()),
              NHelper::GetGuildSkillString(g_pNTblGuildSKill->GetRecord(104), false));
    Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(32)));
    // Kind 3 isn't owned, so there is no record to describe and the text is built from the kind
    // number instead.
    EXPECT_EQ(Text(popup->GetTip().getUiText()), NHelper::GetGuildSkillString(3, false));
    EXPECT_TRUE(Visible(popup->GetTip().getUiPane()));
    Frames(200);  // two seconds and the fade
    EXPECT_FALSE(Visible(popup->GetTip().getUiPane()));
}

// --- guild arena

TEST_F(GuildWindows, ArenaOpensTheQuestScreenInTheChosenMode) {
    const std::pair<int, eGAME_MODE> cases[] = {{10, eGAME_MODE_GUILD_RAID}, {15, eGAME_MODE_GUILD_PVP}};
    for (auto [button, mode] : cases) {
        SCOPED_TRACE(button);
        // Mode and next screen are reset on each pass, so values left by the first button can't
        // satisfy the checks for the second.
        g_pNStage->SetGameMode(eGAME_MODE_QUEST);
        g_pNLobby->m_NextUiType = 0;
        auto* popup = Open<NUiGamePopUpGuildArena>(59);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Text(popup->GetFindTagUi(9)), Str(1504));
        Tap(dynamic_cast<NUiButton*>(popup->GetFindTagUi(button)));
        EXPECT_EQ(g_pNStage->GetGameMode(), mode);
        EXPECT_EQ(g_pNLobby->m_NextUiType, eLOBBY_UI_QUEST);
        // The window closes itself after the choice, so this loop needs no SetUiVisible(false) and
        // just runs frames until it is gone.
        EXPECT_TRUE(popup->IsClosing());
        Frames(40);
    }
}

}  // namespace
