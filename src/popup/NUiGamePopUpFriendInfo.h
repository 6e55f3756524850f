/*
 * Declares a popup that keeps three party records, the other player's id and a relation type as
 * its own state. Callers hand these over through SetPartyInfo and read them back through the
 * getters, while the button handlers take no player argument and so depend on that state being set
 * first.
 */
#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// The type travels as a plain int, both into SetPartyInfo and in m_Type, so the compiler does not
// catch a number outside this list.
enum eFRIEND_INFO_TYPE {
    eFRIEND_INFO_TYPE_FRIEND = 0,
    eFRIEND_INFO_TYPE_PVP = 1,
    eFRIEND_INFO_TYPE_GUILD_MASTER = 2,
    eFRIEND_INFO_TYPE_GUILD_MEMBER = 3,
    eFRIEND_INFO_TYPE_OTHER_GUILD = 4,
    eFRIEND_INFO_TYPE_GUILD_JOIN = 5,
    eFRIEND_INFO_TYPE_PVP_RANKER = 6,
    eFRIEND_INFO_TYPE_FRIEND_VIEW = 7,
    eFRIEND_INFO_TYPE_RECOMMEND = 8,
    eFRIEND_INFO_TYPE_ASKER = 9,
};

// Another player's party: three monsters with their totals, and the buttons that suit that player.
class NUiGamePopUpFriendInfo : public NUiGamePopUpBase {
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiPane, UiPaneFriendBtns)
    NUI_HOLD(NUiPane, UiPanePvPInfo)
    NUI_HOLD(NUiText, UiTextPvPLevel)
    NUI_HOLD(NUiText, UiTextPvPLevelValue)
    NUI_HOLD(NUiText, UiTextPvPRank)
    NUI_HOLD(NUiText, UiTextPvPRankValue)
    NUI_HOLD(NUiText, UiTextPvPScore)
    NUI_HOLD(NUiText, UiTextPvPScoreValue)
    NUI_HOLD(NUiPane, UiPaneNormalBtn)
    NUI_HOLD(NUiPane, UiPaneMasterBtn)
    NUI_HOLD(NUiPane, UiPaneJoinBtn)
    NUI_HOLD(NUiPane, UiPaneGuildManage)
    NUI_HOLD(NUiPane, UiPaneGuildJoin)

public:
    static constexpr const char* kLayoutName = "gui_qb_friend_party.ngui";

    // One slot for each record in m_PartyInfo, so both arrays must keep the same length of three.
    struct stPartyItem {
        stCharSlotWithSkillUi m_Slot[3];
        stPartyStatusUi m_Status[2];  // 0 offence, 1 HP
        void Clear();
    };

    ~NUiGamePopUpFriendInfo() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;

    // party: three consecutive monsters; the values are the player's level, rank and score.
    virtual void SetPartyInfo(const stPlayerInfo* party, int destUid, int type, int userLevel, int rank,
                              int score);

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnGuildManageUp(engine::Ref* sender, unsigned event);
    void OnGuildJoinManageUp(engine::Ref* sender, unsigned event);
    void OnGuildFireUp(engine::Ref* sender, unsigned event);
    void OnGuildMasterChangeUp(engine::Ref* sender, unsigned event);
    void OnGuildJoinOk(engine::Ref* sender, unsigned event);
    void OnGuildJoinNo(engine::Ref* sender, unsigned event);
    void OnPresentUp(engine::Ref* sender, unsigned event);
    void OnCharTouchTimer(engine::Ref* sender, unsigned event);

    // An index outside 0 to 2 falls back to slot 0: -1 and 3 both give the first monster, and the
    // caller cannot tell. The reference points into this popup, so it must not outlive it.
    const stPlayerInfo& GetPartyInfo(int slot) const { return m_PartyInfo[slot < 0 || slot > 2 ? 0 : slot]; }
    int GetUID() const { return m_UserID; }
    int GetType() const { return m_Type; }

private:
    NUiButton* BindButton(int tag, engine::SEL_ControlHandler handler, int labelId);
    void AskGuild(bool expel);

    stPlayerInfo m_PartyInfo[3];
    stPartyItem m_PartyItem;
    int m_UserID = 0;
    // Starts as the friend type, so GetType cannot tell an unset popup from a real friend.
    int m_Type = eFRIEND_INFO_TYPE_FRIEND;
};
