#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "app/bridge/NIndicator.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGuildInfo.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollShop.h"
#include "ui/NUiText.h"

namespace {

// A returning player buys everything the game sells, by touches through the director, against the stand-in
// game server: what the screen says a thing costs before it is bought is what the account loses (in the
// game and on the server alike), and the player is told what came.
class PriceSession : public testsupport::LiveGame {
protected:
    struct Sids {
        int material = 0, material2 = 0, evolving = 0;
    };

    void SetUp() override {
        LiveGame::SetUp();
        if (HasFatalFailure()) return;
        // As the application's start does; the timed input blocks of the result displays need it running.
        g_pNIndicator->Init();
        server->withWorld([&](testsupport::StandInWorld& w) {
            SeeEveryTutorial(w);
            ClearFirstWorld(w);
            FillFirstParty(w);
            NJson::Value& s = w.state();
            s["cash"] = 1000;
            s["gold"] = 60000;
            s["friendPoint"] = 3000;
            s["freeCard"] = 0;  // the paid single draw
            s["stamina"] = 0;   // so that the refill has something to fill
            sids.material = w.AddMonster(4, 1)["SID"].asInt();
            sids.material2 = w.AddMonster(7, 1)["SID"].asInt();
            NJson::Value& grown = w.AddMonster(1, 20);  // at its maximum level and enhancement
            grown["EnLev"] = 5;
            sids.evolving = grown["SID"].asInt();
            w.AddItem(1, 2);
            w.AddItem(6, 1);
        });
    }

    // The gems, gold, friend points and stamina of the account; the game's and the server's must agree.
    struct Purse {
        int gems, gold, points, stamina;
    };
    Purse Mine() {
        const Purse mine{g_pNMyInfo->m_Cash, g_pNMyInfo->m_Gold, g_pNMyInfo->m_FriendPoint,
                         g_pNMyInfo->m_CurStamina};
        const NJson::Value s = ServerState();
        EXPECT_EQ(mine.gems, s["cash"].asInt());
        EXPECT_EQ(mine.gold, s["gold"].asInt());
        EXPECT_EQ(mine.points, s["friendPoint"].asInt());
        EXPECT_EQ(mine.stamina, s["stamina"].asInt());
        return mine;
    }

    // The number a text shows, its thousands separators left out.
    static int Number(const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::atoi(digits.c_str());
    }
    static std::string Text(NUiGame* root, int tag) {
        auto* t = root ? dynamic_cast<NUiText*>(root->GetFindTagUi(tag)) : nullptr;
        return t && t->GetText() ? t->GetText() : "";
    }
    static NUiGameLobbyMgr* Screens() { return NModelUtil::LobbyMgr(); }
    static NUiGamePopUpBase* PopUp(int type) { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type)); }

    bool Open(eLOBBY_UI_TYPE screen) {
        Screens()->SetLobbyUiVisible(screen, false);
        return Step(3, [screen] { return Screens()->m_CurUiType == screen; }) && Settle();
    }
    // Every window closed, whatever it is waiting for (the capsule machine waits for the player's touches).
    void CloseWindows() {
        std::vector<int> open;
        for (engine::Node* child : g_pNPopUpMgr->getChildren())
            if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child)) open.push_back(int(p->GetPopUpType()));
        for (int type : open) g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(type));
        Step(2, [] { return g_pNPopUpMgr->getChildren().empty(); });
        Settle();
    }
    // The question a buy button opens, and its confirm pressed; the question's words.
    std::string AskAndConfirm(engine::Node* button, int question, const std::string& what) {
        EXPECT_TRUE(Press(button)) << what << ": the button was not reached" << LastWords();
        EXPECT_TRUE(Step(2, [question] { return PopUp(question) != nullptr; }))
            << what << ": no question " << question << LastWords();
        NUiGamePopUpBase* ask = PopUp(question);
        if (!ask) return "";
        const std::string words = popups.asked.back().contents;
        Step(0.5f);  // the question opens
        EXPECT_TRUE(Press(ask->GetFindTagUi(6))) << what << ": the confirm was not reached";
        EXPECT_TRUE(Settle()) << what << LastWords();
        return words;
    }
    // The question named the amount that was taken.
    static void ExpectAsked(const std::string& what, const std::string& words, int taken) {
        EXPECT_GT(taken, 0) << what << ": nothing was taken";
        EXPECT_NE(words.find(NHelper::GetCommaString(taken)), std::string::npos)
            << what << ": the question \"" << words << "\" does not name the " << taken << " taken";
    }
    bool Told(size_t from, int type) const {
        for (size_t i = from; i < popups.asked.size(); ++i)
            if (popups.asked[i].type == type) return true;
        return false;
    }

    static NJson::Value Guild(const NJson::Value& state) {
        for (const NJson::Value& g : state["guilds"])
            if (g["GuildID"].asInt() == state["guild"].asInt()) return g;
        return NJson::Value();
    }

    Sids sids;
};

