#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/NGameApp.h"
#include "battle/NGameScene.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "battle/NUiGameResult.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/EditBox.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGameConfig.h"
#include "model/NGuildInfo.h"
#include "model/NModelUtil.h"
#include "model/NMyInfo.h"
#include "net/NAnswerRead.h"
#include "net/NChatInfo.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpDayEvent.h"
#include "popup/NUiGamePopUpGuildInfo.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpOpenCapsule.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpShop.h"
#include "popup/NUiGamePopUpSort.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "popup/NUiGamePopUpStageFriend.h"
#include "support/LiveGame.h"
#include "support/ReadableUi.h"

namespace {

// One player's session through the whole game, headless, against the game, log, chat and download
// stand-ins. Anything a player would be stuck on fails it: no touch possible for 10 simulated seconds
// outside a scene fade, a file of the data set that is not there, or an answer the game drops.
// With QB_GALLERY_DIR set it also draws off screen and writes a picture of every screen and window into
// that folder, with an index page (scripts/gallery).
class WholeSession : public testsupport::ObservedWholeGame {
protected:
    void SetUp() override {
        ObservedWholeGame::SetUp();
        if (const char* dir = std::getenv("QB_GALLERY_DIR"); dir && *dir) {
            std::string error;
            ASSERT_TRUE(context.create(600, 960, &error)) << error;
            NGameApp::ApplyFrameSize(600, 960);
            engine::Director::getInstance()->onSurfaceCreated();
            gallery = dir;
        }
    }
    void TearDown() override {
        ObservedWholeGame::TearDown();
        if (gallery.empty()) return;
        std::ofstream index(gallery + "/index.html");
        index << "<!doctype html><meta charset=\"utf-8\"><title>Quirbos screens</title>\n"
                 "<style>figure{display:inline-block;margin:8px}img{width:300px;border:1px solid #888}"
                 "</style>\n<h1>Every screen and window</h1>\n";
        for (const auto& [file, title] : shots)
            index << "<figure><a href=\"" << file << "\"><img src=\"" << file << "\"></a><figcaption>"
                  << title << "</figcaption></figure>\n";
        context.destroy();
    }

    // What is on screen now: every button says what it does and every text fits its box, in the
    // session's language; and a picture of it for the gallery.
    void Shot(const std::string& file, const std::string& title) {
        Step(0.1f);
        // The picture first: with a GL context the check draws over the frame.
        if (!gallery.empty() && language == eLANGUAGE_TYPE_EN && context.writePNG(gallery + "/" + file))
            shots.emplace_back(file, title);
        for (const std::string& fault :
             testsupport::UnreadableUi(engine::Director::getInstance()->getRunningScene()))
            ADD_FAILURE() << title << " (language " << language << "): " << fault;
    }
    // The session plays in this language, as a player who chose it on an earlier run.
    void PlayIn(int lang) {
        language = lang;
        g_pNGameConfig->SetLanguage(lang, false);
    }

    // After each step of the session: nothing stuck, nothing dropped, and the step's own check.
    void Check(const std::string& where, bool ok) {
        EXPECT_TRUE(ok) << where << " did not come to rest" << LastWords();
        EXPECT_LT(session.LongestWait(), 10.0f)
            << where << ": no touch possible for " << session.LongestWait() << " s" << LastWords();
        EXPECT_TRUE(dropped.empty()) << where << ": dropped " << (dropped.empty() ? "" : dropped.front())
                                     << LastWords();
        session.ClearLongestWait();
        dropped.clear();
    }

    // Auto play until the mode's result screen shows with its report answered; a party that falls
    // declines the revive, as a player might.
    NUiGameResult* PlayToResult(const std::string& mode, int resultProtocol) {
        const size_t reported = RequestCount(resultProtocol);
        bool ended = false;
        for (int i = 0; i < 40 && !ended; ++i)
            ended = Step(15, [&] {
                if (g_pNStage->GetStageState() == eSTAGE_STATE_STAGE_FAIL &&
                    g_pNPopUpMgr->GetPopUp(static_cast<eUI_POPUP_TYPE>(12)))
                    g_pNStage->NotResurrectionProc();
                NUiGameResult* result = RunningResult();
                return RequestCount(resultProtocol) > reported && result && result->isVisible();
            });
        Check(mode + " to its result (stage state " + std::to_string(int(g_pNStage->GetStageState())) + ")",
              ended);
        if (!ended) return nullptr;
        Check(mode + " result", Settle(30));
        return RunningResult();
    }

