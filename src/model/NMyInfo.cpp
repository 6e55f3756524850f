/*
 * Keeps the account's lists and party tables in memory and passes changes on to the lobby screens
 * and the server. Monsters are stored by value in m_PlayerList, while party slots and the sell
 * selection name them by server index and look them up again when needed. A party edit changes
 * m_Party at once and sends the whole party; m_ServerParty holds the last confirmed state until
 * OnPartyChangeAnswer accepts the edit or rolls it back. Pointers returned by the list getters
 * point into the vectors, so they must not be kept across an add, erase, sort or clear of that
 * list.
 */
#include "model/NMyInfo.h"

#include <algorithm>
#include <cstdio>

#include "battle/NStage.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobby.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "model/NGuildInfo.h"
#include "model/NModelUtil.h"
#include "model/NSort.h"
#include "net/NHttpConnector.h"
#include "popup/NUiGamePopUpMgr.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "ui/NUiScrollShop.h"

// Filled during static initialisation, whose order across source files is unspecified, so static
// initialisers elsewhere must not rely on it.
NMyInfo* g_pNMyInfo = NMyInfo::GetInstance();

using namespace NModelUtil;

NUiGameLobbyMgr* NModelUtil::LobbyMgr() {
    return g_pNLobby->GetUiGameLobbyMgr();
}

// The reserve only spares the first three picks a reallocation; it is no limit, since
// AddBattleItem sets no cap.
NMyInfo::NMyInfo() {
    m_BattleItemList.reserve(3);
}

NMyInfo::~NMyInfo() = default;

bool NMyInfo::IsLobbyScene() const {
    return g_pNStage->GetSceneType() == eSCENE_TYPE_LOBBY;
}

void NMyInfo::Clear() {
    m_UID = 0;
    m_PlayerList.clear();
    m_GetPlayerList.clear();
    m_BattlePlayerList.clear();
    m_EvItemList.clear();
    m_BookList.clear();
    m_StageClearList.clear();
    m_SpecialStageClearList.clear();
    m_SpecialStageList.clear();
    m_HelperList.clear();
    m_AskList.clear();
    m_FriendList.clear();
    // The list owns its mails through unique_ptr, so clearing it destroys them and any stMailInfo
    // pointer still held elsewhere dangles.
    m_MailList.clear();
    m_BattleItemList.clear();
    m_RecommendList.clear();
    ClearMissionInfo();
    ClearTutorialInfo();
    m_NoticeList.clear();
    m_SellSIDList.clear();
    ClearFbFriendInfo();
    m_FbFriendServerList.clear();
    m_EventShopTime = 0;
}

// Both rewarded-video cooldowns run through one loop by pointer, so they share the same expiry
// handling. dt is in seconds, like the cooldowns.
void NMyInfo::Update(float dt) {
    for (float* cooldown : {&m_CMCashSec, &m_CMGoldSec}) {
        if (*cooldown <= 0.0f) continue;
        *cooldown -= dt;
        // The refresh fires once per expiry: with 0.01 s left and a dt of 0.016 the value drops
        // below zero, is pinned to 0 and the lobby is told; on the next frame the check above
        // skips it.
        if (*cooldown <= 0.0f) {
            *cooldown = 0.0f;
            if (NUiGameLobby* lobby = LobbyMgr()->getUiGameLobby()) lobby->UpdateShopNew();
        }
    }
    NUiGameShop* shop = LobbyMgr()->getUiGameShop();
    if (shop && shop->isVisible() && shop->m_SubUiType == 0 && shop->getScroll())
        shop->getScroll()->UpdateAdsTimer();
}

// --- profile, currencies, stamina

void NMyInfo::SetMoney(int gold) {
    // The value is stored before the scene check, so it is kept in battle too; only the redraw is
    // limited to the lobby, and even there the screen may not exist yet.
    m_Gold = gold;
    if (!IsLobbyScene()) return;
    if (NUiGameLobby* lobby = LobbyMgr()->getUiGameLobby()) lobby->SetMoney(gold);
}

void NMyInfo::SetCash(int gems) {
    m_Cash = gems;
    if (!IsLobbyScene()) return;
    if (NUiGameLobby* lobby = LobbyMgr()->getUiGameLobby()) lobby->SetCash(gems);
}

void NMyInfo::SetCurStamina(int cur) {
    m_CurStamina = cur;
    if (!IsLobbyScene()) return;
    if (NUiGameLobby* lobby = LobbyMgr()->getUiGameLobby())
        lobby->SetStamina(m_CurStamina, m_RemainStaminaMin, m_RemainStaminaSec);
}

