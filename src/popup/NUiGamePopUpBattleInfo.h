#pragma once

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

struct stPlayerInfo;

// The player-versus-player opponent's party: three monsters with their skills, the party's HP and its
// offence summed per attribute.
class NUiGamePopUpBattleInfo : public NUiGamePopUpBase {
public:
    static constexpr const char* kLayoutName = "gui_popup_battle_info.ngui";
    static constexpr int kSlotCount = 3;
    static constexpr int kOffenceRows = 3;

    // One monster of the party with its skill lines.
    struct stDeckChar {
        NUI_HOLD(NUiPane, UiPaneBg)
        NUI_HOLD(NUiPane, UiPaneEdge)
        NUI_HOLD(NUiPane, UiPaneImg)
        NUI_HOLD(NUiText, UiTextLevel)
        NUI_HOLD(NUiPane, UiPaneType)
        NUI_HOLD(NUiPane, UiPaneFriendSkill)
        NUI_HOLD(NUiText, UiTextLeaderSkill)
        NUI_HOLD(NUiText, UiTextActiveSkill)
    public:
        virtual ~stDeckChar() { Clear(); }
        void Clear();
    };
    // The offence of one attribute.
    struct stOffenceUi {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiPane, UiPaneAttr)
        NUI_HOLD(NUiText, UiTextValue)
    public:
        virtual ~stOffenceUi() { Clear(); }
        void Clear();
    };

    ~NUiGamePopUpBattleInfo() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void Clear() override;

    // Draws the opponent's party as the account model holds it.
    void UpdateInfo();
    void SetDeckChar(stDeckChar& slot, const stPlayerInfo* monster);

    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnDoneUp(engine::Ref* sender, unsigned event);
    void OnFriendRequestUp(engine::Ref* sender, unsigned event) {}
    void OnBattleAgainUp(engine::Ref* sender, unsigned event) {}

    const stDeckChar& GetDeckChar(int s) const { return m_DeckChar[s < 0 || s >= kSlotCount ? 0 : s]; }
    const stOffenceUi& GetOffence(int r) const { return m_Offence[r < 0 || r >= kOffenceRows ? 0 : r]; }
    const stPartyStatusUi& GetHp() const { return m_Hp; }

private:
    stDeckChar m_DeckChar[kSlotCount];
    stPartyStatusUi m_Hp;
    stOffenceUi m_Offence[kOffenceRows];
};
