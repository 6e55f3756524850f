#pragma once

#include "engine/scene/Node.h"

// The friend screen: the list refreshes the friend answers ask for and the two values it
// shares with them.
class NUiGameFriend : public engine::Node {
public:
    enum eASK_FROM { eASK_FROM_NONE = 0, eASK_FROM_FACEBOOK = 1, eASK_FROM_SEARCH = 2 };

    virtual void UpdateSearch() {}
    virtual void ReUpdateSearch() {}
    virtual void ReUpdateGameFriend() {}
    virtual void ReUpdateAgreeFriend() {}

    bool m_bHelperListDirty = false;  // the helper list is fetched again when the friend tab is left
    int m_AskFrom = eASK_FROM_NONE;   // where the pending friend request was made
};
