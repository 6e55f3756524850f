/*
 * Turns ids, amounts and table rows into the texts, prices, stats and paths that callers show or
 * use. Names and formats come from the string table, stats from the species rows, and price
 * arithmetic from NPrice, so the tables must be loaded before those helpers give real values. A
 * missing row yields a fallback such as 1, 0 or an empty text. The changing state kept here is the
 * set of folder paths, filled on first use and emptied by ResetFilePathCache.
 */
#include "foundation/NHelper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "foundation/NFormat.h"
#include "foundation/NPrice.h"
#include "foundation/NTbl.h"
#include "model/NAccountRecord.h"
#include "model/NGameConfig.h"

namespace NHelper {

namespace {

const TblChar* CharRow(int tableId) {
    return g_pNTblChar->GetRecord(tableId);
}

// An id the table lacks still gives a readable text, as GetString supplies a substitute, so
// callers need no check.
std::string Str(int id) {
    return g_pNTblString->GetString(id);
}

// String-table texts are data: they only ever go through the checked formatter.
std::string TblFormat(int id, int value) {
    // A table text that does not take exactly one integer comes back unfilled.
    return NFormat::Str(Str(id).c_str(), value);
}

// An empty path means that the folder has not been asked for yet.
struct FolderCache {
    std::string patch, photo, res;
};
FolderCache& Folders() {
    static FolderCache cache;
    return cache;
}

// The base and name are joined without a separator, so the base has to end in one. `cached` refers
// to a field of Folders(), which is how the path outlives the call.
std::string MakeFolder(std::string& cached, const std::string& base, const char* name) {
    if (cached.empty()) {
        std::string path = base + name;
        engine::FileUtils::getInstance().createDirectory(path);
        cached = path;
    }
    return cached;
}

std::string KindName(int type) {
    switch (type) {
        case 1:
            return Str(12);
        case 2:
            return Str(9);
        case 3:
            return Str(1581);
        default:
            return Str(13);
    }
}

// The short form shows the level and ignores the value; the long form shows the value as a
// percentage and ignores the level. Results are cut at 1023 bytes.
std::string GuildSkillText(int type, int level, int value, bool shortForm) {
    char buf[1024];
    if (shortForm)
        std::snprintf(buf, sizeof(buf), "%s %s%d", KindName(type).c_str(), Str(66).c_str(), level);
    else
        std::snprintf(buf, sizeof(buf), "%s %s %d%% %s", Str(1509).c_str(), KindName(type).c_str(), value,
                      Str(1582).c_str());
    return buf;
}

}  // namespace

std::string GetCommaString(int const& value) {
    long long v = value;  // INT_MIN has no positive int
    bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    // The first group takes the digits left over from groups of three: 1234567 has 7 digits, so
    // "1", then ",234" and ",567". With 6 digits the remainder 0 becomes 3, or the text would
    // start with a comma.
    size_t first = digits.size() % 3;
    if (first == 0) first = 3;
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

std::string GetCommaStringShop(unsigned int const& cents) {
    // Above INT_MAX the dollars still fit an int (at most 42,949,672).
    int dollars = static_cast<int>(cents / 100);
    char buf[8];
    // The two-digit padding matters for small remainders: 5 cents give "$0" and ".05".
    std::snprintf(buf, sizeof(buf), ".%02u", cents % 100);
    return "$" + GetCommaString(dollars) + buf;
}

// The shape follows the size: 45 gives "45", 125 gives "02:05" and 3661 gives "1:01:01". With
// secondsOnly, 60 or more gives an empty text. From 86400 on no branch writes, so the initial
// empty buffer is returned.
std::string GetConvertSecToTime(int seconds, bool secondsOnly) {
    char buf[512] = "";
    if (seconds < 60)
        std::snprintf(buf, sizeof(buf), "%02d", seconds);
    else if (secondsOnly)
        return "";
    else if (seconds < 3600)
        std::snprintf(buf, sizeof(buf), "%02d:%02d", seconds / 60, seconds % 60);
    else if (seconds < 86400)
        std::snprintf(buf, sizeof(buf), "%d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return buf;
}

// Shows one whole unit, rounded down: 90 minutes fill text 64 with 1, 1439 fill it with 23, and
// 1440 switch to text 1171 with 1.
std::string GetConvertMinToHourString(int minutes) {
    if (minutes >= 1440) return TblFormat(1171, minutes / 1440);
    if (minutes < 60) return TblFormat(186, minutes);
    return TblFormat(64, minutes / 60);
}

std::string GetConvertMinToPassString(int minutes, bool suffixForm) {
    // Widened before taking the absolute value, since INT_MIN has no positive int.
    long long m = std::llabs(static_cast<long long>(minutes));
    int number;
    int formatId, suffixId;
    if (m < 60) {
        number = static_cast<int>(m);
        formatId = 186;
        suffixId = 1009;
    } else if (m < 1440) {
        number = static_cast<int>(m / 60);
        formatId = 64;
        suffixId = 1007;
    } else {
        number = static_cast<int>(m / 1440);
        formatId = 1171;
        suffixId = 1008;
    }
    // Both forms use the same rounded number: 150 minutes give 2, either inside text 64 or
    // directly followed by text 1007.
    if (!suffixForm) return TblFormat(formatId, number);
    return std::to_string(number) + Str(suffixId);
}

size_t Utf8CutLength(char const* text, size_t length, size_t limit) {
    if (!text) return 0;
    // Steps back from the cut over continuation bytes to the last lead byte, then compares the
    // bytes it needs with those kept. For bytes 61 C3 A9 and limit 2, the lead is C3 at index 1;
    // it needs 2 bytes but has 1, so 1 is returned.
    size_t cut = length < limit ? length : limit;
    // The last character that starts before the cut: its lead byte and the bytes it needs.
    size_t lead = cut;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return 0;  // nothing but stray continuation bytes
    --lead;
    const unsigned char c = static_cast<unsigned char>(text[lead]);
    const size_t need = c < 0xC0 ? 1 : (c >= 0xF0 ? 4 : (c >= 0xE0 ? 3 : 2));
    return cut - lead < need ? lead : cut;
}

// Counts a multi-byte character when its last expected byte arrives, so stray continuation bytes
// and characters cut short add nothing. C3 followed by 'a' counts 1, because the ASCII byte
// cancels the pending one.
int GetUtf8Count(char const* text) {
    if (!text) return 0;
    int count = 0;
    int pending = 0;  // continuation bytes still expected
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++count;
            pending = 0;
        } else if (c < 0xC0) {
            if (pending > 0 && --pending == 0) ++count;
        } else if (c < 0xE0) {
            pending = 1;
        } else if (c < 0xF0) {
            pending = 2;
        } else if (c < 0xF8) {
            pending = 3;
        } else {
            pending = 0;
        }
    }
    return count;
}

int GetLineBreakCount(char const* text) {
    if (!text) return 0;
    int n = 0;
    for (; *text; ++text)
        if (*text == '\n') ++n;
    return n;
}

std::string AnsiToUtf8(std::string text) {
    return text;
}

// Hex digits only, so the name never leaves the photo folder.
std::string GetFileNameFromPhotoUrl(char const* url) {
    if (!url || !*url) return "";
    uint64_t hash = 14695981039346656037ull;  // FNV-1a, stable from run to run
    for (const char* c = url; *c; ++c) {
        // The cast keeps bytes from 0x80 up from being sign-extended, so the name does not depend
        // on whether char is signed.
        hash ^= static_cast<unsigned char>(*c);
        hash *= 1099511628211ull;
    }
    char name[24];
    std::snprintf(name, sizeof(name), "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::string GetPatchFilePath() {
    return MakeFolder(Folders().patch, engine::FileUtils::getInstance().getWritableCachePath(), "Patch");
}

std::string GetPhotoFilePath() {
    return MakeFolder(Folders().photo, engine::FileUtils::getInstance().getWritableCachePath(), "Photo");
}

// Unlike the patch and photo folders, this one lies under the writable path and not the cache
// path.
std::string GetResFilePath() {
    return MakeFolder(Folders().res, engine::FileUtils::getInstance().getWritablePath(), "Res");
}

// Folders on disk stay; the next call for each path builds it and asks for its creation again.
void ResetFilePathCache() {
    Folders() = FolderCache();
}

// The language is read on every call, so a change shows at the next one. A language without a case
// gives an empty name.
std::string GetFontName() {
    switch (g_pNGameConfig->GetLanguage()) {
        case eLANGUAGE_TYPE_EN:
            return "Quark-Bold.otf";
        case eLANGUAGE_TYPE_JP:
            return "YasashisaAntique.otf";
        case eLANGUAGE_TYPE_CHNSIM:
            return "Zao Zi Gong Fang Elegant Bold Figure Overstriking Font-Simplified Chinese.otf";
        case eLANGUAGE_TYPE_CHNTRD:
            return "Wang han zong Slim boldface Font-Traditional Chinese.ttf";
        case eLANGUAGE_TYPE_KR:
            return "NotoSansCJKkr-Bold.otf";
        default:
            return "";
    }
}

void ConvertProhibitWord(std::string& text) {
    static const std::string kMask = "***";
    // Words apply in table order to the text as already masked, so a long word containing an
    // earlier short one may no longer be found.
    for (int i = 0;; ++i) {
        const TblProhibit* row = g_pNTblProhibit->GetRecordOrder(i);
        if (!row) break;
        const char* word = row->szWord.c_str();
        size_t len = std::strlen(word);
        // An empty word would match at every position and the inner loop would never end.
        if (len == 0) continue;
        for (size_t pos = text.find(word, 0, len); pos != std::string::npos;
             pos = text.find(word, pos, len)) {
            text.replace(pos, len, kMask);
            // Continues behind the mask; otherwise a listed word made of '*' would match its own
            // replacement forever.
            pos += kMask.size();
        }
    }
}

bool GetIsProhibitWord(char const* text) {
    if (!text) return false;
    for (int i = 0;; ++i) {
        const TblProhibit* row = g_pNTblProhibit->GetRecordOrder(i);
        if (!row) break;
        const char* word = row->szWord.c_str();
        // An exact byte search: case counts, and a word inside a longer one is a hit. The empty
        // word is skipped because strstr finds it in any text.
        if (*word && std::strstr(text, word)) return true;
    }
    return false;
}

void SetNodePosByResloution(engine::Node* node) {
    if (!node) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& frame = director->getFrameSize();
    engine::Size visible = director->getVisibleSize();
    // Compares the screen's shape with 600 by 960 and shifts along the axis with room to spare,
    // leaving the other coordinate alone. A frame and visible area of 600 by 1060 set y to (1060 -
    // 960) / 2 = 50.
    if (frame.height / 960.0f > frame.width / 600.0f)
        node->setPositionY((visible.height - 960.0f) * 0.5f);
    else
        node->setPositionX((visible.width - 600.0f) * 0.5f);
}

// Each step of `first`, counted from 1, spans five sprites: (2, 3) gives 8.
int GetFriendSkillIconSprIdx(int first, int second) {
    return (first - 1) * 5 + second;
}

// The id matters for kind 3 alone, where it is an item key; the other named kinds have fixed
// texts.
std::string GetRewardItemName(int kind, int id) {
    switch (kind) {
        case 1:
            return Str(1038);
        case 2:
            return Str(1039);
        case 3: {
            const TblEvItem* row = g_pNTblEvItem->GetRecord(id);
            return row ? row->szName.str() : "";
        }
        case 4:
            return Str(10);
        case 5:
            return Str(1040);
        case 6:
            return Str(17);
        case 7:
            return Str(1042);
        case 8:
            return Str(1041);
        case 12:
            return Str(1715);
        default:
            return "";
    }
}

// Kinds 2 and 5 put the count before the name. A new kind must be added both here and in
// GetRewardItemName, or the result is empty.
std::string GetRewardItemNameCount(int kind, int id, int count) {
    switch (kind) {
        case 2:
        case 5:
            return GetCommaString(count) + " " + GetRewardItemName(kind, id);
        case 1:
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
        case 12:
            return GetRewardItemName(kind, id) + " " + GetCommaString(count);
        default:
            return "";
    }
}

std::string GetGuildSkillString(TblGuildSKill const* row, bool shortForm) {
    if (!row) return "";
    return GuildSkillText(row->eType, row->nLevel, row->nValue, shortForm);
}

// Without a row, level 1 and value 0 stand in, so the long form reads 0%.
std::string GetGuildSkillString(int type, bool shortForm) {
    return GuildSkillText(type, 1, 0, shortForm);
}

// Level 1 has the bare base value: base 100 with 10 per level gives 140 at level 5. A missing row
// gives 1, not 0.
int GetLevelHp(int tableId, int level) {
    const TblChar* row = CharRow(tableId);
    return row ? row->nHP + (level - 1) * row->nHPPerLevel : 1;
}

int GetLevelOffence(int tableId, int level) {
    const TblChar* row = CharRow(tableId);
    return row ? row->nOffence + (level - 1) * row->nOffencePerLevel : 1;
}

int GetSellPrice(int tableId, int level) {
    const TblChar* row = CharRow(tableId);
    return row ? NPrice::SellPrice(row->nSellPrice, row->nSellPricePerLevel, level) : 0;
}

// Enhance levels count from 0, so level 0 costs the base price, whereas a sale brings the base
// price at level 1.
int GetEnhanceNeedPrice(int tableId, int enhanceLevel) {
    const TblChar* row = CharRow(tableId);
    return row ? NPrice::EnhancePrice(row->nEnhancePrice, row->nEnhancePricePer, enhanceLevel) : 0;
}

int GetEvolutionNeedPrice(int tableId) {
    const TblChar* row = CharRow(tableId);
    return row ? NPrice::EvolutionPriceOfGrade(row->nGrade) : 0;
}

// The order of the arguments matters: base grade 4 with material grade 2 gives 25, and the reverse
// gives 100.
int GetEnhanceSuccessPer(int baseTableId, int materialTableId) {
    const TblChar* base = CharRow(baseTableId);
    const TblChar* material = CharRow(materialTableId);
    if (!base || !material) return 0;
    return NPrice::EnhanceSuccessPerOfGrades(base->nGrade, material->nGrade);
}

// Grade 2 gives 10 and grades 3 to 5 give 11; other grades and a missing row share 9.
int GetMobCapsuleID(int tableId) {
    const TblChar* row = CharRow(tableId);
    if (!row) return 9;
    if (row->nGrade == 2) return 10;
    if (row->nGrade >= 3 && row->nGrade <= 5) return 11;
    return 9;
}

int GetGotchCashPrice() {
    return NPrice::kGotchaCash;
}

// Bonuses are assigned and not added, so repeated calls do not pile up. Call it after the species
// or enhance level changes; a missing row leaves the old bonuses. The move bonus is in
// thousandths: 50 per level at level 3 gives 0.15.
void UpdateEnhanceStat(stPlayerInfo* info) {
    if (!info) return;
    const TblChar* row = CharRow(info->nTableID);
    if (!row) return;
    info->nHpBonus = row->nEnhanceHP * info->nEnhanceLevel;
    info->nOffenceBonus = row->nEnhanceOffence * info->nEnhanceLevel;
    info->fMoveBonus =
        static_cast<float>(row->nEnhanceMove) * static_cast<float>(info->nEnhanceLevel) / 1000.0f;
}

}  // namespace NHelper
