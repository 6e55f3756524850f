// Guild raid and guild PvP requests.
#include "battle/NObject_Monster.h"
#include "battle/NStage.h"
#include "battle/NUiGameBattleMgr.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpAnswerUtil.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "ui/NUiPane.h"

using namespace NHttpAnswer;

namespace {

// Builds the JSON requests for guild raids and guild PvP, and applies the server's answers to the
// shared guild, player and stage objects. Both modes follow the same path: an info answer fills
// NGuildInfo, a start answer stores m_BattleKey and the opponents and enters the game scene, and a
// result request sends that key back. The raid start also depends on the map id left by the info
// answer, so information has to arrive before a start. Answers that carry a new gold total replace
// the local one, and the logs receive the values from before and after.
constexpr int kMaxEntries = 5;

// Shared by both start requests, so raid and PvP name the player, the party and the battle items
// in the same way. SID is the server index of the monster in party position 0, while the item
// slots count from 1 to 3.
void SetStartKeys(NJson::Value& v) {
    NHttpConnector::SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    NHttpConnector::SetJsonInt(v, "SID", g_pNMyInfo->GetCurPartyPlayerServerIdx(0));
    NHttpConnector::SetJsonInt(v, "Item1", g_pNMyInfo->GetIsBattleItem(1));
    NHttpConnector::SetJsonInt(v, "Item2", g_pNMyInfo->GetIsBattleItem(2));
    NHttpConnector::SetJsonInt(v, "Item3", g_pNMyInfo->GetIsBattleItem(3));
}

// The quest screen when it is the one shown and shows one of these sub-screens.
NUiGameQuest* ShownQuest(int subA, int subB) {
    // The scene test comes first and short-circuits, so outside the lobby Screens() is not asked
    // for anything. A caller gets null both when another screen is up and when the quest screen
    // shows a different sub-screen, and then just leaves the button alone.
    if (!InScene(eSCENE_TYPE_LOBBY) || Screens()->m_CurUiType != eLOBBY_UI_QUEST) return nullptr;
    NUiGameQuest* quest = Screens()->getUiGameQuest();
    if (!quest || (quest->m_SubUiType != subA && quest->m_SubUiType != subB)) return nullptr;
    return quest;
}

void ShowButton(engine::Node* button, bool visible) {
    if (button) button->setVisible(visible);
}

// The way out of a battle that ended without a result window: back to the lobby through the refresh chain.
void BackToLobby(NHttpConnector* http, int returnType) {
    // The return type is set before the request goes out, so it is already in place for whatever
    // the refresh chain does with it.
    g_pNLobby->m_ReturnType = returnType;
    http->SendNormalStageEventListReq();
}

}  // namespace

void NHttpConnector::SendGuildRaidInfoReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildRaidInfo, v, true);
}

void NHttpConnector::SendGuildRaidStartReq() {
    NJson::Value v(NJson::objectValue);
    SetStartKeys(v);
    // The map id comes from the last RecvGuildRaidInfoAck. Without that answer the request would
    // carry whatever NGuildInfo held before.
    SetJsonInt(v, "MapID", g_pNGuildInfo->m_RaidMapID);
    Send(eHttp_GuildRaidStart, v, true);
}

// Giving up sends just UID, GiveUp and KEY. A battle played to its end adds the gold, the week and
// the remaining HP of the bosses.
void NHttpConnector::SendGuildRaidResultReq(bool givenUp) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "GiveUp", givenUp ? 1 : 0);
    // The key is the GameKey that RecvGuildRaidStartAck stored; it ties this result to the battle
    // the server opened.
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    const TblGuildRaid* raid = g_pNTblGuildRaid->GetRecord(g_pNGuildInfo->m_RaidMapID);
    // A map id without a table record is treated like giving up as far as the details go: Money,
    // Week and MONSTER are left out, but GiveUp still says 0.
    if (!givenUp && raid) {
        SetJsonInt(v, "Money", g_pNStage->GetGold());
        SetJsonInt(v, "Week", raid->nWeek);
        NJson::Value bosses(NJson::arrayValue);
        for (int i = 0; i < g_pNGuildInfo->GetRaidMobCount(); ++i) {
            stGuildRaidMobInfo* rec = g_pNGuildInfo->GetRaidMobInfoIdx(i);
            // An entry may have no monster object attached, and its HP could not be read then, so
            // it is left out of the report.
            if (!rec || !rec->getpMonster()) continue;
            NJson::Value o(NJson::objectValue);
            // nIdx is the number the server gave the boss at the start, not the position in this
            // loop. The two differ as soon as the start answer had a boss that was skipped.
            SetJsonInt(o, "idx", rec->nIdx);
            SetJsonInt(o, "nMobHP", rec->getpMonster()->GetCurHP());
            bosses.append(o);
        }
        // The array is attached even when it is empty, so a finished battle with a known map has a
        // MONSTER key in any case.
        v["MONSTER"] = bosses;
    }
    Send(eHttp_GuildRaidResult, v, true);
}

