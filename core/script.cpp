#include "core/script.h"

#include <opencc/opencc.h>

#include <exception>
#include <unordered_map>

#include "core/error.h"
#include "core/run_time_library.h"
#include "core/star_names.h"

namespace ziwei {

namespace {

// Terms of art where t2s gives what practitioners do not write. Each
// replaces every occurrence in a converted text.
constexpr std::array<TScriptTerm, 0> Terms{};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// OpenCC's calls. The library is opened on the first Simplified text, not
// linked: it brings in its dictionaries' trie library as well, whose loading
// every run of every program of ours would otherwise pay, and most runs
// convert nothing.
struct OpenccCalls {
    decltype(&opencc_open) Open = nullptr;
    decltype(&opencc_convert_utf8) Convert = nullptr;
    decltype(&opencc_convert_utf8_free) Free = nullptr;
    decltype(&opencc_error) LastError = nullptr;
};

constexpr const char* OpenccLibrary = "libopencc.so.1.1";

// Why Simplified characters cannot be had, for every message that says so.
Error OpenccMissing(const std::string& why)
{
    return Error("Simplified characters need OpenCC's t2s configuration, which could not be loaded: " + why);
}

// The calls of the installed OpenCC. The library stays open for the life of
// the process.
OpenccCalls OpenOpencc()
{
    TRunTimeLibrary lib(OpenccLibrary);
    if (!lib.Opened()) throw OpenccMissing(lib.Problem());
    OpenccCalls calls;
    if (!lib.Bind(calls.Open, "opencc_open") || !lib.Bind(calls.Convert, "opencc_convert_utf8") ||
        !lib.Bind(calls.Free, "opencc_convert_utf8_free") || !lib.Bind(calls.LastError, "opencc_error"))
        throw OpenccMissing(std::string(OpenccLibrary) + " lacks the calls of OpenCC's C interface");
    return calls;
}

// OpenCC's t2s converter, loaded on first use; its conversions only read it,
// so every thread shares the one converter.
class T2sConverter {
public:
    T2sConverter() : calls_(OpenOpencc()), converter_(OpenT2s(calls_)) {}
    T2sConverter(const T2sConverter&) = delete;
    T2sConverter& operator=(const T2sConverter&) = delete;
    // The converter lives as long as the process: closing it at exit would
    // only race the threads still converting.

    std::string Convert(std::string_view text) const
    {
        const auto refused = [](const char* why) {
            return Error(std::string("cannot convert a text to Simplified characters: ") + why);
        };
        char* converted = nullptr;
        try {
            converted = calls_.Convert(converter_, text.data(), text.size());
        } catch (const std::exception& e) {
            throw refused(e.what());
        }
        if (converted == nullptr) throw refused(calls_.LastError());
        std::string result(converted);
        calls_.Free(converted);
        return result;
    }

private:
    static opencc_t OpenT2s(const OpenccCalls& calls)
    {
        opencc_t converter = nullptr;
        try {
            converter = calls.Open("t2s.json");
        } catch (const std::exception& e) {
            throw OpenccMissing(e.what());
        }
        if (converter == reinterpret_cast<opencc_t>(-1)) throw OpenccMissing(calls.LastError());
        return converter;
    }

    OpenccCalls calls_;
    opencc_t converter_;
};

const T2sConverter& T2s()
{
    static const T2sConverter converter;
    return converter;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<TScript> ParseScriptName(std::string_view name)
{
    for (const TScriptName& n : ScriptNames)
        if (n.Name == name) return n.Script;
    return std::nullopt;
}

std::string_view ScriptName(TScript script)
{
    for (const TScriptName& n : ScriptNames)
        if (n.Script == script) return n.Name;
    return {};
}

std::span<const TScriptTerm> SimplifiedTerms() { return Terms; }

std::string StandardSpelling(std::string_view text)
{
    std::string standard;
    if (CommonSpelling(text, standard)) return standard;
    return std::string(text);
}

std::string InScript(std::string_view text, TScript script)
{
    if (script == TScript::Traditional || IsAscii(text)) return std::string(text);
    std::string standard;
    if (!CommonSpelling(text, standard)) standard.assign(text);
    // OpenCC's words hold no ASCII, so a text converts as its runs of
    // non-ASCII characters do, one by one, the blanks, digits and marks
    // between them unchanged. The chart's texts are made of a few hundred
    // such runs (names, dates, summary phrases), so each thread keeps the
    // runs it has converted: a batch of Simplified charts converts each name
    // once rather than chart after chart.
    thread_local std::unordered_map<std::string, std::string> known;
    constexpr std::size_t MaxKnownRuns = 8192;
    std::string converted;
    converted.reserve(standard.size());
    std::string run;
    for (std::size_t i = 0; i < standard.size();) {
        if (static_cast<unsigned char>(standard[i]) < 0x80) {
            converted += standard[i++];
            continue;
        }
        std::size_t end = i;
        while (end < standard.size() && static_cast<unsigned char>(standard[end]) >= 0x80) ++end;
        run.assign(standard, i, end - i);
        auto at = known.find(run);
        if (at == known.end()) {
            std::string result = T2s().Convert(run);
            if (known.size() >= MaxKnownRuns) known.clear();
            at = known.emplace(run, std::move(result)).first;
        }
        converted += at->second;
        i = end;
    }
    for (const TScriptTerm& term : Terms) ReplaceAll(converted, term.Converted, term.Written);
    return converted;
}

void ConvertChartTexts(TChartTexts& texts, TScript script)
{
    if (script == TScript::Traditional) return;
    for (std::size_t k = 1; k < texts.PalaceText.size(); ++k)
        texts.PalaceText[k] = InScript(texts.PalaceText[k], script);
    texts.Info1Text = InScript(texts.Info1Text, script);
    texts.Info2Text = InScript(texts.Info2Text, script);
}

}  // namespace ziwei
