#pragma once

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct stPlayerInfo;

// Offers a friend request to the player met in the last battle: the quest's helper or the PvP opponent.
class NUiGamePopUpFriendRequest : public NUiGamePopUpBase {
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiText, UiTextLevel)

public:
    static constexpr const char* kLayoutName = "gui_popup_friend_request.ngui";

    ~NUiGamePopUpFriendRequest() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;

    // pvp: the opponent's first monster; otherwise the helper chosen for the quest.
    virtual void SetInfo(bool pvp);

    void OnDoneUp(engine::Ref* sender, unsigned event);
    void OnCancelUp(engine::Ref* sender, unsigned event);

    const stCharSlotUi& GetSlot() const { return m_Slot; }

private:
    stCharSlotUi m_Slot;
};
