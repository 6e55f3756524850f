#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiText.h"

// A retaining accessor pair for one widget of a holder. Setting the same widget again changes nothing, so a
// holder never releases what it did not retain.
#define NUI_HOLD(Type, Name)                             \
public:                                                  \
    Type* get##Name() const {                            \
        return m_##Name.get();                           \
    }                                                    \
    void set##Name(Type* widget) {                       \
        if (m_##Name.get() != widget) m_##Name = widget; \
    }                                                    \
                                                         \
private:                                                 \
    engine::RefPtr<Type> m_##Name;

// Status kinds of the bars.
enum enCharStatus {
    eCHAR_STATUS_HP = 0,
    eCHAR_STATUS_OFFENCE = 1,
    eCHAR_STATUS_MOVE = 2,
};

// A row of up to six stars and the pane around them.
struct stCharGradeUi {
    NUI_HOLD(NUiPane, UiPane)
public:
    static constexpr int kStarCount = 6;
    virtual ~stCharGradeUi() { Clear(); }
    void Clear();
    // Screens store the stars here directly; the holder keeps them retained.
    engine::RefPtr<NUiPane> m_UiStar[kStarCount];
};

// A monster slot: portrait, element frame, level, enhancement level and stars.
struct stCharSlotUi {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneCharBg)
    NUI_HOLD(NUiPane, UiPaneCharImg)
    NUI_HOLD(NUiPane, UiPaneCharEdge)
    NUI_HOLD(NUiText, UiTextCharLevel)
    NUI_HOLD(NUiText, UiTextEnLevel)
public:
    virtual ~stCharSlotUi() { Clear(); }
    void Clear();
    stCharGradeUi m_GradeUi;
};

// A monster slot with attack-type and friend-skill marks.
struct stCharSlotWithSkillUi {
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneBg)
    NUI_HOLD(NUiPane, UiPaneImg)
    NUI_HOLD(NUiPane, UiPaneEdge)
    NUI_HOLD(NUiPane, UiPaneType)
    NUI_HOLD(NUiPane, UiPaneFriendSKill)
    NUI_HOLD(NUiText, UiTextLevel)
    NUI_HOLD(NUiText, UiTextEnLevel)
public:
    virtual ~stCharSlotWithSkillUi() { Clear(); }
    void Clear();
    stCharGradeUi m_GradeUi;
};

// A small portrait in list rows.
struct stCharFriendUi {
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneCharBg)
    NUI_HOLD(NUiPane, UiPaneCharImg)
    NUI_HOLD(NUiPane, UiPaneCharEdge)
public:
    virtual ~stCharFriendUi() { Clear(); }
    void Clear();
};

// One status bar and its value.
struct stCharStatusUi {
    NUI_HOLD(NUiResizePane, UiResizeStatus)
    NUI_HOLD(NUiText, UiTextStatus)
public:
    virtual ~stCharStatusUi() { Clear(); }
    void Clear();
    // Colours the bar for its kind.
    void Init(int status);
};

// One cell of a monster-box row.
struct stBoxItemSlot {
    NUI_HOLD(NUiPane, UiPaneNew)
    NUI_HOLD(NUiText, UiTextNew)
    NUI_HOLD(NUiPane, UiPaneTeam)
    NUI_HOLD(NUiText, UiTextTeam)
    NUI_HOLD(NUiPane, UiPaneEnSelect)
    NUI_HOLD(NUiPane, UiPaneSellSelect)
public:
    virtual ~stBoxItemSlot() { Clear(); }
    void Clear();
    stCharSlotUi m_CharSlotUi;
    int m_nServerIdx = -1;
};

// One monster-box row of five cells.
struct stBoxItem {
    NUI_HOLD(NUiPane, UiPane)
public:
    static constexpr int kSlotCount = 5;
    virtual ~stBoxItem() { Clear(); }
    void Clear();
    stBoxItemSlot m_Slot[kSlotCount];
};

// A tooltip bubble.
struct stUiTip {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiText)
    NUI_HOLD(NUiResizePane, UiBg)
public:
    virtual ~stUiTip() { Clear(); }
    void Clear();
};

// A count badge and its caption.
struct stUiCount {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiTextCount)
    NUI_HOLD(NUiText, UiText)
public:
    virtual ~stUiCount() { Clear(); }
    void Clear();
};

// One party total.
struct stPartyStatusUi {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiTextValue)
public:
    virtual ~stPartyStatusUi() { Clear(); }
    void Clear();
};

// A pane and the position it came from.
struct stMoveUi {
    NUI_HOLD(NUiPane, UiPane)
public:
    virtual ~stMoveUi() { Clear(); }
    void Clear();
    // Holds the pane and remembers where it stands now.
    void Set(NUiPane* pane);
    engine::Vec2 m_StartPos;
};

// A menu entry (tab).
struct stUiMenu {
    NUI_HOLD(NUiText, UiText)
    NUI_HOLD(NUiResizePane, UiResizeBg)
public:
    virtual ~stUiMenu() { Clear(); }
    void Clear();
};

// A guild-raid boss panel.
struct stUiGuilRaidItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiPane, UiPaneBg)
    NUI_HOLD(NUiText, UiTextTitle)
    NUI_HOLD(NUiText, UiTextTime)
    NUI_HOLD(NUiText, UiTextHp)
    NUI_HOLD(NUiPane, UiPaneHpBg)
    NUI_HOLD(NUiProgressBar, UiBarHp)
public:
    virtual ~stUiGuilRaidItem() { Clear(); }
    void Clear();
    int m_nRaidID = 0;
    // The current raid's panel is lifted once; later fills leave it where it is.
    bool m_bRaised = false;
};

// One good of an event-shop package.
struct stUiEventShopGoodItem {
    NUI_HOLD(NUiPane, UiPaneItem)
    NUI_HOLD(NUiPane, UiPaneOther)
    NUI_HOLD(NUiPane, UiPaneOtherIcon)
    NUI_HOLD(NUiText, UiTextOtherCn)
public:
    virtual ~stUiEventShopGoodItem() { Clear(); }
    void Clear();
    stCharSlotUi m_CharSlotUi;
};

// An event-shop offer row and its goods.
struct stUiEventShopItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiTextTitle)
    NUI_HOLD(NUiPane, UiPaneBg)
    NUI_HOLD(NUiPane, UiPaneItemBase)
    NUI_HOLD(NUiText, UiTextPrice)
    NUI_HOLD(NUiButton, UiBtnBuy)
public:
    virtual ~stUiEventShopItem() { Clear(); }
    // Also deletes the goods.
    void Clear();
    int m_nData = 0;
    std::vector<std::unique_ptr<stUiEventShopGoodItem>> m_GoodItems;
};

// A status row of the enhancement windows: the stat, and the bonus on top of it.
struct stStatusUi {
    NUI_HOLD(NUiResizePane, UiResizeStatus)
    NUI_HOLD(NUiResizePane, UiResizeStatusAdd)
    NUI_HOLD(NUiText, UiTextStatus)
    NUI_HOLD(NUiText, UiTextStatusAdd)
public:
    virtual ~stStatusUi() { Clear(); }
    virtual void Clear();
    virtual void Init(int status);
};

// A status row with the enhancement gain as a third layer.
struct stStatusEnhanceUi : stStatusUi {
    NUI_HOLD(NUiResizePane, UiResizeStatusEnadd)
    NUI_HOLD(NUiText, UiTextStatusEnadd)
public:
    ~stStatusEnhanceUi() override { Clear(); }
    void Clear() override;
    void Init(int status) override;
};