void NMyInfo::SetStamina(int cur, int max) {
    // The maximum goes in first because SetCurStamina redraws the lobby, and anything reading
    // m_MaxStamina during that redraw must find the new one.
    m_MaxStamina = max;
    SetCurStamina(cur);
}

void NMyInfo::SetRemainStaminaTime(int minutes, int seconds) {
    m_RemainStaminaMin = minutes;
    m_RemainStaminaSec = seconds;
    if (!IsLobbyScene()) return;
    if (NUiGameLobby* lobby = LobbyMgr()->getUiGameLobby())
        lobby->SetStamina(m_CurStamina, m_RemainStaminaMin, m_RemainStaminaSec);
}

void NMyInfo::SetMyBattleInfo(int rank, int score, int win, int count, int totalWin) {
    m_PvPRank = rank;
    m_PvPScore = score;
    m_PvPWin = win;
    m_PvPCount = count;
    m_PvPTotWin = totalWin;
}

void NMyInfo::SetRemainBattleEnd(int minutes) {
    m_RemainBattleEnd = minutes;
    if (!IsLobbyScene()) return;
    if (NUiGameQuest* quest = LobbyMgr()->getUiGameQuest()) quest->UpdateMyBattleInfo();
}

// --- parties

bool NMyInfo::IsPartyRange(int party, int slot) const {
    // Accepts only slots stored in m_Party. The helper slot, 3, fails here on purpose: it has no
    // array entry and can't be edited or swapped.
    return party >= 0 && party < kPartyCount && slot >= 0 && slot < kPartySlotCount;
}

int NMyInfo::GetPartyServerIdx(int party, int slot) const {
    return IsPartyRange(party, slot) ? m_Party[party][slot] : -1;
}

// Resolves a slot to its monster. Slot 3 gives the selected helper for whichever valid party is
// asked, and that pointer is non-null even when no helper is chosen. For slots 0 to 2 the result
// is null when no monster in the box has the stored server index.
stPlayerInfo* NMyInfo::GetpPartyPlayerInfo(int party, int slot) {
    if (party < 0 || party >= kPartyCount) return nullptr;
    if (slot == kHelperSlot) return &m_SelectHelperPlayer;
    if (slot < 0 || slot >= kPartySlotCount) return nullptr;
    return GetPlayerInfoServerIdx(m_Party[party][slot]);
}

int NMyInfo::GetCurPartyPlayerServerIdx(int slot) {
    stPlayerInfo* p = GetpPartyPlayerInfo(m_SelectPartyIdx, slot);
    return p ? p->nServerIdx : -1;
}

int NMyInfo::GetCurPartyPlayerTbID(int slot) {
    stPlayerInfo* p = GetpPartyPlayerInfo(m_SelectPartyIdx, slot);
    // The table id is tested as well because the helper slot returns a record even when it is
    // blank; a table id of 0 then becomes -1.
    return (p && p->nTableID > 0) ? p->nTableID : -1;
}

// A slot counts as filled only if its index still resolves to a monster in the box, so an index
// left behind by a removed monster makes the party incomplete. The helper is not required.
bool NMyInfo::IsFullParty() {
    for (int s = 0; s < kPartySlotCount; ++s)
        if (!GetpPartyPlayerInfo(m_SelectPartyIdx, s)) return false;
    return true;
}

bool NMyInfo::IsCurPartyPlayerByServerIdx(int sid) const {
    // m_SelectPartyIdx starts at -1 and SetSelectPartyIdx stores whatever it is given, so it must
    // be checked before it indexes the table.
    if (m_SelectPartyIdx < 0 || m_SelectPartyIdx >= kPartyCount) return false;
    for (int s = 0; s < kPartySlotCount; ++s)
        if (m_Party[m_SelectPartyIdx][s] == sid) return true;
    return false;
}

bool NMyInfo::IsPartyPlayerByServerIdx(int sid) const {
    // GetPlayerPartyInfo writes nothing when the monster is in no party, so these starting values
    // are what signal "not found".
    int party = -1, slot = -1;
    GetPlayerPartyInfo(sid, &party, &slot);
    return party >= 0;
}

