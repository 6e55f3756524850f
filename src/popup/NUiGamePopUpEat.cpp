#include "popup/NUiGamePopUpEat.h"

#include "anim/NSpriteTexture.h"
#include "battle/NStage.h"
#include "engine/render/Sprite.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "model/NMyInfo.h"
#include "net/NChatInfo.h"
#include "popup/NUiGamePopUpEnhanceInfo.h"
#include "popup/NUiGamePopUpInfo.h"

namespace {

// Species of this grade and above are announced in chat when they are reached by evolution.
constexpr int kAnnounceAboveGrade = 3;
constexpr const char* kEndKey = "NUiGamePopUpEat::OnAniEnd";

NSpriteTexture* Portrait(const TblChar& row) {
    return NSpriteTexture::createWithSamsFile(NFormat::Str("ch_%04d_I.nspr", int(row.nResID)).c_str(), false);
}

}  // namespace

NUiGamePopUpEat::~NUiGamePopUpEat() {
    unschedule(kEndKey);
}

bool NUiGamePopUpEat::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    m_bEvolution = int(type) != 10;
    if (NUiGamePopUpBase::Init(type)) return true;
    // Without its layout the window still opens: its end is what opens the evolved monster's card.
    return InitWithoutLayout(type);
}

void NUiGamePopUpEat::CustomizeByType() {
    setUiPaneAni(GetFindTagUi(1));
}

void NUiGamePopUpEat::OnCompleteOpen(engine::Node*) {
    if (NKoAniAction* ani = getAni(); ani && !m_bEnded) ani->ResumeMotion();
}

void NUiGamePopUpEat::UpdateInfo() {
    // The enhancement mode has nothing of its own to build.
    if (m_bEvolution) UpdateEvolution();
    if (NKoAniAction* ani = getAni(); ani && !m_bEnded) ani->ResumeMotion();
}

void NUiGamePopUpEat::DressLayer(const char* layer, NSpriteTexture* sheet, int frame,
                                 const engine::Vec2& anchor) {
    NKoAniAction* ani = getAni();
    NAniLayer* l = ani ? ani->GetLayer(layer) : nullptr;
    engine::Sprite* sprite = l ? l->getSprite() : nullptr;
    if (!sprite || !sheet || frame < 0 || frame >= sheet->GetSpriteCount()) return;
    ani->SetUseCustomSprite(layer, true);
    sprite->setTexture(sheet);
    sprite->setTextureRect(sheet->GetSpriteRect(frame));
    l->UpdateKeyDataCenterAndPos(ani, sprite->getContentSize(), anchor);
}

void NUiGamePopUpEat::UpdateEvolution() {
    NUiPane* pane = getUiPaneAni();
    NKoAniAction* ani = pane ? NKoAniAction::createForUi(kEvolutionAni, pane) : nullptr;
    setAni(ani);
    if (!ani) {
        // Without the cut-scene it ends on the next frame, after the answer has been taken in: this window
        // cannot be closed any other way.
        scheduleOnce([this](float) { OnAniEnd(nullptr, nullptr); }, kEndKey, 0.0f);
        return;
    }
    ani->AddCallbackAniEnd(this, kocallfunc_selector(NUiGamePopUpEat::OnAniEnd));
    ani->AddCallbackSound(this, kocallfunc_selector(NUiGamePopUpEat::OnAniSound));
    ani->PlayMotion(0, pane);
    ani->PauseMotion();
    // Monsters the tables do not know play the scene as drawn, so it still reaches its end.
    const TblChar* from = m_DeleteIds.empty() ? nullptr : g_pNTblChar->GetRecord(m_DeleteIds.front());
    const TblChar* to = from ? g_pNTblChar->GetRecord(from->nEvolutionID) : nullptr;
    if (!from || !to) return;
    NSpriteTexture* oldSheet = Portrait(*from);
    NSpriteTexture* newSheet = Portrait(*to);
    const engine::Vec2 oldCentre = oldSheet ? oldSheet->GetSpriteCenter(0) : engine::Vec2(0.5f, 0.5f);
    const engine::Vec2 newCentre = newSheet ? newSheet->GetSpriteCenter(0) : engine::Vec2(0.5f, 0.5f);
    DressLayer("CH", oldSheet, 0, oldCentre);
    DressLayer("CH2", oldSheet, 0, oldCentre);
    DressLayer("NEXT_CH", newSheet, 0, newCentre);
    NSpriteTexture* stones = NSpriteTexture::createWithSamsFile("item_evolution.nspr", false);
    const int materials[3] = {from->nEvItemID_1, from->nEvItemID_2, from->nEvItemID_3};
    for (int k = 0; k < 3; ++k)
        if (const TblEvItem* item = g_pNTblEvItem->GetRecord(materials[k]))
            DressLayer(NFormat::Str("Slot%d-1", k + 2).c_str(), stones, item->nResID, engine::Vec2(0.5f, 0.5f));
    ani->RefreshCurMotion();
}

void NUiGamePopUpEat::OnAniSound(engine::Node*, void* value) {
    if (!value) return;
    switch (*static_cast<int*>(value)) {
        case 1:
            g_pNStage->PlayEffectSound("FX_evolution_01");
            break;
        case 2:
            g_pNStage->PlayEffectSound("FX_levelup_01");
            break;
        default:
            break;
    }
}

void NUiGamePopUpEat::OnAniEnd(engine::Node*, void*) {
    if (m_bEnded) return;
    m_bEnded = true;
    engine::RefPtr<NUiGamePopUpEat> keep(this);
    if (NKoAniAction* ani = getAni()) ani->PauseMotion();
    SetUiVisible(false);
    if (!m_bEvolution) {
        if (auto* info = dynamic_cast<NUiGamePopUpEnhanceInfo*>(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE(5))))
            info->PlayResult();
        return;
    }
    if (NUiGameMonster* screen = g_pNLobby->GetUiGameLobbyMgr()->getUiGameMonster()) screen->SetSubUiType(0);
    // A monster the answer did not deliver has no card; the scene has closed all the same.
    NUiGamePopUpInfo::OpenOwned(m_ResultIdx);
}

void NUiGamePopUpEat::SetUiVisible(bool visible) {
    NUiGamePopUpBase::SetUiVisible(visible);
    if (visible || m_bAnnounced || !m_bEvolution) return;
    const stPlayerInfo* evolved = g_pNMyInfo->GetPlayerInfoServerIdx(m_ResultIdx);
    const TblChar* row = evolved ? g_pNTblChar->GetRecord(evolved->nTableID) : nullptr;
    if (!row || row->nGrade <= kAnnounceAboveGrade) return;
    m_bAnnounced = true;
    g_pNChatInfo->SendEvolutionMsg(evolved->nTableID);
}
