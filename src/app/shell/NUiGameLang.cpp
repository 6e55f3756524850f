#include "app/shell/NUiGameLang.h"

NUiGameLang* NUiGameLang::create() {
    auto* window = new NUiGameLang();
    window->Init();
    window->autorelease();
    return window;
}

bool NUiGameLang::Init() {
    if (!engine::Node::init()) return false;
    SetUiVisible(false);
    return true;
}
