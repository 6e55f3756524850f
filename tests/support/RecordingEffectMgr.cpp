/*
 * Stands in for the effect manager through its factory, noting each effect request and sort before
 * passing them to the real manager, so tests can count them.
 */
#include "support/RecordingEffectMgr.h"

#include <memory>

#include "battle/NStage.h"

namespace testsupport {

RecordingEffectMgr::Install::Install() {
    NEffectMgr::SetFactory(
        []() -> std::unique_ptr<NEffectMgr> { return std::make_unique<RecordingEffectMgr>(); });
}

RecordingEffectMgr::Install::~Install() {
    NEffectMgr::SetFactory(nullptr);
}

RecordingEffectMgr* RecordingEffectMgr::Get() {
    // Null when the stage's manager is of another type, as when it was made without the factory
    // installed.
    return dynamic_cast<RecordingEffectMgr*>(g_pNStage->GetEffectMgr());
}

NObject_Effect* RecordingEffectMgr::CreateEffect(int id, NObject* owner, const engine::Vec2& position,
                                                 const engine::Vec2& direction) {
    m_Requests.push_back(Request{id, owner, position, direction});
    // The request just recorded counts too: with a limit of 2, the third gets null yet stays in
    // the list, and a negative limit refuses none.
    if (m_nCreateLimit >= 0 && static_cast<int>(m_Requests.size()) > m_nCreateLimit) return nullptr;
    return NEffectMgr::CreateEffect(id, owner, position, direction);
}

void RecordingEffectMgr::SortActiveSkillEffect() {
    ++m_nSortCount;
    NEffectMgr::SortActiveSkillEffect();
}

int RecordingEffectMgr::Count(int id) const {
    int n = 0;
    // Refused requests are counted as well.
    for (const Request& r : m_Requests) n += r.nID == id;
    return n;
}

}  // namespace testsupport
