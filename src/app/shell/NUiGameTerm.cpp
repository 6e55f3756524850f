#include "app/shell/NUiGameTerm.h"

NUiGameTerm* NUiGameTerm::create() {
    auto* window = new NUiGameTerm();
    window->Init();
    window->autorelease();
    return window;
}

bool NUiGameTerm::Init() {
    if (!engine::Node::init()) return false;
    SetUiVisible(false);
    return true;
}
