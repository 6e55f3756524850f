/*
 * Builds the pause window from its layout, with a version line and four buttons, and spreads the
 * visible buttons evenly. Continue releases the stage's pause directly. The other three handlers
 * only open a popup with its own type and message, so nothing is left or given up in this code.
 * Init leaves the window hidden.
 */
#include "battle/NUiGamePause.h"

#include <cstdio>
#include <string>

#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "battle/NUiRetain.h"
#include "foundation/NTbl.h"
#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

NUiGamePause* NUiGamePause::create() {
    return new NUiGamePause();  // NUiGame puts itself into the pool
}

bool NUiGamePause::Init() {
    if (!NUiGame::Init() || !Load(kLayout)) return false;
    if (NUiText* version = NUiFind<NUiText>(this, 2)) {
        std::string title = g_pNTblString->GetString(1120);
        char buf[300];
        std::snprintf(buf, sizeof buf, "%s %s", title.c_str(), GetGameVer());
        version->SetText(buf);
    }
    struct Entry {
        int button, caption, text;
        void (NUiGamePause::*handler)(engine::Ref*, unsigned);
    };
    // Each row gives a button tag, its caption tag, the caption's string id and the handler.
    const Entry entries[] = {{3, 4, 1159, &NUiGamePause::OnContinueBtn},
                             {5, 6, 1160, &NUiGamePause::OnExitBtn},
                             {7, 8, 1177, &NUiGamePause::OnWorld},
                             {9, 10, 1162, &NUiGamePause::OnLobby}};
    for (const Entry& e : entries) {
        if (NUiButton* b = NUiFind<NUiButton>(this, e.button))
            b->addTargetWithActionForControlEvents(this, static_cast<engine::SEL_ControlHandler>(e.handler),
                                                   eUI_EVENT_TOUCH_UP_INSIDE);
        if (NUiText* t = NUiFind<NUiText>(this, e.caption)) t->SetTextTable(e.text);
    }
    // A guild raid has no world button. It is hidden before SortBtn runs, because SortBtn leaves
    // room only for visible buttons.
    if (NUiPane* world = GetFindTagUi(7))
        world->setVisible(g_pNStage->GetGameMode() != eGAME_MODE_GUILD_RAID);
    SortBtn();
    SetUiVisible(false);
    return true;
}

// Places the button centres with equal gaps between them and at both edges, taking the last
// button's width for all. Three buttons of 120 in a window of 600 leave a gap of (600 - 360) / 4 =
// 60, so the centres are at 120, 300 and 480.
void NUiGamePause::SortBtn() {
    std::vector<NUiPane*> shown;
    for (int tag : {3, 5, 7, 9})
        if (NUiPane* b = GetFindTagUi(tag); b && b->isVisible()) shown.push_back(b);
    // back() on an empty vector is undefined, so no visible button ends the sort here.
    if (shown.empty()) return;
    const float n = static_cast<float>(shown.size());
    const float w = shown.back()->getContentSize().width;
    const float gap = (kWindowWidth - n * w) / (n + 1);
    float x = gap + w / 2;
    for (NUiPane* b : shown) {
        b->setPositionX(x);
        x += gap + w;
    }
}

void NUiGamePause::OnContinueBtn(engine::Ref*, unsigned) {
    g_pNStage->SetPause(false, true);
}

void NUiGamePause::OnExitBtn(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(36), 1161);
}

void NUiGamePause::OnWorld(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(38), 1296);
}

void NUiGamePause::OnLobby(engine::Ref*, unsigned) {
    g_pNPopUpMgr->AddPopUp(static_cast<eUI_POPUP_TYPE>(37), 1163);
}
