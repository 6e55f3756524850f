/*
 * Declares a screen whose widgets sit in holders and whose repeated parts, the party pages, box
 * rows and evolution entries, are owned by three vectors of unique_ptr. Outside code gets at those
 * parts through index getters that return borrowed pointers, or null when the index is out of
 * range. Controls call the public handlers, while the private helpers work on the same shared
 * state: the selection fields, the shown box range and the sub-screen type. Index fields start at
 * -1, so they have to be set before they are used to reach into an array.
 */
#pragma once

#include <memory>
#include <vector>

#include "anim/NKoAniAction.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// Only pointers and smart pointers to these two appear here, so a declaration is enough; code that
// reaches into a monster record or a particle has to include the full type.
struct stPlayerInfo;
class NParticle;

// The monster screen: the five parties, the box with sorting and selling, the book, and the enhancement and
// evolution pages. One layout; each sub-screen shows a few of its groups.
class NUiGameMonster : public NUiGame {
    NUI_HOLD(NUiButton, UiBtnBack)
    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiPane, UiPanePartyIdx)
    NUI_HOLD(NUiText, UiTextPartyIdx)
    NUI_HOLD(NUiPane, UiPaneTopSort)
    NUI_HOLD(NUiText, UiTextTopSort)
    NUI_HOLD(NUiScrollView, UiScrollParty)
    NUI_HOLD(NUiPane, UiPanePartyItemPane)
    NUI_HOLD(NUiPane, UiPanePartyArrowLeft)
    NUI_HOLD(NUiPane, UiPanePartyArrowRight)
    NUI_HOLD(NUiText, UiTextBoxSort)
    NUI_HOLD(NUiScrollView, UiScrollBox)
    NUI_HOLD(NUiPane, UiPaneBoxItem)
    NUI_HOLD(NUiText, UiTextBoxCount)
    NUI_HOLD(NUiResizePane, UiResizeBoxBg)
    NUI_HOLD(NUiPane, UiPaneBoxTop)
    NUI_HOLD(NUiPane, UiPaneBoxTopNormal)
    NUI_HOLD(NUiPane, UiPaneBoxTopSell)
    NUI_HOLD(NUiText, UiTextSellModeCount)
    NUI_HOLD(NUiButton, UiBtnSellMode)
    NUI_HOLD(NUiText, UiTextBoxTopTitle)
    NUI_HOLD(NUiText, UiTextEnhanceSucess)
    NUI_HOLD(NUiText, UiTextEnhanceBonus)
    NUI_HOLD(NUiText, UiTextEnhancePrice)
    NUI_HOLD(NUiPane, UiPaneEnhanceAni)
    NUI_HOLD(NKoAniAction, AniEnhance)
    NUI_HOLD(NUiPane, UiPaneEnhanceDestPar)
    NUI_HOLD(NUiPane, UiPaneEnhanceSrcPar)
    NUI_HOLD(NUiText, UiTextEvDestName)
    NUI_HOLD(NUiText, UiTextEvPrice)
    NUI_HOLD(NUiText, UiTextEvLeaderSkillName)
    NUI_HOLD(NUiText, UiTextEvLeaderSkillInfo)
    NUI_HOLD(NUiText, UiTextEvActiveSkillName)
    NUI_HOLD(NUiText, UiTextEvActiveSkillInfo)
    NUI_HOLD(NUiText, UiTextEvMenuLeft)
    NUI_HOLD(NUiText, UiTextEvMenuRight)
    NUI_HOLD(NUiResizePane, UiResizeEvLeftBg)
    NUI_HOLD(NUiResizePane, UiResizeEvRightBg)

