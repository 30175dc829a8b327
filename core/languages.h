// The languages the window speaks, and which one a system locale asks for.
// The Traditional Chinese texts are the program's own; the Simplified Chinese
// and English texts are translations of them. Chart content (star, palace and
// cycle names, the chart's texts) follows the window only into Simplified
// Chinese: in an English window it stays in Traditional Chinese, as the terms
// of art a practitioner reads.
#pragma once

#include <string>
#include <string_view>

namespace ziwei {

enum class TLanguage { Traditional, Simplified, English };

// The language's code as settings store it and translation files are named:
// "zh_TW", "zh_CN", "en".
std::string_view LanguageCode(TLanguage language);
// The language of a code LanguageCode gives; false for any other text.
bool LanguageOfCode(std::string_view code, TLanguage& language);

// The language a locale name asks for: "zh_CN", "zh_SG", "zh_MY" and the
// Hans script ask for Simplified Chinese; "zh_TW", "zh_HK", "zh_MO", bare
// "zh", the Hant script, "C", "POSIX" and an empty name for Traditional
// Chinese, the program's own; every other language for English. Encodings
// and modifiers ("zh_CN.UTF-8@stroke") and either separator ("zh-CN") are
// accepted.
TLanguage LanguageForLocale(std::string_view locale);

// The language the environment asks for, read as gettext reads it: the first
// entry of LANGUAGE's list, else LC_ALL, LC_MESSAGES and LANG in that order.
// `getenv` is the environment's lookup, a seam for tests.
TLanguage LanguageFromEnvironment(const char* (*getenv)(const char*));

}  // namespace ziwei
