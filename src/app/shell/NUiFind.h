#pragma once

#include "ui/NUiGame.h"
#include "ui/NUiPane.h"

// The widget of a tag when it is of the wanted class; null when the layout lacks it or holds another kind.
template <typename T>
T* NUiFind(const NUiGame* game, int tag) {
    return dynamic_cast<T*>(game->GetFindTagUi(tag));
}
