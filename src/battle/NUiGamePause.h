#pragma once

#include "ui/NUiGame.h"

// The battle's pause window: continue, give up, world map and lobby. The stage shows and hides it.
class NUiGamePause : public NUiGame {
public:
    static constexpr const char* kLayout = "gui_qb_pause.ngui";
    static constexpr float kWindowWidth = 600;

    static NUiGamePause* create();  // autoreleased, not yet initialised

    bool Init() override;
    void SetUiVisible(bool visible) override { NUiGame::SetUiVisible(visible); }
    void SortBtn();

    void OnContinueBtn(engine::Ref* sender, unsigned event);
    void OnExitBtn(engine::Ref* sender, unsigned event);
    void OnWorld(engine::Ref* sender, unsigned event);
    void OnLobby(engine::Ref* sender, unsigned event);
};
