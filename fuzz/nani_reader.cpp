// Animation file images: read, built on a node (sheets are looked for in an empty folder) and played.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "anim/NKoAniAction.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/base/Ref.h"

// Runs once, before the first input. The process id in the folder's name keeps fuzzers running
// side by side apart.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Sheet names come from the input: let them find nothing.
    std::string dir =
        std::filesystem::temp_directory_path().string() + "/qb_fuzz_nani_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    // The working directory moves there too, so a relative name opened without the search paths
    // also ends in the empty folder.
    if (chdir(dir.c_str()) != 0) std::abort();
    engine::FileUtils::getInstance().setSearchPaths({dir + "/"});
    engine::Director::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stAniFileData file;
    if (!NKoAniAction::ReadAniData(data, size, file)) return 0;
    for (const auto& motion : file.Motions) {
        if (!motion) std::abort();
        // Root layers are those without a parent, so one that has a parent is an error of the
        // reader.
        for (size_t i = 0; i < motion->GetRootCount(); ++i) {
            NAniLayer* layer = motion->GetAniLayer(static_cast<int>(i));
            if (!layer || layer->GetParent()) std::abort();
            motion->GetAniLayer(layer->GetLayerName().c_str());
            // From one frame before the start to frame 3, so the search for the nearest key also
            // meets a frame below its range.
            for (int f = -1; f < 4; ++f) layer->GetKeyNearData(f);
        }
    }

    engine::Node* node = engine::Node::create();
    node->onEnter();
    auto* action = new NKoAniAction();
    if (action->LoadFromData(data, size, node, false)) {
        // At most four motions of eight steps, each step 1/20 s: 0.4 s of play per motion keeps a
        // file with many motions from slowing the run.
        for (size_t m = 0; m < action->GetMotionCount() && m < 4; ++m) {
            action->PlayMotion(static_cast<int>(m), node);
            for (int s = 0; s < 8; ++s)
                engine::Director::getInstance()->getActionManager()->update(1.0f / 20);
            action->GetContentSize();
            action->IsCollision(engine::Rect(0, 0, 10, 10), 0);
        }
    }
    // The node stops its actions before this function gives up its own reference to the action;
    // the node itself comes from create() and goes with the pool.
    node->onExit();
    node->stopAllActions();
    action->release();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
