#include "model/NAccountRecord.h"

#include "battle/NObject_Monster.h"

stGuildRaidMobInfo::stGuildRaidMobInfo(const stGuildRaidMobInfo& other)
    : nIdx(other.nIdx), nMobID(other.nMobID), nMobHP(other.nMobHP), Pos(other.Pos) {
    setpMonster(other.m_pMonster);
}

stGuildRaidMobInfo& stGuildRaidMobInfo::operator=(const stGuildRaidMobInfo& other) {
    nIdx = other.nIdx;
    nMobID = other.nMobID;
    nMobHP = other.nMobHP;
    Pos = other.Pos;
    setpMonster(other.m_pMonster);
    return *this;
}

stGuildRaidMobInfo::~stGuildRaidMobInfo() {
    if (m_pMonster) m_pMonster->release();
}

void stGuildRaidMobInfo::setpMonster(NObject_Monster* monster) {
    if (m_pMonster == monster) return;
    // Take the new reference first: the old object may be what keeps the new one alive.
    if (monster) monster->retain();
    if (m_pMonster) m_pMonster->release();
    m_pMonster = monster;
}
