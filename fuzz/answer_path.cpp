// The game server's answer as it arrives: page cut, special answers, length words, LZF, envelope, the
// checks of the result and the dispatch to its handler. Input is never blocked for good: every busy
// answer leaves the indicator where the handler's own requests put it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bridge/NIndicator.h"
#include "battle/NStage.h"
#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "net/NPacketCodec.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {
int g_busySent = 0;
}

// A fuzzed server-list answer starts host-name look-ups on threads of their own; what the system resolver
// keeps for a look-up still running when the process ends is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:getaddrinfo\nleak:CMyTCP::LookUp\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        // Requests that handlers send are counted and dropped: nothing leaves the process.
        NHttpTransportReplace([](engine::HttpRequest* r) { g_busySent += r->getFlag() ? 1 : 0; });
        return true;
    }();
    (void)once;

    int protocol = 0;
    std::string result;
    NPacketCodec::UnpackAnswer(reinterpret_cast<const char*>(data), size, protocol, result);

    g_busySent = 0;
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    int before = g_pNIndicator->GetCount();
    auto* request = new engine::HttpRequest();
    request->setFlag(1);
    g_pNIndicator->StartIndicator(true);
    auto* response = new engine::HttpResponse(request);
    response->setSucceed(true);
    response->setResponseData(std::vector<char>(data, data + size));
    g_Http->onHttpRequestCompleted(nullptr, response);
    response->release();
    request->release();
    // A battle start holds the indicator until its scene has faded in, which takes frames not run here;
    // the harness lets that hold go so that the next input starts from the lobby again.
    const bool battle = g_pNStage->GetSceneType() == eSCENE_TYPE_BATTLE;
    if (g_pNIndicator->GetCount() != before + g_busySent + (battle ? 1 : 0)) std::abort();
    if (battle) {
        g_pNIndicator->StopIndicator();
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
        engine::Director::getInstance()->resetForTests();
    }
    // What the frame loop would do between answers: windows closed, the pool drained.
    g_pNPopUpMgr->Clear();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
