#pragma once

#include "foundation/NSingleton.h"
#include "model/NGameConfig.h"

// Placeholder of the resource patcher: the two entries that the message boxes call, counted.
class NPatch {
public:
    void OnRetry() { ++m_RetryCount; }
    void StartDownListFile() { ++m_StartDownListCount; }
    // True when the stored resource version is below the server's.
    bool GetNeedPatch(int serverResourceVersion) {
        return g_pNGameConfig->GetResVersion() < serverResourceVersion;
    }

    int m_RetryCount = 0;
    int m_StartDownListCount = 0;
};

extern NPatch* g_pNPatch;
