// The HTML text conversion of chart texts: any bytes convert, and text
// without markup of its own reads back unchanged once the line breaks and
// blanks are turned back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chart_files.h"

using namespace ziwei;

namespace {

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Every CR of `text` stands before a LF, and there is no & or < to confuse
// with the markup the conversion adds.
bool Reversible(std::string_view text)
{
    if (text.find_first_of("&<") != std::string_view::npos) return false;
    for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
        if (at + 1 >= text.size() || text[at + 1] != '\n') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string html = TextToHtml(text);
    if (html.size() < text.size()) __builtin_trap();
    if (Reversible(text) && ReplaceAll(ReplaceAll(html, "&nbsp;&nbsp;", " "), "\r\n  <br>", "\r\n") != text)
        __builtin_trap();
    return 0;
}
