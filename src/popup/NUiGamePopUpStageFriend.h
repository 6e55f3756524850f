#pragma once

#include <memory>
#include <vector>

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The friends whose last cleared stage is a given normal stage, as a row of portrait buttons; a tap asks
// for that friend's party, whose answer opens the party window.
class NUiGamePopUpStageFriend : public NUiGamePopUpBase {
    NUI_HOLD(NUiScrollView, UiScroll)
    NUI_HOLD(NUiPane, UiPaneItem)

public:
    static constexpr const char* kLayoutName = "gui_qb_stage_friend_info.ngui";

    struct stUiFriend {
        NUI_HOLD(NUiButton, UiBtn)
    public:
        virtual ~stUiFriend() = default;
        int m_FriendUID = 0;
    };

    ~NUiGamePopUpStageFriend() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;

    // Title and friends of a normal stage; the flag is not used.
    virtual void SetStageTableID(int stageID, bool unused);
    void InitFriend(int stageID);
    void AddFriend();
    int GetFriendBtnIdx(NUiButton* button) const;

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnFriendUp(engine::Ref* sender, unsigned event);

    const std::vector<std::unique_ptr<stUiFriend>>& GetFriendItems() const { return m_FriendItem; }

private:
    std::vector<std::unique_ptr<stUiFriend>> m_FriendItem;
};