public:
    // Sizes m_UiLayout and bounds GetLayout, so valid layout indices run from 0 to 6.
    static constexpr int kLayoutCount = 7;
    static constexpr int kBoxRowCount = 11;
    // Sizes m_UiPartyMark only. m_PartyItems is a vector with a length of its own.
    static constexpr int kPartyPageCount = 5;
    // SetSubUiType takes a char, and where plain char is unsigned -100 arrives there as 156. It
    // has to be cast to signed char before it is compared with this int.
    static constexpr int kNoSubUi = -100;

    // One party page: three slots, the two totals, and a select mark and arrow per slot.
    struct stUiPartyItem {
        NUI_HOLD(NUiPane, UiPane)
    public:
        // Clear is not virtual, so a derived item that adds holders has to release them in its own
        // destructor.
        virtual ~stUiPartyItem() { Clear(); }
        void Clear();
        // Index i, from 0 to 2, means the same slot here and in m_UiSelect, m_UiArrow and
        // m_AniArrow, so the four arrays must be filled in the same order.
        stCharSlotWithSkillUi m_Slot[3];
        stPartyStatusUi m_Status[2];
        engine::RefPtr<NUiPane> m_UiSelect[3];
        engine::RefPtr<NUiPane> m_UiArrow[3];
        engine::RefPtr<NKoAniAction> m_AniArrow[3];
    };

    // One evolution material or one entry of the evolution-item page.
    struct stUiEvolutionItem {
        NUI_HOLD(NUiPane, UiPane)
        NUI_HOLD(NUiPane, UiPaneImg)
        NUI_HOLD(NUiText, UiTextName)
        NUI_HOLD(NUiText, UiTextCount)
        NUI_HOLD(NKoAniAction, AniItem)
    public:
        virtual ~stUiEvolutionItem() { Clear(); }
        void Clear();
    };

    NUiGameMonster();
    ~NUiGameMonster() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void SetSubUiType(char type) override;

    // Back button and the lobby's back key.
    void OnBackUp(engine::Ref* sender = nullptr, unsigned event = 0);
    virtual void UpdateSort();
    virtual void RefreshBox();
    virtual void ReUpdateBox();
    virtual void UpdateBox();
    virtual void UpdateBookMonster();
    virtual void UpdateSellModeCount();
    NUiButton* GetSelectPartyCharBtn(int slot);

    // Parties.
    void UpdateParty();
    void InitPartyItem();
    void SetTopPartyIdxInfo(int party);
    void OnPartyScrollEnd(engine::Ref* sender, unsigned event);
    void OnPartyCharSlotUp(engine::Ref* sender, unsigned event);
    void OnPartyCharDownTimer(engine::Ref* sender, unsigned event);
    void OnPartyChangeDirectUp(engine::Ref* sender, unsigned event);
    void SetSelectChangePartyIdx(int slot, bool all);
    // The entry update of sub-screen 1.
    void UpdatePartyChangeDirect();
    // Members that no button or flow reaches.
    void OnPartyChangeFromPopup();
    void OnPartySlotResetUp(engine::Ref* sender, unsigned event);
    void OnPartySlotUp(engine::Ref* sender, unsigned event);
    void UpdatePartyChangePopup();
    void UpdatePartyBox();
    // The slot-move animation has ended (or there was none): back to the party page.
    void OnSlotMoveEnd(int moveType);

    // Box.
    void OnBoxScrollMove(engine::Node* view, void* data);
    void OnBoxCharSlotUp(engine::Ref* sender, unsigned event);
    void OnBoxCharSlotDownTime(engine::Ref* sender, unsigned event);
    void OnBoxSortUp(engine::Ref* sender, unsigned event);
    void OnBookSortUp(engine::Ref* sender, unsigned event);
    void OnBoxAddBtnUp(engine::Ref* sender, unsigned event);

    // Sell mode.
    void OnPartyGoSellMode(engine::Ref* sender, unsigned event);
    void OnPartySellModeCancel(engine::Ref* sender, unsigned event);
    void OnPartySellModeSellUp(engine::Ref* sender, unsigned event);
    // The third parameter keeps this handler from being passed to BindButton; the server index has
    // to be supplied by whoever calls it.
    void OnPartySellModeUp(engine::Ref* sender, unsigned event, int serverIdx);

    // Enhancement.
    virtual void SetEnhanceSueccess(bool success, int oldBonus);
    void UpdateEnhanceBase();
    void UpdateEnhanceSrcSlot();
    void UpdateEnhanceResult();
    void PlayEnhanceAni();
    void OnEnhanceBaseBoxUp(engine::Ref* sender, unsigned event);
    void OnEnhanceTargetSlotUp(engine::Ref* sender, unsigned event);
    void OnEnhanceSrcSlotUp(engine::Ref* sender, unsigned event);
    void OnEnhanceDoneUp(engine::Ref* sender, unsigned event);
    // The trigger comes as an untyped pointer, so this handler and the code that raises it must
    // agree on what it points at.
    void OnEnhanceTrigger(engine::Node* node, void* trigger);
    void OnEnhanceAniEnd(engine::Node* node, void* data);

    // Evolution.
    void UpdateEvolution();
    void UpdateEvolutionItem();
    void UpdateEvolutioneMenu();
    void OnEvolutionMenuLeftUp(engine::Ref* sender, unsigned event);
    void OnEvolutionMenuRightUp(engine::Ref* sender, unsigned event);
    void OnEvolutionDoneUp(engine::Ref* sender, unsigned event);

    // What the box shows in a slot (a server index, or a species id on the book page); -1 when hidden.
    int GetBoxSlotIdx(int row, int col) const;
    // With 8 rows built, 0 to 7 give a row, while -1 and 8 give null. The vector keeps ownership:
    // don't delete the result or keep it after the rows are rebuilt.
    stBoxItem* GetBoxItem(int row) {
        return row >= 0 && row < int(m_BoxItems.size()) ? m_BoxItems[row].get() : nullptr;
    }
    // Checks the number of pages built and not kPartyPageCount, so page 0 also gives null while
    // the vector is still empty.
    stUiPartyItem* GetPartyItem(int page) {
        return page >= 0 && page < int(m_PartyItems.size()) ? m_PartyItems[page].get() : nullptr;
    }
    int GetBoxFirstIdx() const { return m_BoxFirstIdx; }
    int GetBoxLastIdx() const { return m_BoxLastIdx; }
    // The base monster is the destination side: true gives m_ParEnhanceDest, false
    // m_ParEnhanceSrc. Either can be null, so test the result.
    NParticle* GetEnhanceParticle(bool base) const {
        return base ? m_ParEnhanceDest.get() : m_ParEnhanceSrc.get();
    }
    NUiPane* GetLayout(int i) const { return i >= 0 && i < kLayoutCount ? m_UiLayout[i].get() : nullptr; }

    // Starts at -1, which no slot can have. Test for it before indexing, since the slot arrays of
    // a party page hold only 0 to 2.
    int m_SelectPartySlot = -1;
    int m_SelectBoxIdx = -1;
    int m_PartyJoinSID = -1;
    // Until a result is stored, this and m_EnhanceOldBonus read as a failure with an old bonus of
    // 0, which looks the same as a real failure with that bonus.
    bool m_bEnhanceSuccess = false;
    int m_EnhanceOldBonus = 0;
    bool m_bPartySlotEnable = true;

    // This slot and the members after it are held by value, so they exist before Init runs and are
    // destroyed after the body of the destructor has finished.
    stCharSlotUi m_EnhanceBaseSlot;
    stCharSlotUi m_EnhanceSrcSlot;
    stCharSlotUi m_EvolutionBaseSlot;
    stCharSlotWithSkillUi m_EvolutionResultSlot;
    stCharStatusUi m_EvolutionStatus[3];
    // A fixed set of three, apart from m_EvItemList, which holds the same struct in a list of
    // varying length.
    stUiEvolutionItem m_EvolutionItem[3];

