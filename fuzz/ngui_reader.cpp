// Layout file images: read into a screen, then every widget searched, copied and re-aligned.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

namespace {

// Checks one pane and then its children. Top panes start at depth 0, and the depth limit also ends
// the recursion on a tree nested too deeply.
void Walk(NUiPane* pane, int depth) {
    if (!pane || depth > kUiMaxDepth + 1) std::abort();
    // The search has to find the pane it starts from, even when a child carries the same tag.
    if (NUiGame::GetFindTagUi(pane, pane->getTag()) != pane) std::abort();
    pane->setContentSize(pane->getContentSize());
    // Walks a copy of the child list, so a change to the list during the walk cannot invalidate
    // the loop.
    for (engine::Node* child : std::vector<engine::Node*>(pane->getChildren()))
        if (auto* sub = dynamic_cast<NUiPane*>(child)) Walk(sub, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* game = new NUiGame();
    game->retain();
    game->Init();
    if (game->LoadFromData(data, size)) {
        for (engine::Node* child : std::vector<engine::Node*>(game->getChildren())) {
            auto* pane = dynamic_cast<NUiPane*>(child);
            if (!pane) std::abort();
            Walk(pane, 0);
            // No copy, or one with fewer widgets, is accepted; a copy larger than its source is
            // not.
            NUiPane* copy = NUiPane::createCopyNUi(pane, 1000);
            if (copy && NUiGame::GetChildCount(copy) > NUiGame::GetChildCount(pane)) std::abort();
        }
        game->SetEatTouch(true);
        game->SetResetTouch();
    } else if (game->getChildrenCount() != 0) {
        std::abort();  // a failed load attaches nothing
    }
    game->release();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
