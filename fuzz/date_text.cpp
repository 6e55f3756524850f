// Dates and times as the server writes them ("Y-M-D h:m:s"): read and packed without a fault (the fields
// are packed as they stand, in range or not), and days counted between any two packed dates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/CMyTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const int day = CMyTime::GetConvertTimeStringDay(text.c_str());
    const int time = CMyTime::GetConvertTimeStringTime(text.c_str());
    (void)CMyTime::DiffDay(unsigned(day), unsigned(time));
    (void)CMyTime::DiffDay(unsigned(time), unsigned(day));
    return 0;
}
