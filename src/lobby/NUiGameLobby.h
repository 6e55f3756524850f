#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"

class NKoAniAction;
class NParticle;
class NUiPane;
class NUiText;
class NUiProgressBar;
class NUiScrollView;
struct stPlayerInfo;

// The lobby main screen: the account bar, the party pages, the menu and the badges; it hosts every other
// lobby screen in a pane per screen id.
class NUiGameLobby : public NUiGame {
public:
    static constexpr int kScreenCount = 11;

    // A pane and the place it slides home to.
    struct stMoveUi {
        NUiPane* pane = nullptr;
        engine::Vec2 home;
    };
    // One party member on a carousel page.
    struct stLobbyCharInfo {
        static constexpr int kStarCount = 6;
        NUiPane* UiPane = nullptr;
        NUiPane* UiPaneCharImg = nullptr;
        NUiPane* UiPaneEle = nullptr;
        NUiText* UiTextLevel = nullptr;
        NUiText* UiTextName = nullptr;
        NUiPane* UiPaneStar = nullptr;
        NUiPane* UiStar[kStarCount] = {};
    };
    // One carousel page: the previous, current or next party.
    struct stLobbyCharItem {
        NUiPane* UiPane = nullptr;
        stLobbyCharInfo Member[3];
    };
    static constexpr float kPartyPageWidth = 700.0f;

    NUiGameLobby();
    ~NUiGameLobby() override;
    bool Init() override;
    void SetUiVisible(bool visible) override;

    // Fades the host pane of the screen left for the one of the screen shown.
    virtual void SetVisibleLobbyUi(char current, char next);
    // The host pane of a screen id, or null.
    NUiPane* GetScreenHost(int id) const;

    // The nickname and level from the account model.
    virtual void SetPlayerNameRank();
    virtual void SetPlayerNameRank(const char* name, int level);
    virtual void SetCash(int cash);
    virtual void SetMoney(int money);
    virtual void SetStamina(int cur, int minutes, int seconds);
    virtual void SetExp(int exp);
    virtual void UpdateMyParty();
    virtual void UpdateMissionNew();
    virtual void UpdateMailNew();
    virtual void UpdateFriendNew();
    virtual void UpdateMonsterNew();
    virtual void UpdateShopNew();
    virtual void SetChatMsg(const char* text);
    virtual void SetLobbyTooltip(const char* text, NUiButton* button, int placement, float seconds);

    virtual void OnAdvUp(engine::Ref* sender, unsigned event = 0);
    // The carousel's snap has stopped: a page to either side makes its party the current one.
    void OnLobbyPartyScrollEnd(engine::Ref* sender, unsigned event);
    NUiScrollView* getUiScrollCharInfo() const { return m_UiScrollCharInfo; }
    NUiPane* getUiPaneTopLeader() const { return m_UiPaneTopLeader; }
    const stLobbyCharItem& GetPartyPage(int page) const { return m_PartyPage[page]; }
    const stUiTip& GetUiTip() const { return m_UiTip; }
    void OnPvPUp(engine::Ref* sender, unsigned event);
    void OnGuildArenaUp(engine::Ref* sender, unsigned event);
    // Members no button or action is bound to: the event shop is not opened from this screen.
    void OnEventShopUp(engine::Ref* sender, unsigned event);
    void OnNoticeUp(engine::Ref* sender, unsigned event);
    void OnToolTipEnd(engine::Node* node);

    // The texts the account bar shows (for a screen that has none of the widgets they are empty).
    static std::string StaminaText(int cur, int max, int minutes, int seconds);

private:
    NUiText* Text(int tag) const;
    void Bind(int tag, void (NUiGameLobby::*handler)(engine::Ref*, unsigned));
    void Open(int id, bool book = false);
    void InitPartyPages();
    void InitDecorations();
    void SetMember(stLobbyCharInfo& info, stPlayerInfo* member);

    NUiText* m_UiTextPlayerName = nullptr;
    NUiText* m_UiTextPlayerLevel = nullptr;
    NUiText* m_UiTextCash = nullptr;
    NUiText* m_UiTextMoney = nullptr;
    NUiText* m_UiTextExp = nullptr;
    NUiText* m_UiTextStamina = nullptr;
    NUiProgressBar* m_UiBarExp = nullptr;
    NUiProgressBar* m_UiBarStamina = nullptr;
    NUiPane* m_UiPaneTopLeader = nullptr;
    NUiScrollView* m_UiScrollCharInfo = nullptr;
    NUiPane* m_UiPaneCharInfo = nullptr;
    stLobbyCharItem m_PartyPage[3];
    engine::RefPtr<NKoAniAction> m_AniLobbyBg;
    engine::RefPtr<NParticle> m_ParLobbyBg;
    engine::RefPtr<NKoAniAction> m_AniDecor[5];  // the three button decorations, VIP and shop
    NUiPane* m_UiPaneMailNew = nullptr;
    NUiPane* m_UiPaneMissioNew = nullptr;
    NUiPane* m_UiPaneFriendNew = nullptr;
    NUiPane* m_UiPaneMobNew = nullptr;
    NUiPane* m_UiPaneShopNew = nullptr;
    NUiText* m_UiTextShopNew = nullptr;
    NUiText* m_UiTextChatMsg = nullptr;
    stMoveUi m_UiScreenHost[kScreenCount];
    stMoveUi m_UiMenuBar;
    stUiTip m_UiTip;
};
