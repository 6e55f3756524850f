#pragma once

#include "anim/NKoAniAction.h"
#include "engine/base/Ref.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollShop.h"

// The shop: gem, box-slot and stamina articles on three tabs over one list. The lobby shows it as a screen;
// in a battle the shop window hosts one.
class NUiGameShop : public NUiGame {
public:
    static constexpr const char* kLayoutName = "gui_qb_shop.ngui";
    static constexpr int kPageCount = 3;

    // A page tab.
    struct stUiShopMenu {
        NUI_HOLD(NUiResizePane, UiResizeBg)
        NUI_HOLD(NUiPane, UiPaneNew)
        NUI_HOLD(NUiText, UiText)
    public:
        virtual ~stUiShopMenu() { Clear(); }
        void Clear();
    };

    NUI_HOLD(NUiText, UiTextBack)
    NUI_HOLD(NUiScrollShop, Scroll)

public:
    // Made and initialised (autoreleased); null when the layout cannot be read.
    static NUiGameShop* create();
    NUiGameShop();
    ~NUiGameShop() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    // 0 gems, 1 box slots, 2 stamina; -100 keeps the page; anything else leaves for the lobby screen.
    void SetSubUiType(char page) override;
    void Clear() override;

    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnBackUp(engine::Ref* sender, unsigned event);
    void OnRestoreUp(engine::Ref* sender, unsigned event);
    void UpdateMenu();

    stUiShopMenu m_Menu[kPageCount];

private:
    engine::RefPtr<NKoAniAction> m_BackAni;
};
