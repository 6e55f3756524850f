/*
 * Switches one loaded guild layout between four sub screens and redraws them. The private helpers
 * look widgets up by tag and connect them to the handlers, and each handler takes the tapped
 * control and the event. SetSubUiType, CloseSubUi and ShowSubUi handle the sub screens, whose
 * panes sit in one array indexed by eSUB_UI. The class is also an edit box delegate, so text typed
 * into the search arrives here directly.
 */
#pragma once

#include <string>

#include "anim/NKoAniAction.h"
#include "engine/base/Ref.h"
#include "engine/widgets/EditBox.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollGuildApproval.h"
#include "ui/NUiScrollGuildMember.h"
#include "ui/NuiScrollGuildRank.h"
#include "ui/NuiScrollGuildRecommand.h"

// The guild screen. A player without a guild sees the ranking and the recommended guilds with a search by
// name and the own pending join request; a member sees the own guild (level, points, notice, skills and
// members), the ranking and the join requests waiting for approval. Creating, editing, leaving and the
// skills are windows this screen opens.
class NUiGameGuild : public NUiGame, public engine::EditBoxDelegate {
public:
    static constexpr const char* kLayoutName = "gui_qb_guild.ngui";
    // These ids index m_SubUiPane, which takes its size from eSUB_COUNT. They must stay contiguous
    // from 0, with eSUB_COUNT last.
    enum eSUB_UI { eSUB_RANK = 0, eSUB_RECOMMAND = 1, eSUB_MY_GUILD = 2, eSUB_APPROVAL = 3, eSUB_COUNT = 4 };

    NUI_HOLD(NUiButton, UiBtnTopCreate)
    NUI_HOLD(NUiText, UiTextTopBack)
    NUI_HOLD(NUiPane, UiPaneMenuGuest)
    NUI_HOLD(NUiPane, UiPaneMenuMember)
    NUI_HOLD(NUiPane, UiPaneApprovalNew)
    NUI_HOLD(NUiResizePane, UiResizeRankBg)
    NUI_HOLD(NUiPane, UiPaneRankTip)
    NUI_HOLD(NuiScrollGuildRank, ScrollRank)
    NUI_HOLD(NUiPane, UiPaneMyIcon)
    NUI_HOLD(NUiText, UiTextMyName)
    NUI_HOLD(NUiProgressBar, UiBarMyExp)
    NUI_HOLD(NUiText, UiTextMyExp)
    NUI_HOLD(NUiText, UiTextMyMasterName)
    NUI_HOLD(NUiText, UiTextMyPoint)
    NUI_HOLD(NUiText, UiTextMyNotice)
    NUI_HOLD(NUiText, UiTextMyRank)
    NUI_HOLD(NUiText, UiTextGuildManage)
    NUI_HOLD(NUiScrollGuildMember, ScrollMember)
    NUI_HOLD(engine::EditBox, EditSearch)
    NUI_HOLD(NUiText, UiTextSearch)
    NUI_HOLD(NuiScrollGuildRecommand, ScrollRecommand)
    NUI_HOLD(NUiButton, UiBtnMyRequest)
    NUI_HOLD(NUiPane, UiPaneMyRequestIcon)
    NUI_HOLD(NUiText, UiTextMyRequestLevel)
    NUI_HOLD(NUiText, UiTextMyRequestName)
    NUI_HOLD(NUiScrollGuildApproval, ScrollApproval)

public:
    NUiGameGuild();
    ~NUiGameGuild() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char id) override;
    void Clear() override;
    // Answers -1 whatever was shown before. That lies outside eSUB_UI, so a caller must not use it
    // as an index into m_SubUiPane.
    char GetOldSubUiType() const { return -1; }

    // Redraws the guild answers call.
    virtual void UpdateMenu();
    virtual void UpdateApproval();
    virtual void UpdateRank();
    virtual void UpdateRecommand();
    virtual void UpdateMyGuild();

    void SetTopInfo(char id);
    void CloseSubUi(int id);
    void ShowSubUi(int id);
    void UpdateMenuUi(bool member);
    void SetIconTip(NUiButton* button, const char* text);
    void OnTipActionEnd(engine::Node* node);

    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnGuildCreateUp(engine::Ref* sender, unsigned event);
    void OnMenuGuestUp(engine::Ref* sender, unsigned event);
    void OnMenuMemberUp(engine::Ref* sender, unsigned event);
    void OnRefreshRecommand(engine::Ref* sender, unsigned event);
    void OnFindGuildInputUp(engine::Ref* sender, unsigned event);
    void OnFindGuildUp(engine::Ref* sender, unsigned event);
    void OnMyRequestInfoUp(engine::Ref* sender, unsigned event) {}
    void OnMyRequestCancel(engine::Ref* sender, unsigned event);
    void OnGuildSkillUp(engine::Ref* sender, unsigned event);
    void OnGuildManageUp(engine::Ref* sender, unsigned event);
    void OnPointTipUp(engine::Ref* sender, unsigned event);
    void OnSkillBtnUp(engine::Ref* sender, unsigned event);

    // Gaining or losing the focus needs no reaction; only a changed text and the return key have
    // handlers with work to do.
    void editBoxEditingDidBegin(engine::EditBox* box) override {}
    void editBoxEditingDidEnd(engine::EditBox* box) override {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    engine::RefPtr<NUiPane> m_SubUiPane[eSUB_COUNT];
    // Guests have two entries and members three, over four sub screens, because the ranking is
    // offered to both. A position in m_MemberMenu is therefore not an eSUB_UI value: the ids a
    // member can reach are 0, 2 and 3.
    stUiMenu m_GuestMenu[2];
    stUiMenu m_MemberMenu[3];
    engine::RefPtr<NUiText> m_SkillText[4];
    stUiCount m_MemberCount;
    stUiCount m_ApprovalCount;
    stUiTip m_Tip;

private:
    NUiButton* BindButton(int tag, engine::SEL_ControlHandler handler);
    void SetText(int tag, int stringId);
    void SetCountTexts(const std::string& text);
    void BindMenu(stUiMenu& menu, int button, int label, engine::SEL_ControlHandler handler);
    // List appears only in the return type, where the compiler cannot deduce it, so each call has
    // to name the type, as in MakeList<NuiScrollGuildRank>(view, container, row).
    template <class List>
    List* MakeList(int view, int container, int row);

    engine::RefPtr<NKoAniAction> m_BackAni;
};
