/*
 * Checks how the window language is chosen from a locale name, from environment variables and from
 * a stored language code. The environment test swaps in a look-up function that reads a map shared
 * at file level, so the real environment of the test run has no influence. Each case must
 * therefore fill that map before it asks for the language.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/languages.h"

using namespace ziwei;

// A script tag outranks the region, so zh-Hant-CN is Traditional and zh_Hans_HK Simplified. Letter
// case, codeset and modifier do not matter, and the language part must match whole: zhx is not
// Chinese. Empty, C and POSIX names give Traditional.
TEST(Languages, LocaleNamesChooseTheWindowLanguage)
{
    const struct {
        const char* Locale;
        TLanguage Expected;
    } cases[] = {
        {"zh_CN.UTF-8", TLanguage::Simplified},
        {"zh_SG", TLanguage::Simplified},
        {"zh_MY.UTF-8", TLanguage::Simplified},
        {"zh-Hans", TLanguage::Simplified},
        {"zh_Hans_HK", TLanguage::Simplified},
        {"zh_cn.gb18030@stroke", TLanguage::Simplified},
        {"zh_TW.UTF-8", TLanguage::Traditional},
        {"zh_HK", TLanguage::Traditional},
        {"zh_MO", TLanguage::Traditional},
        {"zh", TLanguage::Traditional},
        {"zh-Hant-CN", TLanguage::Traditional},
        {"C", TLanguage::Traditional},
        {"C.UTF-8", TLanguage::Traditional},
        {"POSIX", TLanguage::Traditional},
        {"", TLanguage::Traditional},
        {"en_US.UTF-8", TLanguage::English},
        {"en", TLanguage::English},
        {"de_DE", TLanguage::English},
        {"ja_JP.UTF-8", TLanguage::English},
        {"zhx", TLanguage::English},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.Locale), c.Expected) << c.Locale;
}

namespace {
std::map<std::string, std::string> environment;
// Returns null for an unset variable but an empty string for one set to nothing, as getenv does.
// The pointer belongs to the map and dies when the next case replaces it.
const char* FakeGetenv(const char* name)
{
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}
}  // namespace

// A filled LANGUAGE wins, even over LC_ALL, and its first entry decides: en:zh_TW gives English.
// An empty one is passed over. LC_ALL and LC_MESSAGES each outrank LANG.
TEST(Languages, EnvironmentIsReadAsGettextReadsIt)
{
    const struct {
        std::map<std::string, std::string> Env;
        TLanguage Expected;
    } cases[] = {
        {{}, TLanguage::Traditional},
        {{{"LANG", "zh_CN.UTF-8"}}, TLanguage::Simplified},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, TLanguage::English},
        {{{"LANG", "en_US"}, {"LC_ALL", "zh_TW"}}, TLanguage::Traditional},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "en:zh_TW"}}, TLanguage::English},
        {{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US"}}, TLanguage::Simplified},
        {{{"LANGUAGE", ""}, {"LANG", "en_US"}}, TLanguage::English},
        {{{"LANGUAGE", ":zh_CN"}, {"LANG", "zh_TW"}}, TLanguage::Traditional},
    };
    for (const auto& c : cases) {
        environment = c.Env;
        EXPECT_EQ(LanguageFromEnvironment(&FakeGetenv), c.Expected) << testing::PrintToString(c.Env);
    }
}

TEST(Languages, CodesRoundTripAndOthersAreRefused)
{
    for (TLanguage l : {TLanguage::Traditional, TLanguage::Simplified, TLanguage::English}) {
        TLanguage back = TLanguage::Traditional;
        ASSERT_TRUE(LanguageOfCode(LanguageCode(l), back));
        EXPECT_EQ(back, l);
    }
    // A refused code must leave the caller's value alone. Matching is exact, so a wrong case or a
    // trailing space is refused.
    TLanguage unchanged = TLanguage::English;
    for (const char* bad : {"", "zh", "EN", "zh_TW ", "fr"}) EXPECT_FALSE(LanguageOfCode(bad, unchanged)) << bad;
    EXPECT_EQ(unchanged, TLanguage::English);
}