void NHttpConnector::SendGuildRaidRewardReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildRaidReward, v, true);
}

void NHttpConnector::SendGuildPvPInfoReq(int min, int max) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    SetJsonInt(v, "Min", min);
    SetJsonInt(v, "Max", max);
    Send(eHttp_GuildPvPInfo, v, true);
}

void NHttpConnector::SendGuildPvPStartReq() {
    NJson::Value v(NJson::objectValue);
    SetStartKeys(v);
    Send(eHttp_GuildPvPStart, v, true);
}

void NHttpConnector::SendGuildPvPResultReq(bool won) {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    // The same member serves raid and PvP, so it holds the key of the latest start of either kind.
    SetJsonString(v, "KEY", m_BattleKey.c_str());
    SetJsonInt(v, "bWin", won ? 1 : 0);
    Send(eHttp_GuildPvPResult, v, true);
}

void NHttpConnector::SendGuildPvPRewardReq() {
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    Send(eHttp_GuildPvPReward, v, true);
}

// The fields are stored whether or not the quest screen is visible; the screen is touched only
// when sub-screen 7 or 8 is showing.
void NHttpConnector::RecvGuildRaidInfoAck(NJson::Value& root) {
    NGuildInfo* g = g_pNGuildInfo;
    g->m_RaidMapID = GetJsonInt(root, "nMapID", "0");
    g->m_RaidBossHpPer = GetJsonFloat(root, "HPPer", "0");
    g->m_RaidRemainMin = GetJsonInt(root, "M", "0");
    g->m_RaidCount = GetJsonInt(root, "cnt", "0");
    g->m_RaidGrade = GetJsonInt(root, "Grade", "0");
    g->m_bRaidReward = GetJsonInt(root, "bReward", "0") == 1;
    if (NUiGameQuest* quest = ShownQuest(7, 8))
        ShowButton(quest->getUiBtnTopGuildRadeReward(), g->m_bRaidReward);
    // The id passed on is the enum value after this request's own, so the order of the eHttp_
    // values matters: inserting one behind eHttp_GuildRaidInfo changes what is handed to the
    // chain.
    SendTitleChainNext(eHttp_GuildRaidInfo + 1, root);
}