    // The result's lobby button, into a settled lobby on its main screen.
    void BackToLobby(const std::string& mode, NUiGameResult* result, int lobbyButton) {
        ASSERT_NE(result, nullptr) << mode;
        Tap(result->GetFindTagUi(lobbyButton));
        Check(mode + " back to the lobby", Step(30, [] { return InLobby(); }) && Settle());
        EXPECT_EQ(NModelUtil::LobbyMgr()->m_CurUiType, eLOBBY_UI_LOBBY) << mode;
        for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
        Check(mode + ": the lobby's windows closed", Settle());
    }

    // A window opened the way its opener in the game opens it, with the data it gives: a message with its
    // text, a card with a monster of the account, a friend's party from the server's answer.
    NUiGamePopUpBase* OpenAsTheGameDoes(int type) {
        auto str = [](int id) { return g_pNTblString->GetString(id); };
        auto text = [&](int id, auto... args) { return NFormat::Str(str(id).c_str(), args...); };
        auto message = [&](const std::string& contents) {
            return g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, contents.c_str());
        };
        auto last = [type] {
            NUiGamePopUpBase* found = nullptr;
            for (engine::Node* child : g_pNPopUpMgr->getChildren())
                if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child);
                    p && p->GetPopUpType() == type && p->IsShow())
                    found = p;
            return found;
        };
        // A window the server's answer opens: the request, then the answer.
        auto answered = [&](const std::function<void()>& send) {
            send();
            Settle();
            EXPECT_NE(last(), nullptr) << "popup " << type << ": the answer opened nothing" << LastWords();
            return last();
        };
        stPlayerInfo* monster = g_pNMyInfo->GetPlayerInfoIdx(0);
        const std::string nick = "Player";
        switch (type) {
            case 1:
                return message(str(1284));
            case 2:
                return message("Do you want to exit the game?");
            case 7:
                return message(str(171));
            case 12:
                return message(str(144));
            case 14:
                return message(str(182));
            case 15:
                return message(str(176));
            case 16:
                return message(str(1029));
            case 20:
                return message(text(1142, nick));
            case 24:
                return message(str(1129));
            case 25:
                return message(str(1130));
            case 27:
                return message(str(1132));
            case 28:
                return message(text(1144, NHelper::GetCommaString(1200)));
            case 29:
                return message(text(1145, NHelper::GetCommaString(300)));
            case 30:
                return message(text(1150, NHelper::GetCommaString(200)));
            case 31:
                return message(text(1151, NHelper::GetCommaString(2000)));
            case 32:
                return message(text(1152, NHelper::GetCommaString(5)));
            case 33:
                return message(text(1153, NHelper::GetCommaString(50)));
            case 36:
                return message(str(1161));
            case 37:
                return message(str(1163));
            case 38:
                return message(str(1296));
            case 42:
                g_pNMyInfo->BuyItem(5);
                return last();  // the shop's buy step
            case 45:
                return message(str(1268));
            case 47:
                return message(str(1012));
            case 54:
                return message(text(1531, std::string("Guild")));
            case 55:
                return message(text(1540, std::string("Guild")));
            case 56:
                return message(str(1577));
            case 57:
                return message(text(1538, nick));
            case 58:
                return message(text(1537, nick));
            case 60:
                return message("Please check your connection.");
            case 61:
                return message(str(1668));
            case 68:
                return message(str(1710));
            case 69:
                return message(str(1711));
            case 70:
                return message(str(1708));
            case 71:
                return message(str(1709));
            case 72:
                return message(text(1152, NHelper::GetCommaString(5)));
            case 74:
                return message(str(1719));
            case 75:
                return message(str(1728));
            case 76:
                return message(text(1731, str(10), 1));
            case 67: {
                NUiGamePopUpBase* popup = message("");
                if (popup) popup->SetContentsText(text(1145, NHelper::GetCommaString(300)).c_str());
                return popup;
            }
            case 3: {
                auto* w = dynamic_cast<NUiGamePopUpPartyChange*>(message(""));
                if (w) w->SetInfo(0);
                return w;
            }
            case 6: {
                auto* w = dynamic_cast<NUiGamePopUpInfo*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr));
                if (w && monster) w->SetInfo(*monster, false, false, false);
                return w;
            }
            case 8:
                return answered([] { g_Http->SendFriendGotchaReq(1); });
            case 9: {
                auto* w = dynamic_cast<NUiGamePopUpOpenCapsule*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(9), nullptr, nullptr));
                if (w && monster) w->SetGetInfo(stGetMonsterInfo(*monster, 9));
                return w;
            }
            case 22: {
                auto* w = dynamic_cast<NUiGamePopUpStageFriend*>(
                    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(22), nullptr, nullptr));
                if (w) w->SetStageTableID(101, false);
                return w;
            }
            case 23:
                if (g_pNMyInfo->GetFriendInfoCount() > 0) {
                    const int uid = g_pNMyInfo->GetFriendInfoIdx(0)->nFID;
                    return answered([uid] { g_Http->SendFriendPartyInfoReq(uid); });
                }
                break;
            case 39: {
                auto* w = dynamic_cast<NUiGamePopUpDayEvent*>(message(""));
                if (w) w->SetInfo(3);
                return w;
            }
            case 40: {
                auto* w = dynamic_cast<NUiGamePopUpSort*>(message(""));
                if (w) w->SetInfo(nullptr, NUiGamePopUpSort::eSORT_UI_TYPE_BOX);
                return w;
            }
            case 41: {
                auto* w = dynamic_cast<NUiGamePopUpSortFriend*>(message(""));
                if (w) w->SetInfo(nullptr, NUiGamePopUpSortFriend::eSORT_FRIEND_UI_TYPE_FRIEND);
                return w;
            }
            case 46: {
                auto* w = dynamic_cast<NUiGamePopUpShop*>(message(""));
                if (w && w->getUiGameShop()) w->getUiGameShop()->SetSubUiType(0);
                return w;
            }
            case 50:
                return answered([] { g_Http->SendGuildOtherInfoReq(1); });
            default:
                break;
        }
        return g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, nullptr);
    }

    engine::OffscreenContext context;
    std::string gallery;
    int language = eLANGUAGE_TYPE_EN;
    // Kept across the tests of the program, so that the index lists every session's pictures.
    static inline std::vector<std::pair<std::string, std::string>> shots;
};

