// What the player gets in a battle: gold, evolution items and capsules, and the items taken in the arena.
#include <algorithm>
#include <array>

#include "battle/NObject_Item.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "battle/NStage.h"
#include "battle/NUiGameBasic.h"
#include "battle/NUiGameBattleMgr.h"
#include "model/NMyInfo.h"

// The kind decides everything: 0 to 4 act on the unit or the party, 5 to 8 are gold, 9 to 11
// capsules, 12 to 22 evolution items. Any other kind only refreshes the counters. Without a unit,
// kinds 0, 1, 2 and 4 have no effect but still play their sound.
void NStage::OnItemGet(NObject_Item* item, NObject_Player* unit) {
    if (!item) return;
    int kind = item->nObjID;
    static const char* const kBuffSounds[] = {"FX_shilditem_01", "FX_powerupitem_01", "FX_shoesitem_01",
                                              "FX_hpitem_01", "FX_turnitem_01"};
    NPlayerMgr* party = GetPlayerMgr();
    switch (kind) {
        case 0:
            if (unit) unit->AddBuff(ePLAYER_BUFF_SHIELD, 1.0f, 4, true);
            break;
        case 1:
            if (unit) unit->AddBuff(ePLAYER_BUFF_POWER, 2.0f, 4, true);
            break;
        case 2:
            if (unit) unit->AddBuff(ePLAYER_BUFF_MOVE, 2.0f, 1, true);
            break;
        case 3:
            // Heals a fifth of the maximum: 300 of 1000 becomes 500. The sum is made in 64 bits so
            // that it cannot overflow before the cap.
            party->SetCurHP(static_cast<int>(std::min<int64_t>(
                INT32_MAX, party->GetCurHP() + static_cast<int64_t>(party->GetMaxHP() * 0.2))));
            break;
        case 4:
            // Takes five off the turn counter without going below zero: 7 becomes 2, 3 becomes 0.
            if (unit) unit->SetCurTurn(unit->GetCurTurn() >= 5 ? unit->GetCurTurn() - 5 : 0);
            break;
        default:
            if (kind >= 5 && kind <= 8) {
                m_Battle.nGetGold = static_cast<int>(
                    std::clamp<int64_t>(static_cast<int64_t>(m_Battle.nGetGold) + item->nGold, 0, INT32_MAX));
            } else if (kind >= 9 && kind <= 11) {
                AddCapItem(kind, item->nCapsuleID);
            } else if (kind >= 12 && kind <= 22) {
                AddEvoItem(kind);
            }
            break;
    }
    if (kind >= 0 && kind <= 4)
        PlayEffectSound(kBuffSounds[kind]);
    else if (kind >= 5 && kind <= 8)
        PlayEffectSound("FX_gold_01");
    else if (kind >= 9 && kind <= 22)
        PlayEffectSound("FX_getitem_01");
    RefreshGetItemInfo();
}

// One entry per kind, counted up on repeats, whereas AddCapItem appends an entry for each capsule
// because each carries its own id.
void NStage::AddEvoItem(int kind) {
    if (stItemGetInfo* e = GetEvoItemAtID(kind)) {
        ++e->nCount;
        return;
    }
    m_Battle.EvoItems.push_back({kind, kind - 11, 1});
}

void NStage::AddCapItem(int kind, int id) {
    m_Battle.CapItems.push_back({kind, id, 1});
}

// The pointer leads into the vector, so it must not be kept across an AddEvoItem or ClearGetItem
// call.
stItemGetInfo* NStage::GetEvoItemAtID(int kind) {
    for (stItemGetInfo& e : m_Battle.EvoItems)
        if (e.nKind == kind) return &e;
    return nullptr;
}

stItemGetInfo* NStage::GetEvoItemAtIndex(int i) {
    if (i < 0 || i >= static_cast<int>(m_Battle.EvoItems.size())) return nullptr;
    return &m_Battle.EvoItems[i];
}

stItemGetInfo* NStage::GetCapItemAtIndex(int i) {
    if (i < 0 || i >= static_cast<int>(m_Battle.CapItems.size())) return nullptr;
    return &m_Battle.CapItems[i];
}

int NStage::GetEvoItemTotalGetCount() const {
    int n = 0;
    for (const stItemGetInfo& e : m_Battle.EvoItems) n += e.nCount;
    return n;
}

int NStage::GetCapItemTotalGetCount(int kind) const {
    int n = 0;
    for (const stItemGetInfo& e : m_Battle.CapItems)
        if (e.nKind == kind) n += e.nCount;
    return n;
}

// Decides whether this kind may still drop. With 12 and 13 got, two pairs are open: 17 passes as
// the partner of 12, but 14 is refused. Kind 22 always passes and never counts as a pair.
bool NStage::CheckDropEvoItem(int kind) const {
    auto got = [this](int k) {
        return std::any_of(m_Battle.EvoItems.begin(), m_Battle.EvoItems.end(),
                           [k](const stItemGetInfo& e) { return e.nKind == k; });
    };
    if (m_Battle.EvoItems.empty() || got(kind) || kind == 22) return true;
    // Pairs (12, 17) ... (16, 21): a battle yields items of at most two pairs.
    if (kind >= 12 && kind <= 21) {
        // Partners lie five apart: 12 gives 17, and 21 gives 16.
        int partner = kind < 17 ? kind + 5 : kind - 5;
        if (got(partner)) return true;
    }
    int pairs = 0;
    for (int k = 12; k <= 16; ++k)
        if (got(k) || got(k + 5)) ++pairs;
    return pairs < 2;
}

bool NStage::GetbAbleCapDrop() const {
    return g_pNMyInfo->GetIsEmptySlot() && m_Battle.bAbleCapDrop;
}

// Kill counts and the capsule drop switch are not reset here.
void NStage::ClearGetItem() {
    m_Battle.nGetGold = 0;
    m_Battle.nExp = 0;
    m_Battle.EvoItems.clear();
    m_Battle.CapItems.clear();
    RefreshGetItemInfo();
}

void NStage::RefreshGetItemInfo() {
    // Loot can change while no display exists; the refresh is then skipped.
    if (NUiGameBasic* ui = GetUiBattleMgr()->getUiGameBasic()) ui->UpdateGetItemInfo();
}
