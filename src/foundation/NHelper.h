#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class NObject;
struct stPlayerInfo;
struct TblGuildSKill;

// Shared helpers of the screens, popups, answers and the battle, so that every place formats and computes
// the same numbers.
namespace NHelper {

// --- numbers and prices
std::string GetCommaString(int const& value);
// A store price in cents: "$1,200.00".
std::string GetCommaStringShop(unsigned int const& cents);

// --- times
std::string GetConvertSecToTime(int seconds, bool secondsOnly);
std::string GetConvertMinToHourString(int minutes);
std::string GetConvertMinToPassString(int minutes, bool suffixForm);

// --- text
int GetUtf8Count(char const* text);
// How many of the first `length` bytes of a text to keep so that at most `limit` remain and the kept text
// ends at a character boundary (a character the limit or the text's end cuts short is dropped whole).
size_t Utf8CutLength(char const* text, size_t length, size_t limit);
int GetLineBreakCount(char const* text);
std::string AnsiToUtf8(std::string text);
// The name a friend's photo is cached under in the photo folder, made from the whole URL ("" for none):
// photo services end many addresses in the same part, and a URL's part could name a file outside the folder.
std::string GetFileNameFromPhotoUrl(char const* url);

// --- folders, created on the first call and kept for the process
std::string GetPatchFilePath();
std::string GetPhotoFilePath();
std::string GetResFilePath();
// Forgets the kept folder paths (tests move the data root between cases).
void ResetFilePathCache();

// --- font of the selected language
std::string GetFontName();

// --- prohibited words
void ConvertProhibitWord(std::string& text);
bool GetIsProhibitWord(char const* text);

// --- placement of full-screen nodes laid out for 600 by 960
void SetNodePosByResloution(engine::Node* node);

// --- icons and names
int GetFriendSkillIconSprIdx(int first, int second);
std::string GetRewardItemName(int kind, int id);
std::string GetRewardItemNameCount(int kind, int id, int count);
std::string GetGuildSkillString(TblGuildSKill const* row, bool shortForm);
std::string GetGuildSkillString(int type, bool shortForm);

// --- monster stats and prices (species ids are TblChar keys)
int GetLevelHp(int tableId, int level);
int GetLevelOffence(int tableId, int level);
int GetSellPrice(int tableId, int level);
int GetEnhanceNeedPrice(int tableId, int enhanceLevel);
int GetEvolutionNeedPrice(int tableId);
int GetEnhanceSuccessPer(int baseTableId, int materialTableId);
int GetMobCapsuleID(int tableId);
int GetGotchCashPrice();
void UpdateEnhanceStat(stPlayerInfo* info);

// --- collision of a battle object's animation with a sprite of a sheet
// checkType is an enCollisionCheckType: 0 the animation's attack cells against the sprite's damage cells,
// 1 attack against attack, 2 damage against damage. A sprite drawn flipped is tested with its mirrored grid.
bool IsCollisionKoVsSprite(NObject* object, engine::Sprite* sprite, int spriteIndex, int checkType);

}  // namespace NHelper
