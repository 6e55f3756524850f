#pragma once

#include <memory>
#include <vector>

#include "anim/NKoAniAction.h"
#include "lobby/NUiRingList.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The missions: daily, weekly and cumulative lists under three tabs with their progress; the reward of a
// finished mission is collected from its row. Also opens the games service's achievement page.
class NUiGameMission : public NUiGame {
public:
    static constexpr const char* kLayoutName = "gui_qb_mission.ngui";
    static constexpr int kRingSize = 14;

    // A tab.
    struct stUiMissionMenu {
        NUI_HOLD(NUiResizePane, UiResizeBg)
        NUI_HOLD(NUiPane, UiPaneNew)
        NUI_HOLD(NUiText, UiText)
    public:
        virtual ~stUiMissionMenu() { Clear(); }
        void Clear();
    };
    // A mission row.
    struct stUiMissionItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiText, UiTextTitle)
        NUI_HOLD(NUiText, UiTextCount)
        NUI_HOLD(NUiPane, UiPaneIcon)
        NUI_HOLD(NUiPane, UiPaneRewardIcon)
        NUI_HOLD(NUiText, UiTextRewardCount)
        NUI_HOLD(NUiPane, UiPaneCompleteEdge)
        NUI_HOLD(NUiText, UiTextComplete)
    public:
        virtual ~stUiMissionItem() { Clear(); }
        void Clear();
        int m_MissionID = -1;
    };

    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiButton, UiBtnAndAck)
    NUI_HOLD(NUiScrollView, UiScrollList)
    NUI_HOLD(NUiPane, UiPaneListItem)

public:
    NUiGameMission();
    ~NUiGameMission() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char kind) override;
    void Clear() override;

    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnAndAchUp(engine::Ref* sender, unsigned event);
    void OnGetBtnUp(engine::Ref* sender, unsigned event);
    int GetOldSubUiType() const { return -1; }

    void UpdateMenu();
    virtual void UpdateMenuNew();
    void SetTopInfo(char kind);
    void UpdateItemList();
    virtual void ReUpdateItemList();
    void InitListItem();
    void CreateListItem();
    void AddListItem();
    void UpdateListUpScrollList();
    void UpdateListDownScrollList();
    void OnListScrollMove(engine::Node* node, void* offsetChange);
    void SetListItemInfo(stUiMissionItem* row, int position);
    int GetCurMaxTableCount() const;
    // The table position of the first mission row of the current kind; no flow asks for it.
    int GetCurTableStartIdX() const;
    void CloseSubUi(char) {}
    void ShowSubUi(char) {}

    stUiMissionMenu m_Menu[3];
    int m_FirstIdx = -1;
    int m_LastIdx = -1;
    int m_TopSlot = -1;
    int m_BottomSlot = -1;
    std::vector<std::unique_ptr<stUiMissionItem>> m_Items;

private:
    NUiRingList Ring();

    engine::RefPtr<NKoAniAction> m_BackAni;
};
