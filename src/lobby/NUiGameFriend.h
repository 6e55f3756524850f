/*
 * Declares a screen that keeps four independent scrolling lists, for game friends, requests,
 * search results and Facebook friends, plus a set of Facebook reward rows. Each scrolling list
 * pairs a vector of owned rows with its own stRing and has matching functions to create, add,
 * initialise and refill rows and to react to a scroll move in either direction. Button handlers
 * receive the pressed widget as sender, and the index getters turn such a sender into an index.
 * Little state is shared across the lists: where a pending request was made and whether the helper
 * list has to be fetched again.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/EditBox.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The friend screen: the game friends, the requests waiting for an answer, the recommended or searched
// players and the device's Facebook friends. Each list is a ring of twelve rows that are moved and refilled
// while the player scrolls, so a long list never creates widgets.
class NUiGameFriend : public NUiGame, public engine::EditBoxDelegate {
public:
    // The value travels as a plain int, both in m_AskFrom and in the last argument of
    // OpenAskPopup, so the compiler does not catch a number that is not listed here.
    enum eASK_FROM { eASK_FROM_NONE = 0, eASK_FROM_FACEBOOK = 1, eASK_FROM_SEARCH = 2 };
    static constexpr const char* kLayoutName = "gui_qb_friend.ngui";
    // stRing::Last starts at 11, which is kRingSize - 1, so a change here needs the same change
    // there.
    static constexpr int kRingSize = 12;
    static constexpr int kRewardRows = 7;

    // A friend row or a request row.
    struct stUiGameFriend {
        // The public: after the holders keeps the members below reachable whatever access the
        // macros leave in force.
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextNick)
        NUI_HOLD(NUiText, UiTextLastLogin)
        NUI_HOLD(NUiButton, UiBtnLeft)
        NUI_HOLD(NUiButton, UiBtnRight)
    public:
        // Clear is not virtual, so this destructor runs the struct's own version. Rows are owned
        // by unique_ptr, so erasing one from its vector is what triggers it.
        virtual ~stUiGameFriend() { Clear(); }
        void Clear();
        stCharFriendUi m_CharUi;
        int m_nUID = 0;
    };
    struct stUiSearchFriend {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextNick)
        NUI_HOLD(NUiText, UiTextLastLogin)
        NUI_HOLD(NUiButton, UiBtn)
    public:
        virtual ~stUiSearchFriend() { Clear(); }
        void Clear();
        stCharFriendUi m_CharUi;
        int m_nUID = 0;
    };
    // A Facebook row has no stCharFriendUi; it carries a picture pane, UiPaneFBImg, instead.
    struct stUiFBFriend {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextNick)
        NUI_HOLD(NUiText, UiTextLastLogin)
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiPane, UiPaneFBImg)
    public:
        virtual ~stUiFBFriend() { Clear(); }
        void Clear();
        int m_nUID = 0;
    };
    struct stUiFBReward {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiText, UiTextTitle)
        NUI_HOLD(NUiText, UiTextRewardCount)
    public:
        virtual ~stUiFBReward() { Clear(); }
        void Clear();
    };

    // The state of one recycled list: first and last model entries shown, top and bottom ring positions.
    struct stRing {
        // Both ends are inclusive: First 0 to Last 11 covers 11 - 0 + 1 = 12 entries, one for each
        // row of the ring. Top and Bottom start at -1, which is no valid vector index, so they
        // must be set before they are used to pick a row.
        int First = 0, Last = 11, Top = -1, Bottom = -1;
    };

    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiScrollView, UiScrollGameFr)
    NUI_HOLD(NUiPane, UiPaneGameFrItem)
    NUI_HOLD(NUiScrollView, UiScrollFBFriend)
    NUI_HOLD(NUiPane, UiPaneFBFriendItem)
    NUI_HOLD(NUiScrollView, UiScrollAgreeFr)
    NUI_HOLD(NUiPane, UiPaneAgreeFrItem)
    NUI_HOLD(NUiText, UiTextSearchID)
    NUI_HOLD(engine::EditBox, EditID)
    NUI_HOLD(NUiScrollView, UiScrollSearchFr)
    NUI_HOLD(NUiPane, UiPaneSearchFrItem)

public:
    NUiGameFriend();
    ~NUiGameFriend() override;

    bool Init() override;
    void SetUiVisible(bool show) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char id) override;
    void Clear() override;
    void SetTopInfo(char id);
    void CloseSubUi(char id);
    void ShowSubUi(char id);
    void UpdateMenu();
    // Where plain char is unsigned, the -1 reads back as 255; cast it to signed char before
    // comparing it with a negative value.
    char GetOldSubUiType() const { return -1; }

    // Redraws the answers call.
    virtual void UpdateSearch();
    virtual void ReUpdateSearch();
    virtual void ReUpdateGameFriend();
    virtual void ReUpdateAgreeFriend();
    void UpdateSort();
    void SetFBText();
    void UpdateMakeFriend();
    void SetGameFriendSortType(int type);

    void CreateGameFriendItem();
    void AddGameFriendItem();
    void InitGameFriendItem();
    void UpdateGameFriend();
    void UpdateGameFriendUpScrollList();
    void UpdateGameFriendDownScrollList();
    void OnGameFriendScrollMove(engine::Node* node, void* delta);
    void SetGameFriendItemInfo(stUiGameFriend* row, int i);
    // Rows are refilled during scrolling, so one button stands for different friends over time.
    // The index must be looked up when the button is pressed, not remembered from when the row was
    // made.
    int GetGameFriendHeartIdx(engine::Ref* sender) const;
    int GetGameFriendDelIdx(engine::Ref* sender) const;
    int GetGameFriendCharIdx(engine::Ref* sender) const;

    void CreateAgreeFriendItem();
    void AddAgreeFriendItem();
    void InitAgreeFriendItem();
    void UpdateAgreeFriend();
    void UpdateAgreeFriendUpScrollList();
    void UpdateAgreeFriendDownScrollList();
    void OnAgreeFriendScrollMove(engine::Node* node, void* delta);
    void SetAgreeFriendItemInfo(stUiGameFriend* row, int i);
    int GetAgreeFriendOkIdx(engine::Ref* sender) const;
    int GetAgreeFriendNoIdx(engine::Ref* sender) const;
    int GetAgreeFriendCharIdx(engine::Ref* sender) const;

    void CreateSearchItem();
    void AddSearchItem();
    void InitSearchItem();
    void UpdateSearchUpScrollList();
    void UpdateSearchDownScrollList();
    void OnSearchScrollMove(engine::Node* node, void* delta);
    void SetSearchItemInfo(stUiSearchFriend* row, int i);
    void UpdateSearchDone() {}

    void CreateFBFriendItem();
    void AddFBFriendItem();
    void InitFBFriendItem();
    void UpdateFBFriend();
    void ReUpdateFBFriend();
    void UpdateFBFriendUpScrollList();
    void UpdateFBFriendDownScrollList();
    void OnFBFriendScrollMove(engine::Node* node, void* delta);
    void SetFBFriendItemInfo(stUiFBFriend* row, int i);

    void addFBRewardItem(int i);
    void SetFBRewardItem(stUiFBReward* row, int i);
    void UpdateFBRewardItem();

    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnInviteUp(engine::Ref* sender, unsigned event);
    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnGameFriendSortUp(engine::Ref* sender, unsigned event);
    void OnAllFriendSendHeart(engine::Ref* sender, unsigned event);
    void OnGameFriendHeartUp(engine::Ref* sender, unsigned event);
    void OnGameFriendDelUp(engine::Ref* sender, unsigned event);
    void OnGameFriendCharUp(engine::Ref* sender, unsigned event);
    void OnAgreeFriendOkUp(engine::Ref* sender, unsigned event);
    void OnAgreeFriendNoUp(engine::Ref* sender, unsigned event);
    void OnAgreeFriendCharUp(engine::Ref* sender, unsigned event);
    void OnSearchKeyboardUp(engine::Ref* sender, unsigned event);
    void OnSearchBtnUp(engine::Ref* sender, unsigned event);
    void OnSearchRefreshUp(engine::Ref* sender, unsigned event);
    void OnSearchInviteUp(engine::Ref* sender, unsigned event);
    void OnSearchCharUp(engine::Ref* sender, unsigned event);
    void OnFBFriendHeartUp(engine::Ref* sender, unsigned event);
    void SearchFriend();

    // Starting and ending an edit changes nothing on this screen; text is handled in the two
    // callbacks below.
    void editBoxEditingDidBegin(engine::EditBox* box) override {}
    void editBoxEditingDidEnd(engine::EditBox* box) override {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // The const covers the vector and its pointers, not the rows behind them: a caller can change
    // a row's contents but cannot add, remove or replace a row.
    const std::vector<std::unique_ptr<stUiGameFriend>>& GetGameFrItems() const { return m_GameFrItems; }
    const std::vector<std::unique_ptr<stUiGameFriend>>& GetAgreeFrItems() const { return m_AgreeFrItems; }
    const std::vector<std::unique_ptr<stUiSearchFriend>>& GetSearchFrItems() const { return m_SearchFrItems; }
    const std::vector<std::unique_ptr<stUiFBFriend>>& GetFBFriendItems() const { return m_FBFriendItems; }
    const stRing& GetGameFrRing() const { return m_GameFr; }

    bool m_bHelperListDirty = false;  // the helper list is fetched again when the friend tab is left
    int m_AskFrom = eASK_FROM_NONE;   // where the pending friend request was made

private:
    NUiButton* BindButton(int tag, engine::SEL_ControlHandler handler);
    void Badge(stUiCount& badge, int pane, int count, int caption, int captionId);
    void OpenAskPopup(const std::string& nick, int uid, int from);
    void RefreshFacebook();
    void SendHelperListIfDirty();
    void WriteFBFriendCount();

    engine::RefPtr<NUiPane> m_SubUiPane[2];
    stUiMenu m_Menu[2];
    stRing m_GameFr, m_FBFriend, m_AgreeFr, m_SearchFr;
    // Each row is a separate heap object, so a raw row pointer handed to SetGameFriendItemInfo
    // stays valid when the vector grows, and dies when the row is erased or the vector is cleared.
    std::vector<std::unique_ptr<stUiGameFriend>> m_GameFrItems;
    stUiCount m_GameFrCount;
    std::vector<std::unique_ptr<stUiFBFriend>> m_FBFriendItems;
    stUiCount m_FBFriendCount;
    std::vector<std::unique_ptr<stUiGameFriend>> m_AgreeFrItems;
    stUiCount m_AgreeFrCount;
    std::vector<std::unique_ptr<stUiSearchFriend>> m_SearchFrItems;
    std::vector<std::unique_ptr<stUiFBReward>> m_FBRewardItems;
    stUiCount m_FBRewardCount;
};
