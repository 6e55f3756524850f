#pragma once

#include <vector>

#include "popup/NUiGamePopUpBase.h"

// The evolution cut-scene: the species that go in and the server index that comes out.
class NUiGamePopUpEat : public NUiGamePopUpBase {
public:
    // Its layout comes with the window itself; until then it opens bare.
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    void AddDeleteID(int tableId) { m_DeleteIDs.push_back(tableId); }
    const std::vector<int>& GetDeleteIDs() const { return m_DeleteIDs; }
    // Builds and plays the cut-scene; there is nothing to play yet.
    virtual void UpdateInfo() {}

    int m_ResultIdx = -1;

private:
    std::vector<int> m_DeleteIDs;
};
