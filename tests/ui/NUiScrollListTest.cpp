/*
 * Scrolls a small list class over a vector of numbers and checks that a fixed set of twelve row
 * views can stand for any number of records. The fixture builds a view, a container and one
 * template row; the list copies the row, then refills and moves the copies as the content scrolls.
 * After a move the checks work back from each visible view's position to the record it should
 * show. The list reads the vector through a pointer, so a test can change the records under it,
 * and the vector must outlive the list's use.
 */
#include <set>
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "ui/NUiButton.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

using engine::Vec2;
using testsupport::NguiBox;
using testsupport::NguiLayout;
using testsupport::NguiWidget;

namespace {

constexpr float kRowH = 50;
// Six whole rows fit in the view, so twelve row views cover twice its height.
constexpr float kViewH = 300;

// Widgets of one row view, plus the number last written to it, which lets a check compare records
// without parsing text.
struct TestRow {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiText)
    NUI_HOLD(NUiButton, UiBtn)
public:
    // -1 marks a view that has not been filled yet; no model used here contains it.
    int shown = -1;
};

// A list over a vector of numbers: each row shows its record's number and remembers it.
class NumberList : public NUiScrollList<TestRow> {
public:
    explicit NumberList(std::vector<int>* model) : m_Model(model) {}
    // Read from the vector on each call, so a resize counts at once, even before the next
    // UpdateList.
    int GetMaxUiItemCount() override { return static_cast<int>(m_Model->size()); }
    // Makes the next row view. The current count is its index and sets the tag offset, by which
    // the text (8) and the button (9) are found in it. If no view can be made, no row is added.
    void AddItem() override {
        const int n = GetUiListCount();
        const int off = GetRowTagOffset(n);
        NUiPane* root = MakeRowView(n, off);
        if (!root) return;
        auto row = std::make_unique<TestRow>();
        row->setUiPane(root);
        row->setUiText(FindRow<NUiText>(root, n, off, 8));
        row->setUiBtn(FindRow<NUiButton>(root, n, off, 9));
        BindButton(row->getUiBtn(), cccontrol_selector(NumberList::OnRow), eUI_EVENT_TOUCH_UP_INSIDE);
        m_UiList.push_back(std::move(row));
    }
    void OnRow(engine::Ref*, unsigned) { ++presses; }
    TestRow* Row(int i) { return GetRow(i); }
    int reads = 0;
    int presses = 0;

protected:
    // `row` is the index of the reused view and `index` that of the record it must show; they part
    // once the list has scrolled.
    void FillRow(int row, int index) override {
        ASSERT_LT(index, GetMaxUiItemCount());  // never past the model
        TestRow* r = GetRow(row);
        r->shown = (*m_Model)[index];
        r->getUiText()->SetText(r->shown, false);
    }

private:
    // Not owned: the test's vector.
    std::vector<int>* m_Model;
};

