#pragma once

#include "engine/base/Ref.h"

// A retaining get/set pair: the setter keeps the new object and lets the old one go; the same object again
// changes nothing. The holder's destructor lets go of whatever it still holds.
#define NUI_RETAIN(Type, Name)                         \
public:                                                \
    virtual Type* get##Name() const {                  \
        return m_##Name.get();                         \
    }                                                  \
    virtual void set##Name(Type* value) {              \
        if (m_##Name.get() != value) m_##Name = value; \
    }                                                  \
                                                       \
private:                                               \
    engine::RefPtr<Type> m_##Name;

class NUiGame;
class NUiPane;

// A widget of the screen by tag, only when it is of the class asked for.
template <typename T>
T* NUiFind(const NUiGame* game, int tag);
template <typename T>
T* NUiFindIn(NUiPane* pane, int tag);
