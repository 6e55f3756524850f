#pragma once

#include <memory>
#include <vector>

#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

struct stPlayerInfo;

// The monster box over the quest ready screen: a recycled list of rows of five from which one monster is
// put into a slot of the current party.
class NUiGamePopUpPartyChange : public NUiGamePopUpBase {
    NUI_HOLD(NUiScrollView, UiScrollBox)
    NUI_HOLD(NUiPane, UiPaneBoxItem)
    NUI_HOLD(NUiText, UiTextBoxCount)
    NUI_HOLD(NUiText, UiTextBoxSort)

public:
    static constexpr const char* kNgui = "gui_popup_party_change.ngui";
    static constexpr int kRowViewCount = 11;
    static constexpr int kTagStep = 1000;
    static constexpr int kRowTag = 8;

    ~NUiGamePopUpPartyChange() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void SetUiVisible(bool visible) override;

    // The ready-screen slot (0 to 2) of the current party that a pick fills.
    void SetInfo(int readySlot);
    void UpdateSort();
    void UpdateBox();
    void RefreshBox();
    void ReUpdateBox();

    void OnBoxCharSlotUp(engine::Ref* sender, unsigned event);
    void OnBoxSortUp(engine::Ref* sender, unsigned event);
    void OnCloseBtn(engine::Ref* sender, unsigned event);
    void OnBoxScrollMove(engine::Node* view, void* offsetChange);

    // What the list shows, for the screens and tests that read it back.
    int GetReadySlot() const { return m_ReadySlot; }
    int GetPickedHaveIdx() const { return m_PickedHaveIdx; }
    int GetFirstItem() const { return m_FirstItem; }
    int GetLastItem() const { return m_LastItem; }
    int GetRowViewCount() const { return static_cast<int>(m_BoxRows.size()); }
    stBoxItem* GetRowView(int row) {
        return row >= 0 && row < GetRowViewCount() ? m_BoxRows[row].get() : nullptr;
    }

private:
    void CreateBoxItem();
    void AddBoxItem();
    void InitBoxItem();
    void SetBoxCharInfo(stBoxItemSlot& slot, stPlayerInfo* monster);
    void ClearBoxSlots(stBoxItem& row);
    void UpdateBoxUpScrollList();
    void UpdateBoxDownScrollList();
    void UpdateSortText();
    void UpdateCountText();
    float RowHeight() const;
    stBoxItemSlot* FindBoxSlot(engine::Ref* sender);
    void Bind(int tag, void (NUiGamePopUpPartyChange::*handler)(engine::Ref*, unsigned));
    // Refreshes the ready screen and closes, as the slot move does when it lands.
    void FinishPick();

    int m_FirstItem = 0;
    int m_LastItem = 0;
    int m_TopRow = -1;
    int m_BottomRow = -1;
    std::vector<std::unique_ptr<stBoxItem>> m_BoxRows;
    int m_PickedHaveIdx = -1;
    int m_ReadySlot = -1;
};