class ScrollListTest : public uitest::UiTest {
protected:
    // A 300 x 300 view at the origin whose container holds one 50-high row with a text and a button.
    NumberList* Make(std::vector<int>& model) {
        NguiLayout l;
        NguiWidget view = NguiBox(5, 5, 0, 0, 300, kViewH);
        view.direction = NUiScrollView::eSCROLL_VIEW_VERTICAL;
        NguiWidget box = NguiBox(0, 6, 0, 0, 300, kViewH);
        box.touch = false;
        // y counts upwards, so 300 - 50 puts the template row at the top of the container.
        NguiWidget row = NguiBox(0, 7, 0, kViewH - kRowH, 300, kRowH);
        row.children.push_back(NguiBox(4, 8, 0, 0, 200, kRowH));
        row.children.push_back(NguiBox(1, 9, 200, 0, 100, kRowH));
        box.children.push_back(row);
        view.children.push_back(box);
        l.widgets.push_back(view);
        game = Show(l);
        if (!game) return nullptr;
        scroll = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(5));
        auto* list = new NumberList(&model);
        keep = list;
        list->Init(game, scroll, game->GetFindTagUi(6), game->GetFindTagUi(7));
        // The row views have to exist before UpdateList can fill them.
        list->CreateItem();
        list->UpdateList();
        return list;
    }

    float ContainerY() { return scroll->getContainer()->getPositionY(); }
    // The container's y when the first record shows; 0 shows the end. With 30 records the content
    // is 30 * 50 + 20 = 1520 high, so the top is at -1220. Content that just fills the view gives
    // 0.
    float TopY() { return -(scroll->getContainerSize().height - kViewH); }

    // Every row view that shows shows the record of its place, and every record whose place lies in the
    // view is shown.
    void ExpectRowsInPlace(NumberList* list, const std::vector<int>& model) {
        const float h = scroll->getContainerSize().height;
        std::set<int> shown;
        for (int i = 0; i < list->GetUiListCount(); ++i) {
            NUiPane* pane = list->GetUiItem(i);
            if (!pane->isVisible()) continue;
            // Turns a view's y back into a place, given a margin of 10 above the first row. In
            // content 1520 high, the first row lies at y 1460: (1520 - 10 - 1460) / 50 - 1 = 0.
            const float slot = (h - 10 - pane->getPositionY()) / kRowH - 1;
            const int index = static_cast<int>(slot + 0.5f);
            ASSERT_NEAR(slot, index, 0.01) << "row view " << i << " sits between places";
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(model.size()));
            EXPECT_EQ(list->Row(i)->shown, model[index]) << "row view " << i;
            EXPECT_TRUE(shown.insert(index).second) << "two row views at place " << index;
        }
        const int count = static_cast<int>(model.size());
        for (int index = 0; index < count; ++index) {
            const float y = ContainerY() + h - 10 - (index + 1) * kRowH;  // in the view
            // A row that is only partly in the view counts as well. At the top of 30 records place
            // 5 has y -10 and still shows 40 points, while place 6, at -60, is out.
            if (y + kRowH > 0 && y < kViewH)
                EXPECT_TRUE(shown.count(index)) << "place " << index << " is empty";
        }
    }

    // Moves the content by `step` a time from the top to the end and back, checking at every stop.
    void ScrollThrough(NumberList* list, const std::vector<int>& model, float step) {
        // The last step is cut to land exactly on 0. Content no higher than the view has its top
        // at 0, so neither loop runs.
        for (float y = TopY(); y < 0; y += step) {
            scroll->setLocateContainer(Vec2(0, std::min(y + step, 0.0f)), false);
            ExpectRowsInPlace(list, model);
            // An ASSERT in the helper leaves only the helper, so the failure has to be looked for
            // here.
            if (HasFailure()) return;
        }
        if (model.size() > 12) EXPECT_EQ(list->GetLastShown(), static_cast<int>(model.size()) - 1);
        for (float y = 0; y > TopY(); y -= step) {
            scroll->setLocateContainer(Vec2(0, std::max(y - step, TopY())), false);
            ExpectRowsInPlace(list, model);
            if (HasFailure()) return;
        }
        EXPECT_EQ(list->GetFirstShown(), 0);
    }

    // Values start at 1000 so that a row showing its index instead of its record is noticed.
    static std::vector<int> Numbers(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(1000 + i);
        return v;
    }

    NUiGame* game = nullptr;
    NUiScrollView* scroll = nullptr;
    engine::RefPtr<NumberList> keep;
};

}  // namespace

TEST_F(ScrollListTest, AnyLengthScrollsEndToEndWithTwelveViews) {
    struct Case {
        int records;
        // Steps smaller than a row, as high as the view, and, with 2000, beyond the 600 that all
        // twelve views span, so that every view must be refilled at once.
        float step;
    } cases[] = {{0, 17}, {5, 17}, {12, 17}, {30, 17}, {30, 300}, {1000, 300}, {1000, 23}, {1000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("records " + std::to_string(c.records) + " step " + std::to_string(c.step));
        std::vector<int> model = Numbers(c.records);
        NumberList* list = Make(model);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetUiListCount(), 12);
        // 20 is the margin above and below the rows together. No records would give 20, so the
        // view's height is the minimum.
        EXPECT_EQ(scroll->getContainerSize().height, std::max(c.records * kRowH + 20, kViewH));
        ScrollThrough(list, model, c.step);
        EXPECT_EQ(list->GetUiListCount(), 12);
        EXPECT_EQ(game->GetFindTagUi(6)->getChildrenCount(), 12u);
        game->removeFromParent();
        // The list goes before `model`, which it points to, ends with this pass.
        keep = nullptr;
    }
}

