/*
 * Checks how the desktop host derives a country from a locale name and a device id from a machine
 * id, and that the reported country selects the game's text language. The last test changes LC_ALL
 * and the shared game settings, and puts both back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DesktopNative.h"
#include "engine/base/MainQueue.h"
#include "model/NGameConfig.h"

namespace {

TEST(DesktopNative, CountryOfLocale) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // A country needs exactly two letters after the underscore and comes back in capitals: zh_hk
    // gives HK, while the three letters of xx_ABC and the digit in sr_R1 give "".
    for (Case c : {Case{"ja_JP.UTF-8", "JP"}, Case{"zh_TW", "TW"}, Case{"zh_hk.utf8@stroke", "HK"},
                   Case{"en_US", "US"}, Case{"C", ""}, Case{"POSIX", ""}, Case{"C.UTF-8", ""}, Case{"de", ""},
                   Case{"xx_ABC.UTF-8", ""}, Case{"sr_R1", ""}, Case{"", ""}, Case{nullptr, ""}})
        EXPECT_EQ(DesktopNative::CountryOfLocale(c.locale), c.country) << (c.locale ? c.locale : "null");
}

TEST(DesktopNative, DeviceIdIsAStableHashOfTheMachineId) {
    const std::string machine = "0123456789abcdef0123456789abcdef";
    const std::string id = DesktopNative::DeviceIdOfMachine(machine + "\n");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DesktopNative::DeviceIdOfMachine(machine), id);
    // The id must not be a piece of the raw machine id, and one changed digit must change it.
    EXPECT_EQ(machine.find(id), std::string::npos);
    EXPECT_NE(DesktopNative::DeviceIdOfMachine("0123456789abcdef0123456789abcdee"), id);
    EXPECT_EQ(DesktopNative::DeviceIdOfMachine(""), "");
    EXPECT_EQ(DesktopNative::DeviceIdOfMachine("\n"), "");
}

// The locale's country reaches the game as the host's country report and picks the text language.
TEST(DesktopNative, ReportsTheCountryOfTheLocale) {
    NGameConfig::ResetInstance();
    const char* saved = std::getenv("LC_ALL");
    // Copied because a later setenv may invalidate the pointer from getenv.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    DesktopNative host;
    host.ReportDevice();
    // The report waits in the main queue; the language changes only when the queue is drained.
    engine::MainQueue::getInstance().drain();
    EXPECT_EQ(g_pNGameConfig->GetLanguage(), eLANGUAGE_TYPE_JP);

    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    host.ReportDevice();
    engine::MainQueue::getInstance().drain();
    EXPECT_EQ(g_pNGameConfig->GetLanguage(), eLANGUAGE_TYPE_CHNTRD);

    // A locale without a country reports none: the language stays.
    setenv("LC_ALL", "C", 1);
    host.ReportDevice();
    engine::MainQueue::getInstance().drain();
    EXPECT_EQ(g_pNGameConfig->GetLanguage(), eLANGUAGE_TYPE_CHNTRD);

    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
    NGameConfig::ResetInstance();
}

}  // namespace
