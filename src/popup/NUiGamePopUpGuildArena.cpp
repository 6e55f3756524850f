/*
 * Fills the guild raid and guild battle choice with its texts and turns a tap on either entry into
 * a game mode on the stage, after which the popup hides itself.
 */
#include "popup/NUiGamePopUpGuildArena.h"

#include "battle/NStage.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

bool NUiGamePopUpGuildArena::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpGuildArena::CustomizeByType() {
    const std::pair<int, int> labels[] = {{9, 1504},  {20, 1608}, {21, 1609},
                                          {14, 1606}, {19, 1607}, {8, 1078}};
    for (auto [tag, id] : labels)
        if (auto* t = dynamic_cast<NUiText*>(GetFindTagUi(tag))) t->SetTextTable(id);
    using Handler = void (NUiGamePopUpGuildArena::*)(engine::Ref*, unsigned);
    const std::pair<int, Handler> buttons[] = {{6, &NUiGamePopUpGuildArena::OnCloseUp},
                                               {10, &NUiGamePopUpGuildArena::OnRadeUp},
                                               {15, &NUiGamePopUpGuildArena::OnPvPUp}};
    // The handler is copied into h because a structured binding cannot be captured by name before
    // C++20. A tag without a button in the layout is skipped.
    for (auto [tag, handler] : buttons)
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, h = handler](engine::Ref* s, unsigned e) { (this->*h)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
}

void NUiGamePopUpGuildArena::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpGuildArena::OnRadeUp(engine::Ref*, unsigned) {
    OpenQuest(eGAME_MODE_GUILD_RAID);
}

void NUiGamePopUpGuildArena::OnPvPUp(engine::Ref*, unsigned) {
    OpenQuest(eGAME_MODE_GUILD_PVP);
}

// The mode is stored first, so the lobby call that follows already finds it on the stage. Without
// a lobby only that call is skipped, and the popup still hides.
void NUiGamePopUpGuildArena::OpenQuest(int mode) {
    g_pNStage->SetGameMode(static_cast<eGAME_MODE>(mode));
    if (g_pNLobby) g_pNLobby->GetUiGameLobbyMgr()->SetLobbyUiVisible(eLOBBY_UI_QUEST, false);
    SetUiVisible(false);
}