// Finds the first match, lowest party first and then lowest slot. A monster may sit in several
// parties and only the first is reported. Either output pointer may be null.
void NMyInfo::GetPlayerPartyInfo(int sid, int* party, int* slot) const {
    for (int p = 0; p < kPartyCount; ++p)
        for (int s = 0; s < kPartySlotCount; ++s)
            if (m_Party[p][s] == sid) {
                if (party) *party = p;
                if (slot) *slot = s;
                return;
            }
}

// Sends all three slots as they stand in m_Party, so the table must be updated before the call.
// Callers must have checked the party range.
void NMyInfo::SendPartyChange(int party) {
    g_Http->SendPartyChangeInfoReq(party, m_Party[party][0], m_Party[party][1], m_Party[party][2]);
}

// Slot 0 of the current party is the player's leader, shown to the guild.
void NMyInfo::RefreshGuildLeader(int party, bool slot0Changed) {
    if (slot0Changed && party == m_SelectPartyIdx && g_pNGuildInfo->IsInGuild())
        g_pNGuildInfo->UpdateGuildMyLeaderInfo();
}

// Puts the monster at a box position into a slot. boxPos is a position in the current sort order,
// so it is turned into a server index, which survives sorting, before it is stored.
bool NMyInfo::SetParyPlayerIdx(int party, int slot, int boxPos) {
    if (!IsPartyRange(party, slot)) return false;
    stPlayerInfo* monster = GetPlayerInfoIdx(boxPos);
    if (!monster) return false;
    int sid = monster->nServerIdx;
    // A monster may appear only once per party, so picking one that is already there swaps the two
    // slots: with 10, 20, 30 in the party, putting 30 into slot 0 gives 30, 20, 10. The swap sends
    // the change itself.
    for (int i = 0; i < kPartySlotCount; ++i)
        if (m_Party[party][i] == sid) return SetExChangeSameParyIdx(party, slot, i);
    m_Party[party][slot] = sid;
    SendPartyChange(party);
    RefreshGuildLeader(party, slot == 0);
    return true;
}

bool NMyInfo::SetExChangeSameParyIdx(int party, int slotA, int slotB) {
    if (!IsPartyRange(party, slotA) || !IsPartyRange(party, slotB)) return false;
    std::swap(m_Party[party][slotA], m_Party[party][slotB]);
    SendPartyChange(party);
    RefreshGuildLeader(party, slotA == 0 || slotB == 0);
    return true;
}

// Writes both tables, because a value from the server is already confirmed, and sends nothing
// back.
void NMyInfo::SetParyPlayerServerIdxFromServer(int party, int slot, int sid) {
    if (!IsPartyRange(party, slot)) return;
    m_Party[party][slot] = sid;
    m_ServerParty[party][slot] = sid;
}

void NMyInfo::OnPartyChangeAnswer(int party, const int sids[kPartySlotCount], bool accepted) {
    if (party < 0 || party >= kPartyCount || !sids) return;
    if (accepted) {
        // The confirmed copy is taken from the answer and not from m_Party, which may already hold
        // a later edit whose own answer is still to come.
        for (int s = 0; s < kPartySlotCount; ++s) m_ServerParty[party][s] = sids[s];
        return;
    }
    // Compared before the rollback, since afterwards both tables are equal. If the server holds 1,
    // 2, 3 and the refused edit was 9, 2, 3, slot 0 returns to 1 and the guild's leader display
    // must follow.
    bool slot0Changed = m_Party[party][0] != m_ServerParty[party][0];
    for (int s = 0; s < kPartySlotCount; ++s) m_Party[party][s] = m_ServerParty[party][s];
    RefreshGuildLeader(party, slot0Changed);
}

// Takes the monster out of every party that holds it. The break leaves only the slot loop, as a
// party holds a monster at most once, and one request goes out for each party changed.
void NMyInfo::SetPartyPlayerOut(int sid) {
    for (int p = 0; p < kPartyCount; ++p)
        for (int s = 0; s < kPartySlotCount; ++s)
            if (m_Party[p][s] == sid) {
                m_Party[p][s] = -1;
                SendPartyChange(p);
                RefreshGuildLeader(p, s == 0);
                break;
            }
}

void NMyInfo::ClearParty(int party) {
    if (party < 0 || party >= kPartyCount) return;
    // Slots go back to 0, their initial value, whereas SetPartyPlayerOut writes -1. Tell whether a
    // slot is empty by looking up its monster, not by comparing with one marker.
    for (int s = 0; s < kPartySlotCount; ++s) m_Party[party][s] = 0;
    SendPartyChange(party);
    RefreshGuildLeader(party, true);
}

