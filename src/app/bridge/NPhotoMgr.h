#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/NSingleton.h"

// Placeholder of the photo manager: downloaded photos are recorded; the waiting widgets come with it.
class NPhotoMgr {
public:
    void OnPhotoDownComplete(long long& id, const char* path) { m_Done.emplace_back(id, path ? path : ""); }

    std::vector<std::pair<long long, std::string>> m_Done;
};

extern NPhotoMgr* g_pNPhotoMgr;