TEST_F(PriceSession, WhatTheScreenAsksIsWhatIsTaken) {
    ASSERT_TRUE(EnterLobby()) << LastWords();

    // An enhancement: the screen's price and chance, the question, the gold taken and the chance kept.
    ASSERT_TRUE(Open(eLOBBY_UI_MONSTER)) << LastWords();
    NUiGameMonster* box = Screens()->getUiGameMonster();
    auto boxButton = [box](int sid) { return BoxSlotButton(box, sid); };
    auto cardButton = [&](int sid, int tag) {
        ASSERT_TRUE(Press(boxButton(sid))) << "box monster " << sid << LastWords();
        ASSERT_TRUE(Step(2, [] { return PopUp(6) != nullptr; })) << LastWords();
        Step(1);  // the card opens
        ASSERT_TRUE(Press(PopUp(6)->GetFindTagUi(tag))) << "card button " << tag << LastWords();
        Settle();
    };
    {
        SCOPED_TRACE("an enhancement");
        const int base = sids.material;
        cardButton(base, 70);
        ASSERT_EQ(box->m_SubUiType, 4);
        ASSERT_TRUE(Press(boxButton(sids.material2))) << LastWords();
        ASSERT_TRUE(Step(3, [] { return PopUp(44) == nullptr; }) && Settle());
        const int price = Number(box->getUiTextEnhancePrice()->GetText());
        const int chance = Number(box->getUiTextEnhanceSucess()->GetText());
        const int level = g_pNMyInfo->GetPlayerInfoServerIdx(base)->nEnhanceLevel;
        const Purse before = Mine();
        const size_t asked = popups.asked.size();
        const std::string words = AskAndConfirm(box->GetFindTagUi(143), 28, "the enhancement");
        ASSERT_TRUE(Step(10, [] { return g_pNLobby->m_EnhanceSrcIdx < 0; }) && Settle()) << LastWords();
        const int taken = before.gold - Mine().gold;
        ExpectAsked("the enhancement", words, taken);
        EXPECT_EQ(price, taken);
        EXPECT_EQ(chance, 100);  // same grades
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(base)->nEnhanceLevel, level + 1) << "a sure try failed";
        EXPECT_TRUE(Told(asked, 6)) << "no card showed the enhanced monster" << LastWords();
        CloseWindows();
        Press(box->GetFindTagUi(104));
        Settle();
    }
    {
        SCOPED_TRACE("an evolution");
        cardButton(sids.evolving, 73);
        ASSERT_EQ(box->m_SubUiType, 6);
        const int price = Number(box->getUiTextEvPrice()->GetText());
        const Purse before = Mine();
        const size_t asked = popups.asked.size();
        ASSERT_TRUE(Press(box->GetFindTagUi(367))) << LastWords();
        ASSERT_TRUE(Step(15, [&] { return Told(asked, 6); }) && Settle())
            << "no card showed the evolved monster" << LastWords();
        EXPECT_EQ(before.gold - Mine().gold, price);
        EXPECT_GT(price, 0);
        CloseWindows();
        Press(box->GetFindTagUi(104));
        Settle();
    }
    // A sale from the card: its question names the gold that comes.
    {
        SCOPED_TRACE("a sale");
        ASSERT_TRUE(Press(boxButton(sids.material))) << LastWords();
        ASSERT_TRUE(Step(2, [] { return PopUp(6) != nullptr; })) << LastWords();
        Step(1);  // the card opens
        const Purse before = Mine();
        const std::string words = AskAndConfirm(PopUp(6)->GetFindTagUi(61), 29, "the sale");
        const int gained = Mine().gold - before.gold;
        ExpectAsked("the sale", words, gained);
        EXPECT_EQ(words,
                  NFormat::Str(g_pNTblString->GetString(1145).c_str(), NHelper::GetCommaString(gained)));
        EXPECT_EQ(g_pNMyInfo->GetPlayerInfoServerIdx(sids.material), nullptr);
        CloseWindows();
    }

    // The draws: the screen's price labels, the question, what is taken and the capsule machine.
    ASSERT_TRUE(Open(eLOBBY_UI_GOTCHA)) << LastWords();
    NUiGameGotcha* gacha = Screens()->getUiGameGotcha();
    const struct {
        const char* what;
        int button, label, question, result;
        int Purse::*currency;
    } draws[] = {
        {"one friend-point draw", 14, 18, 30, 8, &Purse::points},
        {"ten friend-point draws", 20, 24, 31, 8, &Purse::points},
        {"one gem draw", 31, 35, 32, 8, &Purse::gems},
        {"ten gem draws", 37, 41, 33, 8, &Purse::gems},
        {"the special draw", 63, 67, 72, 73, &Purse::gems},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.what);
        const int label = Number(Text(gacha, d.label));
        const Purse before = Mine();
        const size_t asked = popups.asked.size();
        const std::string words = AskAndConfirm(gacha->GetFindTagUi(d.button), d.question, d.what);
        const int taken = before.*d.currency - Mine().*d.currency;
        ExpectAsked(d.what, words, taken);
        EXPECT_EQ(label, taken) << "the screen's price label";
        EXPECT_TRUE(Told(asked, d.result)) << "no window showed what the draw brought" << LastWords();
        CloseWindows();
    }

    // The shop's game-currency rows: the question names the gems, and the answer says what came.
    ASSERT_TRUE(Open(eLOBBY_UI_SHOP)) << LastWords();
    NUiGameShop* shop = Screens()->getUiGameShop();
    const struct {
        const char* what;
        int page, id;
    } rows[] = {{"the stamina refill", 39, 4}, {"five box slots", 35, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(Press(shop->GetFindTagUi(r.page))) << LastWords();
        Settle();
        engine::Node* buy = nullptr;
        for (int i = 0; i < shop->getScroll()->GetUiListCount(); ++i)
            if (shop->getScroll()->GetRow(i)->m_nID == r.id) buy = shop->getScroll()->GetRow(i)->getUiBtn();
        ASSERT_NE(buy, nullptr);
        const Purse before = Mine();
        const int slots = g_pNMyInfo->m_MaxCharSlot;
        const size_t asked = popups.asked.size();
        const std::string words = AskAndConfirm(buy, 42, r.what);
        const Purse after = Mine();
        ExpectAsked(r.what, words, before.gems - after.gems);
        EXPECT_TRUE(after.stamina > before.stamina || g_pNMyInfo->m_MaxCharSlot > slots) << "nothing came";
        EXPECT_EQ(ServerState()["maxCharSlot"].asInt(), g_pNMyInfo->m_MaxCharSlot);
        EXPECT_TRUE(Told(asked + 1, 1)) << "no message said what came" << LastWords();
        CloseWindows();
    }

    // A new guild: the window's price, the gems taken and the new guild's page.
    {
        SCOPED_TRACE("a new guild");
        ASSERT_TRUE(Open(eLOBBY_UI_GUILD)) << LastWords();
        NUiGameGuild* guild = Screens()->getUiGameGuild();
        ASSERT_TRUE(Press(guild->GetFindTagUi(159))) << LastWords();
        ASSERT_TRUE(Step(2, [] { return PopUp(51) != nullptr; }) && Settle());
        auto* create = dynamic_cast<NUiGamePopUpGuildCreate*>(PopUp(51));
        ASSERT_NE(create, nullptr);
        const int price = Number(Text(create, 44));
        ASSERT_TRUE(Press(create->GetFindTagUi(7))) << LastWords();
        ASSERT_TRUE(create->getpEditName()->hasKeyboard());
        create->getpEditName()->insertText("Pricers");
        create->getpEditName()->returnKey();
        // The seventh mark (frame 6, labelled 7) is chosen in the chooser.
        ASSERT_TRUE(Press(create->GetFindTagUi(13))) << LastWords();
        Step(0.5f);
        ASSERT_GE(create->GetMarkItems().size(), 2u);
        ASSERT_TRUE(Press(create->GetMarkItems()[1]->m_Slot[1].getUiBtn())) << LastWords();
        ASSERT_TRUE(Press(create->GetFindTagUi(77))) << LastWords();
        const Purse before = Mine();
        ASSERT_TRUE(Press(create->GetFindTagUi(39))) << LastWords();
        ASSERT_TRUE(Settle()) << LastWords();
        EXPECT_EQ(before.gems - Mine().gems, price);
        EXPECT_GT(g_pNGuildInfo->m_MyGuild.nGuildID, 0) << LastWords();
        EXPECT_EQ(PopUp(51), nullptr);
        EXPECT_EQ(guild->m_SubUiType, 2) << "the new guild's page";
        // The page names the place the guild ranking gives the new guild.
        int place = 0;
        for (int i = 0; i < g_pNGuildInfo->GetGuildRankCount(); ++i)
            if (g_pNGuildInfo->GetGuildRankIdx(i)->nGuildID == g_pNGuildInfo->m_MyGuild.nGuildID)
                place = g_pNGuildInfo->GetGuildRankIdx(i)->nRank;
        EXPECT_GT(place, 0) << "the new guild is not in the ranking";
        EXPECT_EQ(Number(Text(guild, 62)), place);
        // The guild keeps the mark chosen and its page shows that mark of the guild marks.
        EXPECT_EQ(Guild(ServerState())["mark"].asInt(), 6);
        NUiPane* mark = guild->getUiPaneMyIcon();
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(mark->GetPaneSheet(), nullptr);
        EXPECT_NE(std::string(mark->GetPaneSheet()->GetSheetPath()).find("ui_nqb_guild_icon"),
                  std::string::npos);
        EXPECT_EQ(mark->GetSprIdx(), 6);
    }

    // A player-versus-player battle: the stamina its button shows is the stamina it takes.
    {
        SCOPED_TRACE("a player-versus-player battle");
        ASSERT_TRUE(Open(eLOBBY_UI_LOBBY)) << LastWords();
        ASSERT_TRUE(Press(Screens()->getUiGameLobby()->GetFindTagUi(164))) << LastWords();
        ASSERT_TRUE(Step(5, [] { return Screens()->getUiGameQuest() != nullptr; }) && Settle())
            << LastWords();
        NUiGameQuest* quest = Screens()->getUiGameQuest();
        // On the way, the ranking page lists the ranking.
        ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_PVP_RANK);
        ASSERT_GT(g_pNMyInfo->GetPvPRankInfoCount(), 0);
        NUiGameQuest::NScrollPvPRank* ranking = quest->getUiScrollBattleRank();
        ASSERT_NE(ranking, nullptr);
        ASSERT_GT(ranking->GetUiListCount(), 0);
        bool listed = true;
        for (engine::Node* n = ranking->GetRow(0)->getUiPane(); n; n = n->getParent())
            listed = listed && n->isVisible();
        EXPECT_TRUE(listed) << "the ranking's first row is hidden";
        EXPECT_EQ(std::string(ranking->GetRow(0)->getUiTextName()->GetText()),
                  g_pNMyInfo->GetPvPRankInfoIdx(0)->NickName);
        ASSERT_TRUE(Press(quest->GetFindTagUi(412))) << LastWords();
        ASSERT_TRUE(Settle()) << LastWords();
        ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_READY);
        const int shown = -std::atoi(Text(quest, 317).c_str());
        const Purse before = Mine();
        ASSERT_TRUE(Press(quest->GetFindTagUi(312))) << LastWords();
        ASSERT_TRUE(Step(5, [&] { return RequestCount(eHttp_PvPStart) > 0; }) && Settle()) << LastWords();
        EXPECT_EQ(before.stamina - Mine().stamina, shown);
        EXPECT_EQ(shown, 2);
    }
}

}  // namespace
