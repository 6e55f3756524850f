#pragma once

namespace testsupport {

// Points a game global (g_pNPopUpMgr, g_pNPatch ...) at a fake for the life of this object, then gives
// the old object back, so the code under test reaches the fake through the same pointer it always uses.
template <typename T>
class ScopedGlobal {
public:
    ScopedGlobal(T*& global, T* fake) : m_Global(global), m_Saved(global) { m_Global = fake; }
    ~ScopedGlobal() { m_Global = m_Saved; }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T*& m_Global;
    T* m_Saved;
};

}  // namespace testsupport