private:
    void SetTopInfo(int type);
    void CloseSubUi(int type);
    void ShowSubUi(int type);
    void ApplyBoxGeometry(int row);
    void CreatePartyItem();
    void CreateBoxItem();
    void InitBoxItem(int count);
    void UpdateSortText();
    void SetHaveBoxCount();
    int BoxModelCount() const;
    // The meaning of a box index hangs on this: 12 is a species id on the book page and a server
    // index elsewhere, so ask before looking a monster up by it.
    bool IsBookPage() const { return m_SubUiType == 9; }
    void ShowBoxEntry(stBoxItemSlot& slot, int index);
    void SetBoxCharInfo(stBoxItemSlot& slot, stPlayerInfo* monster);
    // Takes a table id and no stPlayerInfo, so this path has no player record to read values from.
    void SetBoxCharInfoBook(stBoxItemSlot& slot, int tableId);
    void UpdateBoxUpScrollList();
    void UpdateBoxDownScrollList();
    // The box slot whose button is the sender, or null.
    stBoxItemSlot* FindBoxSlot(engine::Ref* sender);
    int FindPartySlot(engine::Ref* sender) const;
    int CurrentParty() const;
    void OpenCard(stPlayerInfo* monster, bool maxLevel);
    void OpenSlotMove(NUiButton* from, NUiButton* to, int sid, int moveType);
    // Accepts only handlers with the plain sender and event signature. Default arguments are not
    // part of a function's type, so OnBackUp fits, while OnBoxScrollMove does not.
    void BindButton(int tag, void (NUiGameMonster::*handler)(engine::Ref*, unsigned));
    void StopParticles();

    engine::RefPtr<NUiPane> m_UiLayout[kLayoutCount];
    engine::RefPtr<NUiPane> m_UiPartyMark[kPartyPageCount];
    // Because the vector holds pointers, a page keeps its address when the vector grows, and a
    // pointer from GetPartyItem stays good until that page is erased.
    std::vector<std::unique_ptr<stUiPartyItem>> m_PartyItems;
    std::vector<std::unique_ptr<stBoxItem>> m_BoxItems;
    std::vector<std::unique_ptr<stUiEvolutionItem>> m_EvItemList;
    // The counted reference keeps the particle alive after its node has left the tree. Dropping it
    // does not take a particle off the screen while a parent still holds it.
    engine::RefPtr<NParticle> m_ParEnhanceDest;
    engine::RefPtr<NParticle> m_ParEnhanceSrc;
    // The range fields start at -1 because 0 is already a real index or row and could not stand
    // for nothing shown.
    int m_BoxFirstIdx = -1;
    int m_BoxLastIdx = -1;
    int m_BoxTopRow = -1;
    int m_BoxBottomRow = -1;
    // Stays 0 until the page has been measured, so a division by it must come after that.
    float m_PartyPageWidth = 0;
};
