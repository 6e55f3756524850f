#pragma once

#include "ui/NUiScrollGuildMember.h"
#include "ui/NUiScrollShop.h"

namespace testsupport {

// A shop list that counts the refreshes of its video timers.
class CountingShopList : public NUiScrollShop {
public:
    void UpdateAdsTimer() override { ++adsTimerCount; }
    int adsTimerCount = 0;
};

// A guild member list that counts its rebuilds.
class CountingGuildMemberList : public NUiScrollGuildMember {
public:
    void UpdateList() override { ++updateListCount; }
    int updateListCount = 0;
};

}  // namespace testsupport
