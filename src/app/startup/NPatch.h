#pragma once

#include "foundation/NSingleton.h"
#include "model/NGameConfig.h"

// Placeholder of the resource patcher: the two entries that the message boxes call do nothing until the
// patcher is built.
class NPatch {
public:
    virtual ~NPatch() = default;
    virtual void OnRetry() {}
    virtual void StartDownListFile() {}
    // True when the stored resource version is below the server's.
    bool GetNeedPatch(int serverResourceVersion) {
        return g_pNGameConfig->GetResVersion() < serverResourceVersion;
    }
};

extern NPatch* g_pNPatch;