void NHttpConnector::RecvGuildRaidStartAck(NJson::Value& root) {
    // Only Result 1 gets past this switch. The other codes return before the key, the gold or the
    // boss list is touched, and an unlisted code returns without a message.
    switch (GetJsonInt(root, "Result", "0")) {
        case 1:
            break;
        case -1:
            Message(1636);
            return;
        case -2:
            Message(162);
            return;
        case -3:
            Message(1637);
            // This refusal also asks for the raid information again and resets the sub-screen,
            // unlike the other refusals, which just show their message.
            SendGuildRaidInfoReq();
            if (NUiGameQuest* quest = Screens()->getUiGameQuest()) quest->SetSubUiType(-1);
            return;
        case -4:
            Message(1639);
            return;
        default:
            return;
    }
    NGuildInfo* g = g_pNGuildInfo;
    m_BattleKey = GetJsonString(root, "GameKey", "0");
    // Taken before SetMoney, because the log needs the gold from both sides of the change.
    int oldGold = g_pNMyInfo->m_Gold;
    if (Has(root, "Gold")) g_pNMyInfo->SetMoney(GetJsonInt(root, "Gold", "0"));
    if (Has(root, "cnt")) g->m_RaidCount = GetJsonInt(root, "cnt", "0");
    // Bosses of an earlier raid must go first. They would otherwise be counted below, and an
    // answer without bosses would look like a battle that can start.
    g->ClearRaidMobInfo();
    if (const NJson::Value* bosses = Array(root, "MONSTER")) {
        for (const NJson::Value& b : *bosses) {
            stGuildRaidMobInfo boss;
            boss.nIdx = GetJsonInt(b, "idx", "0");
            boss.nMobID = GetJsonInt(b, "nMobID", "0");
            boss.nMobHP = GetJsonInt(b, "nMobHP", "0");
            boss.Pos = engine::Vec2(GetJsonFloat(b, "PosX", "0"), GetJsonFloat(b, "PosY", "0"));
            // A boss the monster table does not know could never be drawn or beaten.
            if (!g_pNTblMob->GetRecord(boss.nMobID) || boss.nMobHP <= 0) continue;
            // The server's idx survives the filter. With idx 0, 1 and 2 where boss 1 has 0 HP, the
            // list holds two entries, and the result request later reports idx 0 and 2.
            g->AddRaidMobInfo(boss);
        }
    }
    // Without a boss the battle could never end: stay on the quest screen with fresh raid information.
    if (g->GetRaidMobCount() == 0) {
        // Gold, entry count and battle key from the answer have already been applied at this
        // point; what is skipped is the log, the game mode and the scene change.
        SendGuildRaidInfoReq();
        return;
    }
    // Logged only for a battle that starts.
    g_pNLogMgr->LogGuildRaidStart(kMaxEntries - g->m_RaidCount, g->m_RaidMapID, g->m_RaidBossHpPer, oldGold,
                                  g_pNMyInfo->m_Gold);
    g->AddRaidMemberUID(g_pNMyInfo->GetUID());
    // The mode and the member entry are set before GoGameScene, so the battle scene finds them
    // ready when it starts.
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_RAID);
    g_pNStage->GoGameScene();
}

void NHttpConnector::RecvGuildRaidResultAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    // The failure codes differ between the modes: message 1067 belongs to -2 here and to -1 in
    // RecvGuildPvPResultAck.
    if (result != 1) {
        if (result == -2) Message(1067);
        // No result window comes: the player is taken back rather than left in the battle.
        BackToLobby(this, eLOBBY_RETURN_RAID);
        return;
    }
    // The answer itself says whether the raid was given up. That path shows no result window and
    // writes no end log, so it has to lead out of the battle by itself.
    if (GetJsonInt(root, "GiveUp", "0") == 1) {
        BackToLobby(this, eLOBBY_RETURN_RAID);
        return;
    }
    NGuildInfo* g = g_pNGuildInfo;
    // The window shows the difference, not the total: 1200 before and 1500 after gives 300. If the
    // answer has no Gold, both values are equal and the gain shown is 0.
    int oldGold = g_pNMyInfo->m_Gold;
    if (Has(root, "Gold")) g_pNMyInfo->SetMoney(GetJsonInt(root, "Gold", "0"));
    if (Has(root, "M")) g->m_RaidRemainMin = GetJsonInt(root, "M", "0");
    if (NUiGameBattleMgr* ui = g_pNStage->GetUiBattleMgr())
        ui->SetVisibleRaidResult(g_pNMyInfo->m_Gold - oldGold);
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    g_pNLogMgr->LogGuildRaidEnd(kMaxEntries - g->m_RaidCount, g->m_RaidMapID, g->m_RaidBossHpPer, oldGold,
                                g_pNMyInfo->m_Gold);
}

