#pragma once

#include <string>
#include <vector>

namespace datagen {

// A string-table text that the game fills as a format, and the values its callers pass, in order: 'd' a
// whole number, 'f' a real number, 's' a text. `korean`, when set, is what the callers pass in Korean.
// Every other text of the table is shown as it stands and carries no conversion.
struct StringFormat {
    int id;
    const char* args;
    const char* korean = nullptr;
};
const std::vector<StringFormat>& StringFormats();

// The kinds of a text's conversions in order ('d', 'f', 's'; '?' for one the game's formatter refuses),
// as the game's checked formatter reads them; "%%" is no conversion.
std::string ConversionKinds(const std::string& text);

}  // namespace datagen
