/*
 * Reads members of parsed answers, in which scalars are JSON strings, into numbers, monster
 * records and arrays. ReadInt relies on Has to leave the caller's value alone when a member is
 * missing, while MonsterFull and MonsterShort start a new record and so fill gaps with defaults.
 * Drop reports what a handler refuses, to stderr and to an optional observer shared by the whole
 * program.
 */
#include "net/NAnswerRead.h"

#include <cstdio>

#include "foundation/CMyTime.h"

namespace NAnswerRead {

// A member that is a JSON number, bool or null counts as absent; an empty string counts as
// present.
bool Has(const NJson::Value& answer, const char* key) {
    if (!answer.isObject()) return false;
    const NJson::Value* member = answer.find(key, key + std::char_traits<char>::length(key));
    return member && member->isString();
}

bool ReadInt(const NJson::Value& answer, const char* key, int& value) {
    if (!Has(answer, key)) return false;
    // Has passed, so the default is not used here; text that does not start with a number still
    // stores 0.
    value = NHttpConnector::GetJsonInt(answer, key, "0");
    return true;
}

const NJson::Value* Array(const NJson::Value& answer, const char* key) {
    if (!answer.isObject()) return nullptr;
    const NJson::Value* member = answer.find(key, key + std::char_traits<char>::length(key));
    return member && member->isArray() ? member : nullptr;
}

void ReadDayTime(const NJson::Value& object, const char* key, int& day, int& time) {
    // Both outputs are overwritten even when the member is missing, unlike in ReadInt.
    std::string text = NHttpConnector::GetJsonString(object, key, "");
    day = CMyTime::GetConvertTimeStringDay(text.c_str());
    time = CMyTime::GetConvertTimeStringTime(text.c_str());
}

stPlayerInfo MonsterFull(const NJson::Value& o) {
    int day = 0, time = 0;
    ReadDayTime(o, "GetTime", day, time);
    return stPlayerInfo(
        NHttpConnector::GetJsonInt(o, "nID", "0"), NHttpConnector::GetJsonInt(o, "Lev", "1"),
        NHttpConnector::GetJsonInt(o, "SID", "-1"), NHttpConnector::GetJsonInt(o, "CurExp", "0"),
        NHttpConnector::GetJsonInt(o, "EnLev", "0"), NHttpConnector::GetJsonInt(o, "EnBonus", "0"),
        NHttpConnector::GetJsonInt(o, "bLock", "0") == 1, day, time,
        NHttpConnector::GetJsonInt(o, "IsNew", "0") == 1);
}

stPlayerInfo MonsterShort(const NJson::Value& o) {
    int day = 0, time = 0;
    ReadDayTime(o, "GetTime", day, time);
    stPlayerInfo info(NHttpConnector::GetJsonInt(o, "nID", "0"), NHttpConnector::GetJsonInt(o, "Lev", "1"),
                      NHttpConnector::GetJsonInt(o, "SID", "-1"),
                      NHttpConnector::GetJsonInt(o, "CurExp", "0"), 0, 0, false, day, time,
                      NHttpConnector::GetJsonInt(o, "IsNew", "0") == 1);
    // Kept as sent; adding the record computes the bonuses from the species again.
    info.nHpBonus = NHttpConnector::GetJsonInt(o, "HP", "0");
    info.nOffenceBonus = NHttpConnector::GetJsonInt(o, "Att", "0");
    // Len is sent in hundredths: "25" becomes 0.25.
    info.fMoveBonus = NHttpConnector::GetJsonFloat(o, "Len", "0") / 100.0f;
    return info;
}

namespace {
// Built on first use, so an observer can be set during static initialisation whatever the order of
// the files.
std::function<void(const std::string&)>& DropObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}
}  // namespace

void Drop(const char* handler, const char* what, int id) {
    std::fprintf(stderr, "%s: dropped, %s %d is not known\n", handler, what, id);
    if (DropObserver()) DropObserver()(std::string(handler) + ": " + what + " " + std::to_string(id));
}

void SetDropObserver(std::function<void(const std::string&)> observer) {
    DropObserver() = std::move(observer);
}

std::string CutUtf8(const std::string& text, int maxChars) {
    size_t at = 0;
    int chars = 0;
    while (at < text.size() && chars < maxChars) {
        // The lead byte gives the length: in "aé€" with maxChars 2, a takes 1 byte and é takes 2,
        // so the cut falls at byte 3. A stray continuation byte counts as one character.
        unsigned char c = static_cast<unsigned char>(text[at]);
        size_t len = c < 0x80 ? 1 : (c >= 0xF0 && c <= 0xF7) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        if (at + len > text.size()) break;  // a cut-off character at the end is left out
        at += len;
        ++chars;
    }
    return text.substr(0, at);
}

}  // namespace NAnswerRead
