#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

// Placeholder of the purchase object: the store's result is stored for the purchase tick, which comes with
// the store bridge.
class NInAppBase : public engine::Ref {
public:
    // Code 3 is not a result and is ignored.
    void nativeInAppCallback(int code, const char* text) {
        if (code == 3) return;
        m_ResultCode = code;
        m_Receipt = text ? text : "";
    }

    std::string m_Receipt;
    int m_ShopID = -1;
    int m_ResultCode = -1;
};

class NInApp : public NInAppBase {};

extern NInApp* g_pNInApp;
