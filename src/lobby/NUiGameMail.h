/*
 * Declares a screen that shows mails through a small set of reused rows: m_Items owns the rows,
 * and four cursors record which entries and which rows stand at the two ends of the window. Ring()
 * hands out the scroll helper by value, so the lasting state sits in the screen and not in the
 * helper. The tab widgets live apart from the rows, in a fixed array of three.
 */
#pragma once

#include <memory>
#include <vector>

#include "anim/NKoAniAction.h"
#include "lobby/NUiRingList.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

struct stMailInfo;

// The mailbox: friend-point, reward and gift mails under three tabs, each row with its reward, sender and
// remaining time; one mail or every mail of the shown kind can be received.
class NUiGameMail : public NUiGame {
public:
    static constexpr const char* kLayoutName = "gui_qb_mail.ngui";
    static constexpr int kRingSize = 14;

    // A tab.
    struct stUiMailMenu {
        NUI_HOLD(NUiResizePane, UiResizeBg)
        NUI_HOLD(NUiPane, UiPaneNew)
        NUI_HOLD(NUiText, UiText)
    public:
        virtual ~stUiMailMenu() { Clear(); }
        void Clear();
    };
    // A mail row.
    struct stUiMailItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextMsg)
        NUI_HOLD(NUiButton, UiBtnGet)
        NUI_HOLD(NUiPane, UiPanePhoto)
        NUI_HOLD(NUiPane, UiPanePhtoImg)
        NUI_HOLD(NUiText, UiTextCount)
        NUI_HOLD(NUiPane, UiPaneRewardIcon)
    public:
        virtual ~stUiMailItem() { Clear(); }
        void Clear();
        stCharFriendUi m_CharUi;
        // Starts at -1, so a row that has not been filled yet names no mail.
        int m_MailIdx = -1;
    };

    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiScrollView, UiScrollList)
    NUI_HOLD(NUiPane, UiPaneListItem)

public:
    NUiGameMail();
    ~NUiGameMail() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char kind) override;
    void Clear() override;

    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnCloseBtnUp(engine::Ref* sender, unsigned event);
    void OnAllGetBtnUp(engine::Ref* sender, unsigned event);
    void OnListGetBtnUp(engine::Ref* sender, unsigned event);
    int GetListBtnIdx(engine::Ref* button) const;
    // Nothing is remembered here: the answer is constantly -1, which is not one of the tab indexes
    // 0 to 2.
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
    void SetListItemInfo(stUiMailItem* row, stMailInfo* mail);
    void CloseSubUi(char) {}
    void ShowSubUi(char) {}

    // k is used unchecked, so callers must keep it from 0 to 2.
    const stUiMailMenu& GetMenu(int k) const { return m_Menu[k]; }
    const std::vector<std::unique_ptr<stUiMailItem>>& GetItems() const { return m_Items; }

    stUiMailMenu m_Menu[3];
    // Both indexes and both slots below start at -1, meaning no position yet.
    int m_FirstIdx = -1;
    int m_LastIdx = -1;
    int m_TopSlot = -1;
    int m_BottomSlot = -1;
    // Held by pointer so that a row keeps its address when the vector grows; a raw row pointer is
    // good only while its entry stays here.
    std::vector<std::unique_ptr<stUiMailItem>> m_Items;

private:
    NUiRingList Ring();

    engine::RefPtr<NKoAniAction> m_BackAni;
};
