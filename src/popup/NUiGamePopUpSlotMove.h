#pragma once

#include "engine/base/Geometry.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct stPlayerInfo;

// A monster slot flying from where it was picked to where it goes; the opener's follow-up runs when it lands.
// All input is held back while it flies.
class NUiGamePopUpSlotMove : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_slot_move.ngui";
    static constexpr float kFlightSeconds = 0.2f;

    enum eSLOT_MOVE_TYPE {
        eSLOT_MOVE_TYPE_PARTY_0 = 0,
        eSLOT_MOVE_TYPE_PARTY_1 = 1,
        eSLOT_MOVE_TYPE_PARTY_2 = 2,
        eSLOT_MOVE_TYPE_READY = 3,
        eSLOT_MOVE_TYPE_ENHANCE_SRC = 4,
    };

    ~NUiGamePopUpSlotMove() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void onExit() override;

    void SetMovePos(const engine::Vec2& from, const engine::Vec2& to, float fromScale, float toScale,
                    stPlayerInfo* monster, eSLOT_MOVE_TYPE kind);
    void OnMoveEnd();

    stCharSlotUi& GetSlotUi() { return m_SlotUi; }
    eSLOT_MOVE_TYPE GetMoveType() const { return m_MoveType; }

private:
    // The indicator this popup holds, given back on whichever path comes first.
    void StopHeldIndicator();

    stCharSlotUi m_SlotUi;
    eSLOT_MOVE_TYPE m_MoveType = eSLOT_MOVE_TYPE_PARTY_0;
    bool m_bHoldsIndicator = false;
    bool m_bMoveEnded = false;
};