// --- box

void NMyInfo::AddPlayerInfo(stPlayerInfo& info) {
    // Derived stats are recomputed on the caller's record before it is copied. A known server
    // index is overwritten in place, which keeps indexes unique in the box and leaves the
    // monster's position alone.
    NHelper::UpdateEnhanceStat(&info);
    if (stPlayerInfo* known = GetPlayerInfoServerIdx(info.nServerIdx))
        *known = info;
    else
        m_PlayerList.push_back(info);
}

stPlayerInfo* NMyInfo::GetPlayerInfoIdx(int pos) {
    return AtPos(m_PlayerList, pos);
}

stPlayerInfo* NMyInfo::GetPlayerInfoServerIdx(int sid) {
    return FindIf(m_PlayerList, [sid](const stPlayerInfo& p) { return p.nServerIdx == sid; });
}

int NMyInfo::GetPlayerHaveIdxFromServerIdx(int sid) const {
    for (size_t i = 0; i < m_PlayerList.size(); ++i)
        if (m_PlayerList[i].nServerIdx == sid) return static_cast<int>(i);
    return -1;
}

int NMyInfo::GetPlayerHaveServerIdxFromIdx(int pos) const {
    if (pos < 0 || pos >= GetPlayerInfoCount()) return -1;
    return m_PlayerList[pos].nServerIdx;
}

bool NMyInfo::IsHavePlayer(int tableId) const {
    return std::any_of(m_PlayerList.begin(), m_PlayerList.end(),
                       [tableId](const stPlayerInfo& p) { return p.nTableID == tableId; });
}

bool NMyInfo::IsLockPlayer(int sid) const {
    for (const auto& p : m_PlayerList)
        if (p.nServerIdx == sid) return p.bLock;
    return false;
}

// Returns the table id of the removed monster, read before the erase makes the iterator invalid,
// or -1 when it is not owned. Party slots and the sell selection are not touched here.
int NMyInfo::DeletePlayerServerIdx(int sid) {
    auto it = std::find_if(m_PlayerList.begin(), m_PlayerList.end(),
                           [sid](const stPlayerInfo& p) { return p.nServerIdx == sid; });
    if (it == m_PlayerList.end()) return -1;
    int tableId = it->nTableID;
    m_PlayerList.erase(it);
    return tableId;
}

int NMyInfo::GetNewPlayerCount() const {
    return static_cast<int>(std::count_if(m_PlayerList.begin(), m_PlayerList.end(),
                                          [](const stPlayerInfo& p) { return p.bNew; }));
}

void NMyInfo::ClearNewPlayer() {
    for (auto& p : m_PlayerList) p.bNew = false;
}

void NMyInfo::SortPlayer(int sortType) {
    // The type is remembered even when it has no comparator, in which case the order stays as it
    // is. ReSortPlayer repeats this type. Sorting moves records, so box positions and pointers
    // taken earlier then refer to other monsters.
    m_PlayerSortType = sortType;
    if (NSort::PlayerComp comp = NSort::GetPlayerComp(sortType))
        std::sort(m_PlayerList.begin(), m_PlayerList.end(), comp);
}

// --- sell selection

bool NMyInfo::AddSellSID(int sid) {
    // A monster can be selected for sale only once, while fewer than 20 are selected, and if it is
    // owned, unlocked and in none of the five parties. The checks change nothing, so a refusal
    // leaves the selection as it was.
    if (IsSellSID(sid)) return false;
    if (static_cast<int>(m_SellSIDList.size()) >= kMaxSellCount) return false;
    const stPlayerInfo* monster = GetPlayerInfoServerIdx(sid);
    if (!monster || monster->bLock) return false;
    if (IsPartyPlayerByServerIdx(sid)) return false;
    m_SellSIDList.push_back(sid);
    return true;
}

void NMyInfo::DelSellSID(int sid) {
    EraseFirst(m_SellSIDList, [sid](int s) { return s == sid; });
}

bool NMyInfo::IsSellSID(int sid) const {
    return std::find(m_SellSIDList.begin(), m_SellSIDList.end(), sid) != m_SellSIDList.end();
}

