// A flood of marked-up chat lines reaching the open chat screen: one frame's worth of received lines (the
// whole lot arriving in one read, as from a busy channel), framed by the chat socket, filed by the chat
// model and shown by the screen. Time per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SilentAudio.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "model/NGameConfig.h"
#include "net/CMyTCP.h"
#include "net/NChatInfo.h"
#include "net/NChatPacket.h"

namespace {

// Loads every table from the resource folder, with dir as the data root; gives up at the first
// table that fails.
bool Prepare(const std::string& dir) {
    auto& files = engine::FileUtils::getInstance();
    files.setDataRoot(dir);
    files.setSearchPaths({QB_RES_DIR "/"});
    // The benchmark function is entered again for each line count, so tables from an earlier entry
    // are dropped first.
    NTblClearAll();
    for (const NTblFile& f : g_NTblFiles)
        if (!f.load(f.name)) return false;
    return true;
}

void BM_ChatFloodFrame(benchmark::State& state) {
    // Static because the stage is given its address and this function doesn't take it back on
    // return.
    static SilentAudio audio;
    NStage::SetAudio(&audio);
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/qb_bench_chat_" + std::to_string(getpid()) + "/";
    if (!Prepare(dir)) {
        state.SkipWithError("fixture");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    // A frame of zero length runs the new scene once before the chat screen is built and timing
    // starts.
    director->mainLoop(0);
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
    NUiGameChat* chat = mgr->CreateScreen(10) ? mgr->getUiGameChat() : nullptr;
    if (!chat) {
        state.SkipWithError("chat screen");
        return;
    }
    scene->addChild(chat);
    chat->SetUiVisible(true);

    const int lines = int(state.range(0));
    // Runs on across frames, so no two lines carry the same number.
    int serial = 0;
    for (auto _ : state) {
        std::string bytes;
        for (int i = 0; i < lines; ++i, ++serial) {
            const std::string text = "`color;255;217;140;Player" + std::to_string(serial % 97) +
                                     "` : `color;255;212;0;a line of a busy channel, number " +
                                     std::to_string(serial) + "`";
            // Building the lines lies inside the timed loop, so its cost is part of the figure.
            bytes += ChatPacketLine(eCHAT_TYPE_CHANNEL, text.c_str(), GetChatFixedWord());
        }
        g_Tcp->OnRecvBytes(bytes.data(), int(bytes.size()));
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["lines/frame"] = double(lines);
    // The manager's pointer is cleared before the screen leaves the scene, so it isn't left
    // pointing at a removed screen.
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameChat(nullptr);
    chat->removeFromParent();
    director->resetForTests();
    std::filesystem::remove_all(dir);
}
// At 60 frames per second, 120 lines a frame would be 7200 lines a second.
BENCHMARK(BM_ChatFloodFrame)->Arg(1)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
