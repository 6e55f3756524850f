// Request heads as the stand-in servers read them from any local client.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/lib/LoopbackHttpServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::LoopbackHttpServer::Request request;
    testsupport::LoopbackHttpServer::parseHead(std::string(reinterpret_cast<const char*>(data), size),
                                               request);
    return 0;
}