// Builds the confirmation text from the monsters still owned, so count and total may cover fewer
// entries than the selection holds. One monster above grade 2 is enough to append the second
// message.
std::string NMyInfo::GetManySellPopUpMsg() {
    int count = 0;
    int total = 0;
    bool rare = false;
    for (int sid : m_SellSIDList) {
        const stPlayerInfo* monster = GetPlayerInfoServerIdx(sid);
        if (!monster) continue;  // sold or gone since it was selected
        ++count;
        total += NHelper::GetSellPrice(monster->nTableID, monster->nLevel);
        const TblChar* row = g_pNTblChar->GetRecord(monster->nTableID);
        if (row && row->nGrade > 2) rare = true;
    }
    std::string text =
        NFormat::Str(g_pNTblString->GetString(1706).c_str(), count, NHelper::GetCommaString(total));
    if (!rare) return text;
    return text + " \n\n " + g_pNTblString->GetString(1707);
}

// --- draw results

void NMyInfo::AddGetPlayerInfo(stPlayerInfo& info) {
    // Drawn monsters wait in their own list, paired with a capsule id looked up from the table id,
    // and join the box only through UpdateGetPlayerList.
    NHelper::UpdateEnhanceStat(&info);
    m_GetPlayerList.emplace_back(info, NHelper::GetMobCapsuleID(info.nTableID));
}

stGetMonsterInfo* NMyInfo::GetGetPlayerInfoIdx(int pos) {
    return AtPos(m_GetPlayerList, pos);
}

void NMyInfo::UpdateGetPlayerList() {
    std::vector<stGetMonsterInfo> got;
    // Swapping leaves the draw list empty before the box is filled, so a second call adds nothing.
    // Sorting once at the end avoids a sort per monster.
    got.swap(m_GetPlayerList);
    for (auto& g : got) AddPlayerInfo(g.PlayerInfo);
    ReSortPlayer();
}

// --- the PvP opponent's party

void NMyInfo::AddBattlePlayerInfo(stPlayerInfo& info) {
    // There is no duplicate check: entries keep their order of arrival, which is the position
    // GetBattlePlayerInfoIdx reads, so the list has to be cleared before another opponent is
    // loaded.
    NHelper::UpdateEnhanceStat(&info);
    m_BattlePlayerList.push_back(info);
}

stPlayerInfo* NMyInfo::GetBattlePlayerInfoIdx(int pos) {
    return AtPos(m_BattlePlayerList, pos);
}

// --- evolution items and the book

void NMyInfo::AddEvItemInfo(stEvItemInfo& info) {
    // The incoming count is a new total, not a gain: holding 5 and receiving 3 leaves 3. An entry
    // whose count reaches 0 stays in the list.
    if (stEvItemInfo* known = GetEvItemInfoID(info.nID))
        known->nCount = info.nCount;
    else
        m_EvItemList.push_back(info);
}

stEvItemInfo* NMyInfo::GetEvItemInfoID(int tableId) {
    return FindIf(m_EvItemList, [tableId](const stEvItemInfo& e) { return e.nID == tableId; });
}

int NMyInfo::GetEvItemCountID(int tableId) {
    const stEvItemInfo* item = GetEvItemInfoID(tableId);
    return item ? item->nCount : 0;
}

void NMyInfo::AddBookId(int tableId) {
    // Each id is stored once, which lets GetBookCount serve as the number of different monsters
    // collected.
    if (!IsBook(tableId)) m_BookList.push_back(tableId);
}

bool NMyInfo::IsBook(int tableId) const {
    return std::find(m_BookList.begin(), m_BookList.end(), tableId) != m_BookList.end();
}

// --- stages

void NMyInfo::AddStageClearInfo(stStageClearInfo& info) {
    // The stage tables decide which list the record belongs to, with the normal table asked first.
    // An id found in neither is dropped.
    std::vector<stStageClearInfo>* list = nullptr;
    if (g_pNTblNormalStage->GetRecord(info.nID))
        list = &m_StageClearList;
    else if (g_pNTblSpecialStage->GetRecord(info.nID))
        list = &m_SpecialStageClearList;
    else
        return;
    int id = info.nID;
    if (stStageClearInfo* known = FindIf(*list, [id](const stStageClearInfo& s) { return s.nID == id; }))
        known->nState = info.nState;
    else
        list->push_back(info);
}

stStageClearInfo* NMyInfo::GetStageClearInfo(int stageId) {
    return FindIf(m_StageClearList, [stageId](const stStageClearInfo& s) { return s.nID == stageId; });
}

stStageClearInfo* NMyInfo::GetSpecialStageClearInfo(int stageId) {
    return FindIf(m_SpecialStageClearList, [stageId](const stStageClearInfo& s) { return s.nID == stageId; });
}

