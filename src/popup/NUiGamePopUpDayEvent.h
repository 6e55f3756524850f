#pragma once

#include <memory>
#include <vector>

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct TblLogin;

// The daily log-in calendar: a cell per day of the log-in table, seven to a row; the days before today are
// stamped and today's stamp lands with fireworks.
class NUiGamePopUpDayEvent : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_qb_popup_day_event.ngui";
    static constexpr int kDaysPerRow = 7;
    static constexpr int kTagStep = 1000;
    static constexpr const char* kFireworks = "PA_fireworks01.sgpar";

    // One day.
    struct stUiDayEvent {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextDay)
        NUI_HOLD(NUiText, UiTextCount)
        NUI_HOLD(NUiPane, UiPaneIcon)
        NUI_HOLD(NUiPane, UiPaneEdge)
    public:
        virtual ~stUiDayEvent() { Clear(); }
        void Clear();
    };

    ~NUiGamePopUpDayEvent() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void OnCompleteClose(engine::Node* node) override;
    void Clear() override;
    void onExit() override;

    // Today is log-in day `day` (1 the first).
    void SetInfo(int day);
    void OnCloseUp(engine::Ref* sender, unsigned event);

    std::vector<std::unique_ptr<stUiDayEvent>> m_DayItem;

private:
    void InitItem();
    void SetItem(stUiDayEvent* cell, const TblLogin* row);
    void PlayFireworks(NUiPane* cell);
    // Input waits while today's stamp lands; the block ends with its timer or with the window, whichever
    // comes first, so a window that goes early cannot leave the game without input.
    void BlockInput(float seconds);
    void ReleaseInput();

    bool m_bBlocking = false;
};
