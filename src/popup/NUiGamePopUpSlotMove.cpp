/*
 * Flies a picture of a monster slot between two world positions, then tells the screen that asked
 * for it to update. SetMovePos starts the flight and takes the indicator, and OnMoveEnd gives it
 * back, hides the popup and picks the follow-up by m_MoveType. onExit and the destructor also give
 * the indicator back, and m_bHoldsIndicator keeps the starts and stops paired whichever comes
 * first.
 */
#include "popup/NUiGamePopUpSlotMove.h"

#include "app/bridge/NIndicator.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "model/NMyInfo.h"
#include "ui/NUiHelper.h"

NUiGamePopUpSlotMove::~NUiGamePopUpSlotMove() {
    StopHeldIndicator();
}

bool NUiGamePopUpSlotMove::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpSlotMove::CustomizeByType() {
    m_SlotUi.setUiPane(GetFindTagUi(1));
    m_SlotUi.setUiBtn(dynamic_cast<NUiButton*>(GetFindTagUi(2)));
    m_SlotUi.setUiPaneCharBg(GetFindTagUi(3));
    m_SlotUi.setUiPaneCharImg(GetFindTagUi(4));
    m_SlotUi.setUiPaneCharEdge(GetFindTagUi(5));
    m_SlotUi.setUiTextCharLevel(dynamic_cast<NUiText*>(GetFindTagUi(6)));
    m_SlotUi.setUiTextEnLevel(dynamic_cast<NUiText*>(GetFindTagUi(7)));
    m_SlotUi.m_GradeUi.setUiPane(GetFindTagUi(8));
    for (int i = 0; i < stCharGradeUi::kStarCount; ++i) m_SlotUi.m_GradeUi.m_UiStar[i] = GetFindTagUi(9 + i);
    // The flying slot is only a picture.
    if (NUiButton* button = m_SlotUi.getUiBtn()) button->setEnabled(false);
}

void NUiGamePopUpSlotMove::SetMovePos(const engine::Vec2& from, const engine::Vec2& to, float fromScale,
                                      float toScale, stPlayerInfo* monster, eSLOT_MOVE_TYPE kind) {
    // Set before anything else, because the early landing below already chooses its follow-up by
    // it.
    m_MoveType = kind;
    NUiHelper::SetBoxSlot(monster, m_SlotUi, false);
    // A repeated call during a flight must not start the indicator again, as only one stop will
    // follow.
    if (!m_bHoldsIndicator && !m_bMoveEnded) {
        g_pNIndicator->StartIndicator(false);
        m_bHoldsIndicator = true;
    }
    NUiPane* pane = m_SlotUi.getUiPane();
    if (!pane || !pane->getParent() || !IsShow() || !isRunning()) {
        // Nothing to fly, or no running scene to fly in: land at once so the follow-up still runs and
        // input comes back.
        OnMoveEnd();
        return;
    }
    engine::Node* parent = pane->getParent();
    // Drops a flight still under way together with its landing callback, so the old one cannot
    // land in the middle of the new one.
    pane->stopAllActions();
    pane->setPosition(parent->convertToNodeSpace(from));
    pane->setScale(fromScale);
    // The slot swells to twice its final scale in the first 0.1 s and settles in the second: for a
    // toScale of 0.8 it peaks at 1.6 and ends at 0.8. The move runs beside it for the full 0.2 s.
    auto* grow = engine::EaseOut::create(engine::ScaleTo::create(kFlightSeconds / 2, 2 * toScale), 4);
    auto* shrink = engine::EaseIn::create(engine::ScaleTo::create(kFlightSeconds / 2, toScale), 4);
    pane->runAction(engine::Sequence::create(grow, shrink));
    pane->runAction(
        engine::Sequence::create(engine::MoveTo::create(kFlightSeconds, parent->convertToNodeSpace(to)),
                                 engine::CallFunc::create([this] { OnMoveEnd(); })));
}

void NUiGamePopUpSlotMove::OnMoveEnd() {
    if (m_bMoveEnded) return;
    // Set before the calls below, so that a landing triggered from within them returns at once.
    m_bMoveEnded = true;
    StopHeldIndicator();
    SetUiVisible(false);
    NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
    switch (m_MoveType) {
        case eSLOT_MOVE_TYPE_PARTY_0:
        case eSLOT_MOVE_TYPE_PARTY_1:
        case eSLOT_MOVE_TYPE_PARTY_2:
        case eSLOT_MOVE_TYPE_ENHANCE_SRC:
            if (NUiGameMonster* monster = screens->getUiGameMonster()) monster->OnSlotMoveEnd(m_MoveType);
            break;
        case eSLOT_MOVE_TYPE_READY:
            if (NUiGameQuest* quest = screens->getUiGameQuest()) {
                quest->UpdateReady();
                quest->UpdateNomalPlayerPos();
            }
            g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE_PARTY_CHANGE);
            break;
        default:
            break;
    }
}

void NUiGamePopUpSlotMove::onExit() {
    // Taken off the scene before landing (scene change, cleared manager): input must not stay blocked.
    StopHeldIndicator();
    NUiGamePopUpBase::onExit();
}

void NUiGamePopUpSlotMove::StopHeldIndicator() {
    if (!m_bHoldsIndicator) return;
    // Cleared before the stop, so a nested or later call does nothing.
    m_bHoldsIndicator = false;
    g_pNIndicator->StopIndicator();
}
