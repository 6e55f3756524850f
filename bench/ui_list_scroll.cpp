// Scrolling a long list by one screen per frame through the twelve recycled row views, against the same rows
// built once for every record and only moved. The "views" counter is the widget count each keeps: flat for
// the recycling list whatever the length, one row per record for the other.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "tools/lib/NguiWriter.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

using testsupport::NguiBox;
using testsupport::NguiWidget;

// Ten rows fill the view (600 / 60), so a step of kViewH leaves no row in sight that was there the
// frame before.
constexpr float kRowH = 60, kViewH = 600;

struct Row {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiText, UiText)
};

// A list of m_Count records whose text is the record's own index, so no table of data stands
// behind it.
class Numbers : public NUiScrollList<Row> {
public:
    explicit Numbers(int count) : m_Count(count) {}
    int GetMaxUiItemCount() override { return m_Count; }
    void AddItem() override {
        // The count before the push is the new view's index. It picks the tag offset, which the
        // pane and the text lookup must share, so the push has to come last.
        const int n = GetUiListCount();
        NUiPane* root = MakeRowView(n, GetRowTagOffset(n));
        if (!root) return;
        auto row = std::make_unique<Row>();
        row->setUiPane(root);
        row->setUiText(FindRow<NUiText>(root, n, GetRowTagOffset(n), 8));
        m_UiList.push_back(std::move(row));
    }

protected:
    void FillRow(int row, int index) override { GetRow(row)->getUiText()->SetText(index, false); }

private:
    int m_Count;
};

// Builds the layout in memory: view 5 holds box 6, which holds the template row 7 with its text 8.
// Both benchmarks look the panes up by these tags. The game comes back retained, and the caller
// releases it.
NUiGame* Screen() {
    testsupport::NguiLayout l;
    NguiWidget view = NguiBox(5, 5, 0, 0, 600, kViewH);
    view.direction = NUiScrollView::eSCROLL_VIEW_VERTICAL;
    NguiWidget box = NguiBox(0, 6, 0, 0, 600, kViewH);
    box.touch = false;
    NguiWidget row = NguiBox(0, 7, 0, kViewH - kRowH, 600, kRowH);
    row.children.push_back(NguiBox(4, 8, 0, 0, 400, kRowH));
    box.children.push_back(row);
    view.children.push_back(box);
    l.widgets.push_back(view);
    std::vector<uint8_t> bytes = testsupport::WriteNgui(l);
    auto* game = new NUiGame();
    game->Init();
    game->LoadFromData(bytes.data(), bytes.size());
    game->retain();
    return game;
}

void BM_RecyclingScroll(benchmark::State& state) {
    engine::Director::getInstance()->resetForTests();
    const int count = static_cast<int>(state.range(0));
    NUiGame* game = Screen();
    auto* view = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(5));
    engine::RefPtr<Numbers> list(new Numbers(count));
    list->Init(game, view, game->GetFindTagUi(6), game->GetFindTagUi(7));
    list->CreateItem();
    list->UpdateList();
    // No container size is set in this benchmark, so the height is read from the view once the
    // list is set up.
    const float top = -(view->getContainerSize().height - kViewH);
    float y = top;
    for (auto _ : state) {
        y = y + kViewH > 0 ? top : y + kViewH;
        view->setLocateContainer(engine::Vec2(0, y), false);
    }
    state.counters["views"] = static_cast<double>(list->GetUiListCount());
    // The list goes first, while the game whose panes it was given is still held.
    list = nullptr;
    game->release();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_RecyclingScroll)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_BuiltOnce(benchmark::State& state) {
    engine::Director::getInstance()->resetForTests();
    const int count = static_cast<int>(state.range(0));
    NUiGame* game = Screen();
    auto* view = dynamic_cast<NUiScrollView*>(game->GetFindTagUi(5));
    NUiPane* container = game->GetFindTagUi(6);
    NUiPane* tmpl = game->GetFindTagUi(7);
    view->setContainerSize(engine::Size(600, count * kRowH + 20), false);
    for (int i = 0; i < count; ++i) {
        // Record 0 uses the template itself. Each copy's tags are shifted by i * 1000, so the text
        // of record 3 is found at 3008.
        NUiPane* row = i == 0 ? tmpl : NUiPane::createCopyNUi(tmpl, i * 1000);
        if (i > 0) container->addChild(row);
        // Leaves a margin of 10 at both ends: with 1000 records the container is 60020 high, row 0
        // sits at 59950 and the last row at 10.
        row->setPositionY(count * kRowH + 10 - (i + 1) * kRowH);
        static_cast<NUiText*>(NUiGame::GetFindTagUi(row, 8 + i * 1000))->SetText(i, false);
    }
    const float top = -(count * kRowH + 20 - kViewH);
    float y = top;
    for (auto _ : state) {
        // With 1000 records y runs from -59420 to -20 in 99 steps; the next would pass 0, so it
        // wraps to top.
        y = y + kViewH > 0 ? top : y + kViewH;
        view->setLocateContainer(engine::Vec2(0, y), false);
    }
    state.counters["views"] = static_cast<double>(container->getChildrenCount());
    game->release();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_BuiltOnce)->Arg(1000)->Arg(10000);

}  // namespace