void NHttpConnector::RecvGuildRaidRewardAck(NJson::Value& root) {
    switch (GetJsonInt(root, "Result", "0")) {
        case 1: {
            int grade = GetJsonInt(root, "Grade", "0");
            Message(1642);
            // No goods are added here; the mail list is fetched again instead.
            SendMailListReq();
            if (NUiGameQuest* quest = Screens()->getUiGameQuest())
                ShowButton(quest->getUiBtnTopGuildRadeReward(), false);
            // The flag is cleared along with the button. NGuildInfo outlives the screen, and a
            // flag left set would still say that a reward is waiting.
            g_pNGuildInfo->m_bRaidReward = false;
            g_pNLogMgr->LogGuildRaidReward(grade);
            break;
        }
        case -1:
            Message(1644);
            break;
        case -2:
            Message(1643);
            break;
        default:
            break;
    }
}

void NHttpConnector::RecvGuildPvPInfoAck(NJson::Value& root) {
    NGuildInfo* g = g_pNGuildInfo;
    // The ranking is rebuilt from scratch, so an answer without LIST leaves it empty rather than
    // showing old ranks.
    g->ClearGuildPvPRankInfo();
    g->m_PvPCount = GetJsonInt(root, "cnt", "0");
    g->m_PvPScore = GetJsonInt(root, "scroe", "0");
    g->m_bPvPReward = GetJsonInt(root, "bReward", "0") == 1;
    g->m_PvPRemainMin = GetJsonInt(root, "M", "0");
    g->m_PvPMyRank = GetJsonInt(root, "MyRank", "0");
    g->m_bPvPOpen = GetJsonInt(root, "bOpen", "0") == 1;
    g->m_PvPWin = GetJsonInt(root, "win", "0");
    if (const NJson::Value* list = Array(root, "LIST")) {
        for (const NJson::Value& r : *list) {
            stGuildRankInfo info;
            info.nGuildID = GetJsonInt(r, "GuildID", "0");
            info.nRank = GetJsonInt(r, "Rank", "0");
            info.nMark = GetJsonInt(r, "mark", "0");
            info.nValue = GetJsonInt(r, "score", "0");
            info.Name = GetJsonString(r, "Name", "0");
            g->AddGuildPvPRankInfo(info);
        }
    }
    // Sub-screens 10 and 11 are the PvP pair, as 7 and 8 are for the raid.
    if (NUiGameQuest* quest = ShownQuest(10, 11))
        ShowButton(quest->getUiBtnTopGuildPvPReward(), g->m_bPvPReward);
    SendTitleChainNext(eHttp_GuildPvPInfo + 1, root);
}

void NHttpConnector::RecvGuildPvPStartAck(NJson::Value& root) {
    // The codes are not shared with the raid start: message 1636 answers -2 here and -1 there, and
    // 162 answers -3 here and -2 there.
    switch (GetJsonInt(root, "Result", "0")) {
        case 1:
            break;
        case -1:
            Message(1651);
            return;
        case -2:
            Message(1636);
            return;
        case -3:
            Message(162);
            return;
        default:
            return;
    }
    NGuildInfo* g = g_pNGuildInfo;
    m_BattleKey = GetJsonString(root, "GameKey", "0");
    int oldGold = g_pNMyInfo->m_Gold;
    g->m_DestGuildLev = GetJsonInt(root, "DestGuildLev", "0");
    g->m_DestGuildName = GetJsonString(root, "DestGuildName", "0");
    g->m_DestGuildSkill1 = GetJsonInt(root, "DestGuildSkill1", "0");
    g->m_DestGuildSkill2 = GetJsonInt(root, "DestGuildSkill2", "0");
    g->m_DestGuildMark = GetJsonInt(root, "DestGuildMark", "0");
    if (Has(root, "Gold")) g_pNMyInfo->SetMoney(GetJsonInt(root, "Gold", "0"));
    if (Has(root, "cnt")) g->m_PvPCount = GetJsonInt(root, "cnt", "0");
    // Opponents of the previous match are dropped before the new ones are added, since the count
    // below decides whether a battle starts.
    g->ClearGuuildPvPEnemyInfo();
    // An opponent whose monster the species table does not know is left out.
    auto addEnemy = [](const NJson::Value& m, bool master) {
        int tableId = GetJsonInt(m, "nID", "0");
        if (!g_pNTblChar->GetRecord(tableId)) return;
        std::string nick = GetJsonString(m, "NickName", "0");
        g_pNGuildInfo->AddGuildPvPEnemyInfo(GetJsonInt(m, "UID", "0"), GetJsonInt(m, "Rank", "0"),
                                            GetJsonInt(m, "Lev", "0"), tableId, GetJsonInt(m, "EnLev", "0"),
                                            nick.c_str(), master);
    };
    if (const NJson::Value* members = Array(root, "MONSTER"))
        for (const NJson::Value& m : *members) addEnemy(m, false);
    // The order of these three calls matters: this first sort sees the ordinary members alone,
    // then the master is added, and the second sort runs over the complete list.
    g->SortGuildPvPEnemyInfo(true);
    // The master's data lies in the root of the answer under the same keys as a member's, so the
    // same lambda reads it. This is also why the UID logged below is the master's.
    addEnemy(root, true);
    g->SortGuildPvPEnemyInfo(false);
    // Reached when neither the members nor the master have a known species. The information is
    // requested again for the range 1 to 200 and no scene change takes place.
    if (g->GetGuildPvPEnemyCount() == 0) {
        SendGuildPvPInfoReq(1, 200);
        return;
    }
    // Logged only for a battle that starts.
    g_pNLogMgr->LogGuildPvPStart(kMaxEntries - g->m_PvPCount, g->m_DestGuildName.c_str(),
                                 GetJsonInt(root, "UID", "0"), oldGold, g_pNMyInfo->m_Gold);
    g->AddRaidMemberUID(g_pNMyInfo->GetUID());
    g_pNStage->SetGameMode(eGAME_MODE_GUILD_PVP);
    g_pNStage->GoGameScene();
}