stSpecialStageInfo* NMyInfo::GetSpecialStageInfoIdx(int pos) {
    return AtPos(m_SpecialStageList, pos);
}

stSpecialStageInfo* NMyInfo::GetSpecialStageInfoID(int stageId) {
    return FindIf(m_SpecialStageList, [stageId](const stSpecialStageInfo& s) { return s.nID == stageId; });
}

// Gives the id of the furthest round open to the player. Only entries with nState 2 count as
// cleared, and the highest id wins whatever the list order.
int NMyInfo::GetNewAbleRoundID() {
    int best = -1;
    for (const auto& s : m_StageClearList)
        if (s.nState == 2 && s.nID > best) best = s.nID;
    // Nothing cleared yet: the first round of the table, whatever its id.
    if (best < 0) {
        // GetRecordOrder walks rows by position until it returns null. Rows with nStage 0 are
        // world headers and not playable; if the table has no other rows, the fallback is 2.
        for (int pos = 0; const TblStage* r = g_pNTblNormalStage->GetRecordOrder(pos); ++pos)
            if (r->nStage != 0) return r->nID;
        return 2;
    }
    // The next row, skipping a world header row.
    if (const TblStage* next = g_pNTblNormalStage->GetRecord(best + 1))
        return next->nStage == 0 ? best + 2 : best + 1;
    return best;
}

// --- battle items

void NMyInfo::AddBattleItem(int id) {
    if (!GetIsBattleItem(id)) m_BattleItemList.push_back(id);
}

void NMyInfo::DeleteBattleItem(int id) {
    EraseFirst(m_BattleItemList, [id](int i) { return i == id; });
}

int NMyInfo::GetIsBattleItem(int id) const {
    return std::find(m_BattleItemList.begin(), m_BattleItemList.end(), id) != m_BattleItemList.end() ? 1 : 0;
}

int NMyInfo::GetBattleItemIDFromIdx(int pos) const {
    if (pos < 0 || pos >= GetBattleItemCount()) return -1;
    return m_BattleItemList[pos];
}

// Values are not added up: the first chosen item of the type decides, so two items worth 10 and 20
// give 10 if that one was picked first. With no match the result is 0, the same as an item worth
// nothing.
int NMyInfo::GetHaveBattleItemValue(int type) {
    for (int id : m_BattleItemList) {
        const TblBattleItem* row = g_pNTblBattleItem->GetRecord(id);
        if (row && row->eType == type) return row->nValue;
    }
    return 0;
}

// --- tutorials

static bool IsTutorialType(int type) {
    // Guards every indexed access to m_AlreadyTutorial, since step numbers arrive as plain ints.
    return type >= eTUTORIAL_TYPE_FIRST && type <= eTUTORIAL_TYPE_LAST;
}

bool NMyInfo::AlreadyTutorial(int type) const {
    // An unknown step reads as already done, so StartTutorial refuses it and never passes it to
    // the popup.
    return IsTutorialType(type) ? m_AlreadyTutorial[type] : true;
}

void NMyInfo::SetAlreadyTutorial(int type, bool report) {
    if (!IsTutorialType(type)) return;
    // The local flag is set at once, without waiting for the server; report only decides whether
    // the server is told.
    m_AlreadyTutorial[type] = true;
    if (report) g_Http->SendAlreadyTutorialReq(type);
}

bool NMyInfo::StartTutorial(int type) {
    constexpr auto kTutorialPopUp = static_cast<eUI_POPUP_TYPE>(43);
    if (AlreadyTutorial(type)) return false;
    // Only one tutorial popup may be open at a time. A step refused for this reason is not marked
    // as done, so it can be started later.
    if (g_pNPopUpMgr->GetPopUp(kTutorialPopUp)) return false;
    NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(kTutorialPopUp, nullptr, nullptr);
    // The manager returns the base type, so the cast has to succeed before the step is handed
    // over. Opening the popup does not mark the step as done; that takes a call to
    // SetAlreadyTutorial.
    if (auto* tutorial = dynamic_cast<NUiGamePopUpTutorial*>(popup))
        tutorial->SetTutorialType(static_cast<eTUTORIAL_TYPE>(type));
    return true;
}

void NMyInfo::ClearTutorialInfo() {
    // Resets the local flags only and sends nothing, so after Clear every step can start again
    // until it is marked.
    for (bool& done : m_AlreadyTutorial) done = false;
}
