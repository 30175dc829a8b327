// Big5 (code page 950) at the file boundary: text is UTF-8 inside the program.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ziwei {

// Raised when text holds a character that Big5 cannot represent, or is not
// valid UTF-8. Nothing is ever dropped or replaced silently.
class Big5Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text as Big5 bytes, through the C library's iconv ("CP950").
std::string ToBig5(std::string_view utf8);

// Length in Big5 bytes of UTF-8 text that Big5 can hold.
std::size_t Big5Length(std::string_view utf8);

}  // namespace ziwei
