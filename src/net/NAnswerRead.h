#pragma once

#include <functional>
#include <string>

#include "model/NAccountRecord.h"
#include "net/NHttpConnector.h"

// Reading answer members into stored state. A member the answer does not carry leaves the stored value
// as it was: a missing "Gold" must not become 0 gold.
namespace NAnswerRead {

bool Has(const NJson::Value& answer, const char* key);
// Writes the member into value only when the answer carries it; returns whether it did.
bool ReadInt(const NJson::Value& answer, const char* key, int& value);
// The member as an array, or null when it is missing or of another shape.
const NJson::Value* Array(const NJson::Value& answer, const char* key);

// A monster of the box as the answers describe it: the full form ("EnLev", "EnBonus", "bLock") and the
// short form of new monsters ("HP", "Att", "Len", enhancement 0).
stPlayerInfo MonsterFull(const NJson::Value& object);
stPlayerInfo MonsterShort(const NJson::Value& object);
// "GetTime" / "JoinTime" split into the day and time numbers.
void ReadDayTime(const NJson::Value& object, const char* key, int& day, int& time);

// An answer, or a part of one, that names something the account or the tables do not hold: it is not
// applied, and a line says why.
void Drop(const char* handler, const char* what, int id);
// Told every dropped answer as "handler: what id" (a whole-game run fails on one).
void SetDropObserver(std::function<void(const std::string&)> observer);

// The text cut to at most maxChars UTF-8 characters, at a character boundary.
std::string CutUtf8(const std::string& text, int maxChars);

}  // namespace NAnswerRead
