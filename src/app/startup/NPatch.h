#pragma once

#include "foundation/NSingleton.h"
#include "model/NGameConfig.h"

// The resource patcher as the message boxes see it: its two entries, which download nothing yet.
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