const char* const kScreenNames[] = {"Lobby", "Quest",    "Monsters", "Shop",    "Capsule draw", "Friends",
                                    "Mail",  "Missions", "Guild",    "Options", "Chat"};

class WholeSessionInLanguage : public WholeSession, public ::testing::WithParamInterface<int> {};

TEST_P(WholeSessionInLanguage, EveryScreenAndWindowFromTheLaunch) {
    PlayIn(GetParam());
    // A player who has been through the tutorial: its overlay waits for touches on its targets and is
    // walked through by its own tests.
    int materials[3] = {}, grown = 0;
    server->withWorld([&](testsupport::StandInWorld& w) {
        SeeEveryTutorial(w);
        // For the pictures of the lobby's party carousel and of the stage lists: a third member beside the
        // two the starter choice brings, a second party, and the first rounds cleared.
        w.state()["parties"][0][2] = w.AddMonster(4, 8)["SID"];
        w.state()["parties"][1][0] = w.AddMonster(7, 3)["SID"];
        for (int id : {101, 102, 103}) {
            NJson::Value cleared(NJson::objectValue);
            cleared["nID"] = id;
            cleared["State"] = 2;
            w.state()["stages"].append(cleared);
        }
        // For the monster screen's pages with a choice made: monsters to enhance and sell, one at its
        // maximum level and enhancement to evolve, and evolution materials at hand.
        for (int& sid : materials) sid = w.AddMonster(4, 1)["SID"].asInt();
        NJson::Value& top = w.AddMonster(1, 20);
        top["EnLev"] = 5;
        grown = top["SID"].asInt();
        w.AddItem(1, 2);
        w.AddItem(6, 1);
    });
    ASSERT_TRUE(LaunchIntoLobby());
    Check("the launch", true);
    ASSERT_EQ(g_pNGameConfig->GetLanguage(), GetParam());
    Shot("lobby_start.png", "Lobby at the start (daily log-in calendar)");
    // The player confirms what the lobby start opened.
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    Check("the start's windows closed", Settle());
    Shot("lobby.png", "Lobby");

    // Every lobby screen, each from the main screen and back, as its menu button and back button do.
    NUiGameLobbyMgr* screens = NModelUtil::LobbyMgr();
    for (int id = eLOBBY_UI_QUEST; id <= eLOBBY_UI_CHAT; ++id) {
        const std::string where = "screen " + std::to_string(id);
        screens->SetLobbyUiVisible(static_cast<char>(id), false);
        Check(where, Settle() && screens->m_CurUiType == id);
        if (id == eLOBBY_UI_CHAT) {
            // A line typed and sent comes back from the chat server and shows on the screen.
            NUiGameChat* chat = screens->getUiGameChat();
            Tap(chat->GetFindTagUi(18));
            chat->getEditChat()->insertText("hello from the session");
            chat->getEditChat()->returnKey();
            Tap(chat->GetFindTagUi(27));
            // The echo comes over the chat socket, which no frame waits for: a loaded machine is given
            // real time for it.
            Check("a chat line", Step(30, [] {
                      if (g_pNChatInfo->GetChannelChatCount() > 0) return true;
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      return false;
                  }));
            EXPECT_NE(std::string(chat->GetNormalLines()[0]->GetText()).find("hello from the session"),
                      std::string::npos);
        }
        Shot("screen_" + std::to_string(id) + ".png", kScreenNames[id]);
        screens->SetLobbyUiVisible(eLOBBY_UI_LOBBY, false);
        Check(where + " and back", Settle() && screens->m_CurUiType == eLOBBY_UI_LOBBY);
    }

    // The stage lists with their cleared rounds, opened from the world map, and the way back by the back key.
    {
        NUiGameLobby* lobby = screens->getUiGameLobby();
        ASSERT_NE(lobby, nullptr);
        Tap(lobby->GetFindTagUi(170));
        Check("the world map", Settle() && screens->m_CurUiType == eLOBBY_UI_QUEST);
        NUiGameQuest* quest = screens->getUiGameQuest();
        ASSERT_NE(quest, nullptr);
        quest->SetSelectNormalWorld(100);
        Check("the first world's stage list", Settle());
        Shot("quest_stages.png", "Quest: a world's stage list with cleared rounds");
        engine::Director::getInstance()->handleKeyBack();
        Check("back to the world map", Settle() && quest->m_SubUiType == NUiGameQuest::eQUEST_SUB_WORLD);
        if (g_pNMyInfo->GetSpecialStageInfoCount() > 0) {
            quest->SetSelectSpecialWorld(g_pNMyInfo->GetSpecialStageInfoIdx(0)->nID);
            Check("a special world's stage list", Settle());
            Shot("quest_special_stages.png", "Quest: a special world's stage list");
            engine::Director::getInstance()->handleKeyBack();
            Check("back to the world map", Settle());
        }
        engine::Director::getInstance()->handleKeyBack();
        Check("back to the lobby", Settle() && screens->m_CurUiType == eLOBBY_UI_LOBBY);
    }

    // What a finger opens from a screen: a touch through the director, and the screen settles.
    auto press = [&](const std::string& where, engine::Node* control) {
        EXPECT_TRUE(Press(control)) << where << ": not reached by a finger" << LastWords();
        Check(where, Settle());
    };
    auto popUp = [](int type) { return g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(type)); };
    auto closeAll = [&](const std::string& where) {
        for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
        Check(where, Settle());
    };
    auto openScreen = [&](const std::string& where, int id) {
        screens->SetLobbyUiVisible(static_cast<char>(id), false);
        Check(where, Settle() && screens->m_CurUiType == id);
    };

    // The monster screen's pages with a choice made, each by the player's touches from the box: an
    // enhancement with its base and material, an evolution with its materials at hand, a sale of several.
    {
        openScreen("the monster screen", eLOBBY_UI_MONSTER);
        NUiGameMonster* box = screens->getUiGameMonster();
        ASSERT_NE(box, nullptr);
        auto slot = [box](int sid) { return BoxSlotButton(box, sid); };
        // A box monster's card, and one of its buttons.
        auto fromCard = [&](const std::string& where, int sid, int button) {
            press(where + ": the card", slot(sid));
            NUiGamePopUpBase* card = popUp(6);
            ASSERT_NE(card, nullptr) << where << LastWords();
            Step(1);  // the card opens
            press(where, card->GetFindTagUi(button));
        };
        ASSERT_NO_FATAL_FAILURE(fromCard("the enhancement", materials[0], 70));
        EXPECT_EQ(box->m_SubUiType, 4);
        press("the enhancement's material", slot(materials[1]));
        Check("the material's move", Step(3, [] { return !g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(44)); }));
        EXPECT_EQ(g_pNLobby->m_EnhanceSrcIdx, materials[1]);
        Shot("monster_enhance.png", "Monsters: an enhancement with its base and material");
        press("back from the enhancement", box->getUiBtnBack());
        ASSERT_NO_FATAL_FAILURE(fromCard("the evolution", grown, 73));
        EXPECT_EQ(box->m_SubUiType, 6);
        Shot("monster_evolution.png", "Monsters: an evolution with its materials");
        press("back from the evolution", box->getUiBtnBack());
        press("the sale", box->GetFindTagUi(263));
        EXPECT_EQ(box->m_SubUiType, 3);
        for (int sid : materials) press("a monster to sell", slot(sid));
        EXPECT_EQ(g_pNMyInfo->GetSellSIDList().size(), std::size(materials));
        Shot("monster_sell.png", "Monsters: a sale of several");
        press("the sale's question", box->GetFindTagUi(271));
        EXPECT_NE(popUp(67), nullptr) << "the sale asked nothing" << LastWords();
        Step(1);  // the question opens
        Shot("monster_sell_question.png", "Monsters: the question of a sale of several");
        closeAll("the sale's question closed");
        press("the sale given up", box->GetFindTagUi(274));
    }

    // A friend's card from the friend list.
    {
        openScreen("the friend screen", eLOBBY_UI_FRIEND);
        NUiGameFriend* friends = screens->getUiGameFriend();
        ASSERT_FALSE(friends->GetGameFrItems().empty());
        press("a friend's card", friends->GetGameFrItems()[0]->m_CharUi.getUiBtn());
        EXPECT_NE(popUp(23), nullptr) << "the friend's card did not open" << LastWords();
        Step(1);  // the card opens
        Shot("friend_card.png", "Friends: a friend's card");
        closeAll("the friend's card closed");
    }

    // The mailbox's other tabs, with what their mails bring.
    {
        openScreen("the mailbox", eLOBBY_UI_MAIL);
        NUiGameMail* mail = screens->getUiGameMail();
        ASSERT_NE(mail, nullptr);
        for (int tab : {1, 2}) {
            press("mail tab " + std::to_string(tab), mail->GetFindTagUi(35 + 6 * tab));
            EXPECT_EQ(mail->m_SubUiType, tab);
            Shot("mail_tab_" + std::to_string(tab) + ".png", "Mail: tab " + std::to_string(tab));
        }
    }

    // A member's card in another guild's window, both opened from the guild ranking.
    {
        openScreen("the guild screen", eLOBBY_UI_GUILD);
        NuiScrollGuildRank* ranking = screens->getUiGameGuild()->getScrollRank();
        ASSERT_NE(ranking, nullptr);
        ASSERT_GT(ranking->GetUiListCount(), 0);
        press("another guild", ranking->GetRow(0)->getUiBtnInfo());
        auto* guild = dynamic_cast<NUiGamePopUpGuildInfo*>(popUp(50));
        ASSERT_NE(guild, nullptr) << LastWords();
        Step(1);  // the window opens
        NUiScrollGuildMember* members = guild->getScrollMember();
        ASSERT_NE(members, nullptr);
        ASSERT_GT(members->GetUiListCount(), 0);
        press("a member's card", members->GetRow(0)->getUiBtnInfo());
        EXPECT_NE(popUp(23), nullptr) << "the member's card did not open" << LastWords();
        Step(1);
        Shot("guild_member_card.png", "Guild: another guild's member card");
        closeAll("the guild windows closed");
    }
    openScreen("back to the lobby", eLOBBY_UI_LOBBY);

    // Every window of the catalogue opens and closes, each on its own.
    auto holds = [](engine::Node* popup) {
        for (engine::Node* child : g_pNPopUpMgr->getChildren())
            if (child == popup) return true;
        return false;
    };
    for (int type = 1; type <= eUI_POPUP_TYPE_MAX; ++type) {
        const std::string where = "popup " + std::to_string(type);
        for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
        NUiGamePopUpBase* popup = OpenAsTheGameDoes(type);
        EXPECT_NE(popup, nullptr) << where << " opens nothing";
        Check(where, Step(1));
        if (popup) Shot("popup_" + std::to_string(type) + ".png", "Popup " + std::to_string(type));
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(type));
        Check(where + " closed", Settle());
        if (holds(popup)) {
            std::string open;
            for (engine::Node* child : g_pNPopUpMgr->getChildren())
                if (auto* p = dynamic_cast<NUiGamePopUpBase*>(child))
                    open += " " + std::to_string(int(p->GetPopUpType())) + (p->IsShow() ? "" : "(closed)") +
                            (p == popup ? "*" : "");
            ADD_FAILURE() << where << " does not close; open:" << open;
        }
    }

    ReportMissing();
}