void NHttpConnector::RecvGuildPvPResultAck(NJson::Value& root) {
    int result = GetJsonInt(root, "Result", "0");
    if (result != 1) {
        if (result == -1) Message(1067);
        BackToLobby(this, eLOBBY_RETURN_GUILD_PVP);
        return;
    }
    int oldGold = g_pNMyInfo->m_Gold;
    // Here the total comes as TotalGold, and the gain shown in the window is the server's own
    // AddGold rather than a difference worked out locally.
    if (Has(root, "TotalGold")) g_pNMyInfo->SetMoney(GetJsonInt(root, "TotalGold", "0"));
    int addScore = GetJsonInt(root, "AddScore", "0");
    int winScore = GetJsonInt(root, "WinScore", "0");
    int guildScore = GetJsonInt(root, "GuildScore", "0");
    if (NUiGameBattleMgr* ui = g_pNStage->GetUiBattleMgr())
        ui->SetVisibleGuildPvPResult(GetJsonInt(root, "bwin", "0") == 1, GetJsonInt(root, "AddGold", "0"),
                                     addScore, winScore, guildScore);
    g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
    // The score order differs from the window call above: the log takes win, add, guild, and the
    // window takes add, win, guild. All are plain ints, so the compiler would not notice a swap.
    g_pNLogMgr->LogGuildPvPEnd(kMaxEntries - g_pNGuildInfo->m_PvPCount, oldGold, g_pNMyInfo->m_Gold, winScore,
                               addScore, guildScore);
}

void NHttpConnector::RecvGuildPvPRewardAck(NJson::Value& root) {
    if (GetJsonInt(root, "Result", "0") != 1) {
        Message(1662);
        return;
    }
    // A reference, so writing nPoint changes the guild record itself; the old points therefore
    // need the separate copy in before.
    stGuildInfo& mine = g_pNGuildInfo->m_MyGuild;
    int before = mine.nPoint;
    if (Has(root, "point")) mine.nPoint = GetJsonInt(root, "point", "0");
    // The text gets the points gained: 450 before and 500 after shows 50, and an answer without
    // point shows 0.
    MessageText(Formatted(1660, mine.nPoint - before));
    if (NUiGameQuest* quest = Screens()->getUiGameQuest())
        ShowButton(quest->getUiBtnTopGuildPvPReward(), false);
    g_pNGuildInfo->m_bPvPReward = false;
    g_pNLogMgr->LogGuildPvPReward(GetJsonInt(root, "ArenaRank", "0"), mine.nGuildID, before, mine.nPoint);
}
