#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/NUiScrollShop.h"

// The shop screen: its list and the tab shown.
class NUiGameShop : public engine::Node {
public:
    NUiScrollShop* getScroll() const { return m_Scroll.get(); }
    void setScroll(NUiScrollShop* scroll) { m_Scroll = scroll; }
    // 0 gem articles, 1 monster-box slots, 2 hearts.
    void SetSubUiType(char tab) {
        if (tab < 3 || tab == -100) m_SubUiType = tab;
    }

    signed char m_SubUiType = 0;

private:
    engine::RefPtr<NUiScrollShop> m_Scroll;
};
