#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollView.h"

// A list of any length shown through a fixed pool of row views inside a scroll view. Row view 0 is the
// layout's row template; the others are copies of it with tags raised by a per-row offset. When the player
// scrolls, a row view that has left the visible area by more than the look-ahead is moved to the other end
// of the ring and refilled with the next record.
class NUiScrollBase : public engine::Node {
public:
    static constexpr int kPoolSize = 12;
    static constexpr int kLookAhead = 3;
    static constexpr int kTagStep = 1000;

    // Initialised and autoreleased: the screen's retaining property keeps the list.
    NUiScrollBase();
    ~NUiScrollBase() override;

    virtual NUiScrollView* getUiScroll() const { return m_UiScroll.get(); }
    virtual void setUiScroll(NUiScrollView* view);
    virtual NUiPane* getUiPaneItem() const { return m_UiPaneItem.get(); }
    virtual void setUiPaneItem(NUiPane* pane);
    virtual NUiPane* getUiPaneBase() const { return m_UiPaneBase.get(); }
    virtual void setUiPaneBase(NUiPane* pane);
    // Lays the list out for the model and shows it from its top.
    virtual void UpdateList();
    // Moves the top row view to the bottom; its index, or -1 when none moved.
    virtual int UpdateUpScrollList();
    // Moves the bottom row view to the top; its index, or -1.
    virtual int UpdateDownScrollList();
    virtual bool GetIsUiEmpty() { return true; }
    virtual NUiPane* GetUiItem(int index) { return nullptr; }
    virtual int GetMaxUiItemCount() { return 0; }
    virtual int GetUiListCount() { return 0; }
    virtual void UpdateUiVislbleAndPos();
    virtual void AddItem() {}

    // Binds the list to its screen's widgets; nothing when any is missing.
    void Init(NUiGame* owner, NUiScrollView* view, NUiPane* container, NUiPane* rowTemplate);
    // Builds the pool of row views, once, right after Init.
    void CreateItem();
    // Refreshes the rows and keeps the scroll position.
    void ReUpdateList();
    // The scroll view's callback: data points at the change of the container offset.
    void OnScrollMove(engine::Node* view, void* data);

    int GetFirstShown() const { return m_nFirstShown; }
    int GetLastShown() const { return m_nLastShown; }

protected:
    // Shows one record on a row view; only called with an index inside the model.
    virtual void FillRow(int row, int index) {}
    // The tag offset of row view n.
    virtual int GetRowTagOffset(int n) { return n * kTagStep; }

    // A new row view n: the template for n = 0, else a copy added beside it; null when none can be made.
    NUiPane* MakeRowView(int n, int offset);
    // The widget of a row view by its template tag: the whole owner screen for row 0, the copy otherwise.
    NUiPane* FindRowUi(NUiPane* row, int n, int offset, int tag) const;
    template <class T>
    T* FindRow(NUiPane* row, int n, int offset, int tag) const {
        return dynamic_cast<T*>(FindRowUi(row, n, offset, tag));
    }
    // Registers a row button on this list; the registration is undone when the list goes, since the rows
    // stay in the screen after it.
    void BindButton(NUiButton* button, engine::SEL_ControlHandler action, unsigned events);

    void InitItem();
    // Fills row view `row` with record `index`, or hides it when the record is outside the model.
    void RefreshRow(int row, int index);

    NUiGame* m_pOwner = nullptr;  // not retained
    int m_nFirstShown = 0;
    int m_nLastShown = 0;
    int m_nHeadRow = 0;
    int m_nTailRow = 0;
    int m_nPoolSize = kPoolSize;
    int m_nLookAhead = kLookAhead;
    // The model length of the last layout; -1 before one. A scroll over a model of another length lays the
    // rows out again first.
    int m_nLayoutCount = -1;

private:
    int RowCount() { return GetUiListCount(); }

    engine::RefPtr<NUiScrollView> m_UiScroll;
    engine::RefPtr<NUiPane> m_UiPaneItem;
    engine::RefPtr<NUiPane> m_UiPaneBase;
    std::vector<std::pair<engine::RefPtr<NUiButton>, unsigned>> m_BoundButtons;
};

// The pool of row holders that every list keeps, in row-view order.
template <class Row>
class NUiScrollList : public NUiScrollBase {
public:
    bool GetIsUiEmpty() override { return m_UiList.empty(); }
    NUiPane* GetUiItem(int index) override {
        if (index < 0 || index >= static_cast<int>(m_UiList.size())) return nullptr;
        return m_UiList[index]->getUiPane();
    }
    int GetUiListCount() override { return static_cast<int>(m_UiList.size()); }
    Row* GetRow(int index) {
        return index >= 0 && index < static_cast<int>(m_UiList.size()) ? m_UiList[index].get() : nullptr;
    }

protected:
    std::vector<std::unique_ptr<Row>> m_UiList;
};
