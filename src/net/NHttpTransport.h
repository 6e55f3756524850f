#pragma once

#include <functional>

#include "engine/platform/HttpClient.h"

// Where the connector and the usage log hand their requests: the engine's transfer client, or a
// replacement that tests install to see the requests and complete them by hand.
void NHttpTransportSend(engine::HttpRequest* request);
// An empty function restores the engine's client.
void NHttpTransportReplace(std::function<void(engine::HttpRequest*)> send);
