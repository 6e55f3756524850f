#pragma once

#include "model/NAccountRecord.h"

// Ordering tests for the account's lists: true when the first argument sorts ahead of the second.
// Each is a strict weak order, so it can be handed to std::sort: entries whose species (or guild member)
// cannot be found sort after all others, among themselves by id.
namespace NSort {

bool CompSortGrade(const stPlayerInfo& a, const stPlayerInfo& b);
bool CompSortLevel(const stPlayerInfo& a, const stPlayerInfo& b);
bool CompSortAtt(const stPlayerInfo& a, const stPlayerInfo& b);
bool CompSortOffence(const stPlayerInfo& a, const stPlayerInfo& b);
bool CompSortHp(const stPlayerInfo& a, const stPlayerInfo& b);
bool CompSortMove(const stPlayerInfo& a, const stPlayerInfo& b);

bool CompHelperSortGrade(const stHelperInfo& a, const stHelperInfo& b);
bool CompHelperSortLevel(const stHelperInfo& a, const stHelperInfo& b);
bool CompHelperSortAtt(const stHelperInfo& a, const stHelperInfo& b);
bool CompHelperSortOffence(const stHelperInfo& a, const stHelperInfo& b);
bool CompHelperSortHp(const stHelperInfo& a, const stHelperInfo& b);
bool CompHelperSortMove(const stHelperInfo& a, const stHelperInfo& b);

// Take user ids of my guild's members (NGuildInfo::GetMyGuildMemberUID) and compare their leader monsters.
bool CompGuildMemberSortGrade(int uidA, int uidB);
bool CompGuildMemberSortLevel(int uidA, int uidB);
bool CompGuildMemberSortAtt(int uidA, int uidB);
bool CompGuildMemberSortOffence(int uidA, int uidB);
bool CompGuildMemberSortHp(int uidA, int uidB);
bool CompGuildMemberSortMove(int uidA, int uidB);

bool CompGameFriendSortName(const stGameFriendInfo& a, const stGameFriendInfo& b);
bool CompGameFriendSortLogin(const stGameFriendInfo& a, const stGameFriendInfo& b);

bool CompMissionSort(const stMissionInfo& a, const stMissionInfo& b);
bool CompGuildMemberSort(const stGuildMemberInfo& a, const stGuildMemberInfo& b);
bool CompGuildPvPEnemySort(const stGuildPvPEnemyInfo& a, const stGuildPvPEnemyInfo& b);

// The monster test of a sort type (0..5), or null for any other type.
using PlayerComp = bool (*)(const stPlayerInfo&, const stPlayerInfo&);
using HelperComp = bool (*)(const stHelperInfo&, const stHelperInfo&);
using GuildMemberComp = bool (*)(int, int);
PlayerComp GetPlayerComp(int sortType);
HelperComp GetHelperComp(int sortType);
GuildMemberComp GetGuildMemberComp(int sortType);

}  // namespace NSort
