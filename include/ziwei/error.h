// The one error the ziwei library reports: a date, a moment or a choice that
// cannot stand, with a one-line message in the words ziwei-cli uses.
#pragma once

#include <stdexcept>

namespace ziwei {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ziwei
