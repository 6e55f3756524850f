/*
 * Stores a target with its member function and calls it while both are set; an unbound callback
 * does nothing.
 */
#include "foundation/NKoCallback.h"

std::unique_ptr<NKoCallback> NKoCallback::create(engine::Ref* target, SEL_KoCallFunc func) {
    auto cb = std::make_unique<NKoCallback>();
    if (!cb->Init(target, func)) return nullptr;
    return cb;
}

bool NKoCallback::Init(engine::Ref* target, SEL_KoCallFunc func) {
    if (!target || !func) return false;
    m_pTarget = target;
    m_pFunc = func;
    return true;
}

void NKoCallback::RunFun(engine::Node* node, int value) {
    if (!IsBound()) return;
    // This copy dies when the call returns, so the callee must not keep the pointer.
    int copy = value;
    (m_pTarget->*m_pFunc)(node, &copy);
}

void NKoCallback::RunFun(engine::Node* node, void* data) {
    if (!IsBound()) return;
    (m_pTarget->*m_pFunc)(node, data);
}
