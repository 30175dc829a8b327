/*
 * Maps languages to their stored codes and picks a language from a locale name or from the
 * environment. The environment lookup only chooses which variable counts, then leaves the reading
 * of its value to LanguageForLocale. Traditional Chinese is the result wherever nothing decides
 * otherwise.
 */
#include "core/languages.h"

#include <array>
#include <cctype>

namespace ziwei {

namespace {

struct TLanguageCode {
    TLanguage Language;
    std::string_view Code;
};

// The first entry doubles as the fallback of LanguageCode, so the order matters.
constexpr std::array<TLanguageCode, 3> LanguageCodes{{
    {TLanguage::Traditional, "zh_TW"},
    {TLanguage::Simplified, "zh_CN"},
    {TLanguage::English, "en"},
}};

// Regions whose Chinese is written in Simplified characters.
constexpr std::array<std::string_view, 3> SimplifiedRegions{"CN", "SG", "MY"};

std::string Upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view LanguageCode(TLanguage language)
{
    for (const TLanguageCode& entry : LanguageCodes)
        if (entry.Language == language) return entry.Code;
    return LanguageCodes.front().Code;
}

bool LanguageOfCode(std::string_view code, TLanguage& language)
{
    // Codes must match exactly, letter case included; on failure `language` keeps its old value.
    for (const TLanguageCode& entry : LanguageCodes)
        if (entry.Code == code) {
            language = entry.Language;
            return true;
        }
    return false;
}

TLanguage LanguageForLocale(std::string_view locale)
{
    // Drops the encoding and modifier: "zh_CN.UTF-8@stroke" -> "zh_CN".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the encoding is cut off, so "C.UTF-8" counts as "C".
    if (locale.empty() || locale == "C" || locale == "POSIX") return TLanguage::Traditional;
    const std::size_t cut = locale.find_first_of("_-");
    const std::string language = Upper(locale.substr(0, cut));
    if (language != "ZH") return TLanguage::English;
    if (cut == std::string_view::npos) return TLanguage::Traditional;
    // The rest names a region ("CN") or a script and perhaps a region ("Hans_CN").
    std::string_view rest = locale.substr(cut + 1);
    // The first part that decides wins, so "zh_Hant_CN" is Traditional despite its region. "zh_TW"
    // matches nothing and falls through to Traditional below.
    while (!rest.empty()) {
        const std::size_t next = rest.find_first_of("_-");
        const std::string part = Upper(rest.substr(0, next));
        if (part == "HANS") return TLanguage::Simplified;
        if (part == "HANT") return TLanguage::Traditional;
        for (std::string_view region : SimplifiedRegions)
            if (part == region) return TLanguage::Simplified;
        // Without this exit, npos + 1 would wrap to 0 and the loop would examine the same part
        // forever.
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    return TLanguage::Traditional;
}

TLanguage LanguageFromEnvironment(const char* (*getenv)(const char*))
{
    // An unset variable reads as empty, so unset and empty are treated alike below.
    const auto value = [getenv](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v == nullptr ? std::string_view() : std::string_view(v);
    };
    const std::string_view list = value("LANGUAGE");
    // "zh_CN:en" gives "zh_CN"; without a colon the whole value is taken. A list that starts with
    // a colon has an empty first entry and passes the choice to the variables below.
    const std::string_view first = list.substr(0, list.find(':'));
    if (!first.empty()) return LanguageForLocale(first);
    // The first non-empty variable settles the answer, even when its locale is one the program has
    // no translation for.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!value(name).empty()) return LanguageForLocale(value(name));
    return TLanguage::Traditional;
}

}  // namespace ziwei
