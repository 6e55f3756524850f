#pragma once

#include "engine/scene/Node.h"

// The monster screen: the refreshes the monster answers ask for. It shows nothing yet.
class NUiGameMonster : public engine::Node {
public:
    // Plays the enhancement outcome; the bonus before lets the screen count up to the new one.
    virtual void SetEnhanceSueccess(bool success, int bonusBefore) {}
    virtual void ReUpdateBox() {}
    virtual void UpdateSellModeCount() {}
    // The page shown: 0 the box, 9 the book.
    virtual void SetSubUiType(char page) {}
};