TEST_F(ScrollListTest, CopiesCarryShiftedTags) {
    std::vector<int> model = Numbers(3);
    NumberList* list = Make(model);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Row(0)->getUiText(), game->GetFindTagUi(8));
    // Copies shift the template's tags by 1000 a row: 7 becomes 1007 in row 1, and 9 becomes 11009
    // in row 11. Row 0 is the template itself with its tags unchanged.
    EXPECT_EQ(list->Row(1)->getUiPane()->getTag(), 1007);
    EXPECT_EQ(list->Row(1)->getUiText(), game->GetFindTagUi(1008));
    EXPECT_EQ(list->Row(11)->getUiBtn(), game->GetFindTagUi(11009));
    EXPECT_FALSE(list->GetUiItem(2)->isVisible() == false);
    // Three records leave the views from index 3 on hidden; they still exist.
    EXPECT_FALSE(list->GetUiItem(3)->isVisible());
    EXPECT_EQ(list->GetUiItem(12), nullptr);
    EXPECT_EQ(list->GetUiItem(-1), nullptr);
}

TEST_F(ScrollListTest, ModelThatShrinksOrGrowsWhileShownStaysInRange) {
    std::vector<int> model = Numbers(1000);
    NumberList* list = Make(model);
    ASSERT_TRUE(list);
    // Far from both ends, so the shown records lie well past the 20 that remain after the shrink.
    scroll->setLocateContainer(Vec2(0, TopY() + 500 * kRowH), false);
    ExpectRowsInPlace(list, model);

    // Shrinks under the shown rows: the next scroll lays the list out again over what is left.
    model.resize(20);
    scroll->setLocateContainer(Vec2(0, ContainerY() - 30), false);
    ExpectRowsInPlace(list, model);
    ScrollThrough(list, model, 41);

    // Grows while the middle rows are shown.
    model = Numbers(30);
    list->UpdateList();
    scroll->setLocateContainer(Vec2(0, TopY() + 10 * kRowH), false);
    model = Numbers(400);
    scroll->setLocateContainer(Vec2(0, ContainerY() + 20), false);
    ExpectRowsInPlace(list, model);
    ScrollThrough(list, model, 300);
}

TEST_F(ScrollListTest, ReUpdateKeepsThePlaceAndClampsPastTheEnd) {
    std::vector<int> model = Numbers(100);
    NumberList* list = Make(model);
    ASSERT_TRUE(list);
    const float at = TopY() + 40 * kRowH;
    scroll->setLocateContainer(Vec2(0, at), false);
    // Record 41 is in view at this offset, which shows places 40 to 45, so the new value must
    // appear without the list moving.
    model[41] = 7;
    list->ReUpdateList();
    EXPECT_FLOAT_EQ(ContainerY(), at);
    ExpectRowsInPlace(list, model);

    scroll->setLocateContainer(Vec2(0, 0), false);  // the end
    model = Numbers(10);
    list->ReUpdateList();
    ExpectRowsInPlace(list, model);
    EXPECT_FLOAT_EQ(ContainerY(), 0);  // the end of the shorter list
}

TEST_F(ScrollListTest, RowButtonsForgetAReleasedList) {
    std::vector<int> model = Numbers(3);
    NumberList* list = Make(model);
    ASSERT_TRUE(list);
    // The button belongs to the screen's widgets, so it outlives the list.
    auto* button = list->Row(1)->getUiBtn();
    button->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);
    EXPECT_EQ(list->presses, 1);
    keep = nullptr;
    // Clears references still waiting in the pool, so that the list is really gone before its
    // handlers are counted.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(button->handlerCount(eUI_EVENT_TOUCH_UP_INSIDE), 0u);
    button->sendActionsForControlEvents(eUI_EVENT_TOUCH_UP_INSIDE);  // nobody is called
    scroll->setLocateContainer(Vec2(0, 0), false);                   // nor by the view
}

TEST_F(ScrollListTest, UnboundListBuildsNothing) {
    std::vector<int> model = Numbers(3);
    engine::RefPtr<NumberList> list(new NumberList(&model));
    // With no screen or template row, each later call must do nothing, including a scroll step
    // that arrives from no view.
    list->Init(nullptr, nullptr, nullptr, nullptr);
    list->CreateItem();
    list->UpdateList();
    EXPECT_TRUE(list->GetIsUiEmpty());
    Vec2 step(0, 100);
    list->OnScrollMove(nullptr, &step);
}
