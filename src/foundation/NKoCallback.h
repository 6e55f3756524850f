#pragma once

#include <memory>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// A member function of an engine object that takes a scene node and a data pointer.
using SEL_KoCallFunc = void (engine::Ref::*)(engine::Node*, void*);
#define kocallfunc_selector(SELECTOR) static_cast<SEL_KoCallFunc>(&SELECTOR)

// A bound member-function callback. The target is not retained: whoever owns the callback clears or drops
// it before the target goes away.
class NKoCallback {
public:
    // Null when the target or the function is missing.
    static std::unique_ptr<NKoCallback> create(engine::Ref* target, SEL_KoCallFunc func);

    bool Init(engine::Ref* target, SEL_KoCallFunc func);
    void Clear() {
        m_pTarget = nullptr;
        m_pFunc = nullptr;
    }
    bool IsBound() const { return m_pTarget && m_pFunc; }
    engine::Ref* GetTarget() const { return m_pTarget; }

    // Calls with the address of a copy of the value.
    void RunFun(engine::Node* node, int value);
    void RunFun(engine::Node* node, void* data);

private:
    engine::Ref* m_pTarget = nullptr;
    SEL_KoCallFunc m_pFunc = nullptr;
};
