/*
 * Hands a request to the stored replacement when one is set and to the engine's client otherwise;
 * the replacement sits in one function-local static.
 */
#include "net/NHttpTransport.h"

namespace {
std::function<void(engine::HttpRequest*)>& Replacement() {
    static std::function<void(engine::HttpRequest*)> send;
    return send;
}
}  // namespace

void NHttpTransportSend(engine::HttpRequest* request) {
    if (Replacement())
        Replacement()(request);
    else
        engine::HttpClient::getInstance()->send(request);
}

void NHttpTransportReplace(std::function<void(engine::HttpRequest*)> send) {
    Replacement() = std::move(send);
}
