#include "tools/datagen/StringFormats.h"

#include <cstring>

namespace datagen {

std::string ConversionKinds(const std::string& text) {
    std::string kinds;
    const char* p = text.c_str();
    while ((p = std::strchr(p, '%')) != nullptr) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9';) ++p;
        if (*p == 'h' || *p == 'l') p += p[1] == p[0] ? 2 : 1;
        const char conv = *p;
        if (conv) ++p;
        if (conv && std::strchr("diouxXc", conv))
            kinds += 'd';
        else if (conv && std::strchr("fFeEgG", conv))
            kinds += 'f';
        else if (conv == 's')
            kinds += 's';
        else
            kinds += '?';
        if (!conv) break;
    }
    return kinds;
}

// Kept in step with the callers: a text added here or a caller that passes other values changes both.
const std::vector<StringFormat>& StringFormats() {
    static const std::vector<StringFormat> formats = {
        {64, "d"},           // hours of a duration
        {157, "s"},          // the copied user code
        {159, "d"},          // friend points per help
        {186, "d"},          // minutes of a duration
        {1056, "d"},         // the log-in calendar's day
        {1099, "sd"},        // active skill and its turns
        {1106, "ds"},        // level and name
        {1113, "sd", "dd"},  // reward mail: reward and world; in Korean world and stage
        {1142, "s"},         // friend request question
        {1143, "s"},         // friend request sent
        {1144, "s"},         // enhancement price
        {1145, "s"},         // sell price
        {1150, "s"},         // the draws' grouped prices
        {1151, "s"},        {1152, "s"},  {1153, "s"},  {1171, "d"},  // days of a duration
        {1184, "dd"},                                                 // mission progress: count and goal
        {1185, "dd"},       {1186, "dd"}, {1187, "dd"}, {1188, "dd"}, {1189, "dd"},
        {1190, "dd"},       {1191, "dd"}, {1192, "dd"}, {1220, "d"},  // shop bonus
        {1224, "ss"},                                                 // shop item and its price
        {1288, "d"},                                                  // gems gained
        {1289, "dd"},                                                 // box slots gained and the new size
        {1290, "dd"},                                                 // stamina gained and the new amount
        {1500, "sd", "dd"},                                           // special-stage reward mail, as 1113
        {1531, "s"},                                                  // guild names
        {1532, "s"},        {1537, "s"},                              // member nicknames
        {1538, "s"},        {1540, "s"},  {1547, "d"},                // chat channel
        {1550, "ss"},                                                 // chat line: nickname and words
        {1551, "sds"},                                  // announcement: nickname, stars, monster
        {1552, "sds"},      {1554, "ss"}, {1605, "d"},  // raid tries left
        {1645, "ss"},                                   // stamina refill and its price
        {1660, "d"},                                    // guild battle points gained
        {1675, "d"},                                    // VIP days left
        {1687, "ss"},                                   // block reason and end
        {1705, "d"},                                    // monsters selected for sale
        {1706, "ds"},                                   // monsters sold and the grouped total
        {1730, "sd"},                                   // video reward: goods and amount
        {1731, "sd"},       {1735, "d"},                // friends to invite
        {1740, "s"},                                    // gift mail: the goods
        {9040, "sd"},                                   // friend-point mail: sender and points
    };
    return formats;
}

}  // namespace datagen