// A returning guild member plays one stage of each mode by auto play, from the lobby's buttons to the
// result and back, in each language; the battles draw from the pinned seed, so a run repeats.
TEST_P(WholeSessionInLanguage, OneStageOfEachModeByAutoPlay) {
    PlayIn(GetParam());
    server->withWorld([](testsupport::StandInWorld& w) {
        NJson::Value& s = w.state();
        SeeEveryTutorial(w);
        // Auto play opens on a cleared stage: the player has cleared the first world before,
        ClearFirstWorld(w);
        // has chosen a starter and filled a first party (PvP and the guild's battles ask for it),
        s["nick"] = "Player";
        s["select"] = 1;
        int slot = 0;
        for (const auto& [id, species] : w.tables().species)
            if (species.grade == 0 && slot < 3) {
                const int sid = w.AddMonster(id, 10)["SID"].asInt();
                s["parties"][0][slot++] = sid;
            }
        // and belongs to a guild, whose raid and battle of the week are open.
        s["guild"] = 1;
        for (NJson::Value& g : s["guilds"])
            if (g["GuildID"].asInt() == 1) g["members"].append(s["uid"]);
        // The guild's earlier entries have worn this week's raid bosses down to a last hit each (a boss
        // that survives a hit calls its fallen back, so full ones outlast any single entry).
        for (NJson::Value& boss : testsupport::StandInRaid(w)["bosses"]) boss["nMobHP"] = 40;
    });
    ASSERT_TRUE(LaunchIntoLobby());
    for (int i = 0; i < 10 && g_pNPopUpMgr->CloseFrontPopUp(); ++i) Step(0.5f);
    Check("the launch", Settle());
    ASSERT_TRUE(g_pNMyInfo->IsFullParty());
    ASSERT_TRUE(g_pNGuildInfo->IsInGuild());
    g_pNGameConfig->SetAutoPlay(true);
    NUiGameLobbyMgr* mgr = NModelUtil::LobbyMgr();
    auto quest = [mgr] { return mgr->getUiGameQuest(); };
    auto sub = [&] { return quest() ? int(quest()->m_SubUiType) : -1; };
    // Each page on the way is checked and pictured too.
    auto shoot = [&](const std::string& where) {
        std::string file = "way_" + where + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        Shot(file, "On the way: " + where);
    };
    auto fromLobby = [&](const std::string& where, int button, int expectSub) {
        Tap(mgr->getUiGameLobby()->GetFindTagUi(button));
        Check(where, Step(5, [&] { return mgr->m_CurUiType == eLOBBY_UI_QUEST && quest(); }) && Settle());
        EXPECT_EQ(sub(), expectSub) << where << LastWords();
        shoot(where);
    };
    // A player can only touch a button that is on screen.
    auto press = [&](const std::string& where, int button) {
        engine::Node* node = quest()->GetFindTagUi(button);
        bool shown = node != nullptr;
        for (engine::Node* n = node; n && shown; n = n->getParent()) shown = n->isVisible();
        EXPECT_TRUE(shown) << where << ": button " << button << " is not on screen";
        Tap(node);
    };
    auto tapQuest = [&](const std::string& where, int button, int expectSub) {
        press(where, button);
        Check(where, Settle());
        EXPECT_EQ(sub(), expectSub) << where << LastWords();
        shoot(where);
    };
    // The guild arena window's choice opens the quest screen in that mode.
    auto fromArena = [&](const std::string& where, int choice, int expectSub) {
        Tap(mgr->getUiGameLobby()->GetFindTagUi(167));
        Check(where + ": the arena window", Step(1));
        NUiGamePopUpBase* arena = g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(59));
        ASSERT_NE(arena, nullptr) << where << LastWords();
        Tap(arena->GetFindTagUi(choice));
        Check(where, Step(5, [&] { return mgr->m_CurUiType == eLOBBY_UI_QUEST && quest(); }) && Settle());
        EXPECT_EQ(sub(), expectSub) << where << LastWords();
        shoot(where);
    };

    // From the start request's answer to the lobby again, with pictures of the battle and its result. The
    // battle scene is on once the answer came; outside a quest, auto play is the battle's own switch, which
    // the player turns on.
    auto play = [&](const std::string& mode, int startButton, int startProtocol, eGAME_MODE gameMode,
                    int resultProtocol, int lobbyButton, const std::string& stem) {
        // Counted before the press: the stand-in may have the request before the next line runs.
        const size_t started = RequestCount(startProtocol);
        press(mode + " start", startButton);
        auto battle = [] {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            return scene && dynamic_cast<NGameScene*>(scene->getChildByTag(NGameScene::kTag));
        };
        Check(mode + " starts", Step(15, [&] { return RequestCount(startProtocol) > started && battle(); }));
        EXPECT_EQ(g_pNStage->GetGameMode(), gameMode) << mode;
        NUiGameBasic* display = g_pNStage->GetUiBattleMgr()->getUiGameBasic();
        ASSERT_NE(display, nullptr) << mode;
        if (!g_pNStage->GetPlayerMgr()->GetAiMode()) Tap(display->getpBtnAi());
        EXPECT_TRUE(g_pNStage->GetPlayerMgr()->GetAiMode()) << mode << ": auto play is off";
        Step(3);
        Shot("battle_" + stem + ".png", mode + ": the battle");
        // The battle again once the party's first turn has come: a guild battle's walls stand by then.
        if (Step(15, [] { return g_pNStage->GetStageState() == eSTAGE_STATE_TURN_PLAYER; }))
            Shot("battle_" + stem + "_turn.png", mode + ": the party's first turn");
        NUiGameResult* result = PlayToResult(mode, resultProtocol);
        Shot("result_" + stem + ".png", mode + ": the result");
        {
            // The same result once it has shown everything, down to its end buttons.
            const int endButtons = gameMode == eGAME_MODE_QUEST        ? 96
                                   : gameMode == eGAME_MODE_PVP        ? 168
                                   : gameMode == eGAME_MODE_GUILD_RAID ? 209
                                                                       : 251;
            NUiPane* ends = result ? result->GetFindTagUi(endButtons) : nullptr;
            if (ends && Step(15, [ends] { return ends->isVisible(); }))
                Shot("result_" + stem + "_end.png", mode + ": the result, all shown");
        }
        ASSERT_NO_FATAL_FAILURE(BackToLobby(mode, result, lobbyButton));
    };

    // A normal quest stage: a world, its first round, the ready screen, a helper, start.
    fromLobby("the quest screen", 170, NUiGameQuest::eQUEST_SUB_WORLD);
    ASSERT_FALSE(quest()->GetNormalWorlds().empty());
    Tap(quest()->GetNormalWorlds()[0].button);
    Check("a world", Step(1));
    const int first = quest()->GetNormalWorlds()[0].id + 1;
    NUiButton* round = nullptr;
    for (const auto& r : quest()->GetRounds())
        if (r.id == first) round = r.button;
    ASSERT_NE(round, nullptr);
    Tap(round);
    Check("a round", Step(1));
    ASSERT_EQ(sub(), NUiGameQuest::eQUEST_SUB_READY);
    shoot("the ready screen");
    tapQuest("the helpers", 309, NUiGameQuest::eQUEST_SUB_HELPER);
    ASSERT_NE(g_pNMyInfo->GetSelectHelperInfo(), nullptr) << "the account has no helpers";
    ASSERT_NO_FATAL_FAILURE(
        play("Quest", 159, eHttp_GameStart, eGAME_MODE_QUEST, eHttp_GameResult, 103, "quest"));

    // PvP: the ranking, the ready screen, start.
    fromLobby("the PvP screen", 164, NUiGameQuest::eQUEST_SUB_PVP_RANK);
    tapQuest("the PvP ready screen", 412, NUiGameQuest::eQUEST_SUB_READY);
    ASSERT_NO_FATAL_FAILURE(play("PvP", 312, eHttp_PvPStart, eGAME_MODE_PVP, eHttp_PvPResult, 175, "pvp"));

    // The guild raid: the raid list, the ready screen, the members, start.
    fromArena("the raid screen", 10, NUiGameQuest::eQUEST_SUB_RAID_LIST);
    // Its rewards tab and back, by the tabs.
    EXPECT_TRUE(Press(quest()->GetFindTagUi(472))) << "the raid rewards tab" << LastWords();
    Check("the raid rewards", Settle());
    EXPECT_EQ(sub(), NUiGameQuest::eQUEST_SUB_RAID_REWARD);
    Shot("quest_raid_rewards.png", "Guild raid: the rewards");
    EXPECT_TRUE(Press(quest()->GetFindTagUi(468))) << "the raid list tab" << LastWords();
    Check("the raid list", Settle());
    EXPECT_EQ(sub(), NUiGameQuest::eQUEST_SUB_RAID_LIST);
    tapQuest("the raid ready screen", 462, NUiGameQuest::eQUEST_SUB_READY);
    tapQuest("the raid members", 318, NUiGameQuest::eQUEST_SUB_RAID_MEMBER);
    ASSERT_NO_FATAL_FAILURE(play("Guild raid", 99, eHttp_GuildRaidStart, eGAME_MODE_GUILD_RAID,
                                 eHttp_GuildRaidResult, 214, "raid"));

    // The guild battle: the ranking, the ready screen, the members, start.
    fromArena("the guild battle screen", 15, NUiGameQuest::eQUEST_SUB_GUILD_PVP_RANK);
    tapQuest("the guild battle ready screen", 508, NUiGameQuest::eQUEST_SUB_READY);
    tapQuest("the guild battle members", 318, NUiGameQuest::eQUEST_SUB_RAID_MEMBER);
    ASSERT_NO_FATAL_FAILURE(play("Guild PvP", 99, eHttp_GuildPvPStart, eGAME_MODE_GUILD_PVP,
                                 eHttp_GuildPvPResult, 256, "guild_pvp"));

    // Each battle was reported once and the account bar shows the server's gold.
    for (int protocol : {eHttp_GameResult, eHttp_PvPResult, eHttp_GuildRaidResult, eHttp_GuildPvPResult})
        EXPECT_EQ(RequestCount(protocol), 1u) << "result protocol " << protocol;
    EXPECT_EQ(g_pNMyInfo->m_Gold, ServerState()["gold"].asInt());
    ReportMissing();
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"English", "Japanese", "SimplifiedChinese", "TraditionalChinese",
                                         "Korean"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, WholeSessionInLanguage,
                         ::testing::Values(eLANGUAGE_TYPE_EN, eLANGUAGE_TYPE_KR, eLANGUAGE_TYPE_JP,
                                           eLANGUAGE_TYPE_CHNTRD, eLANGUAGE_TYPE_CHNSIM),
                         LanguageName);

}  // namespace
