// Why the people book or a file could not be used, in the window's language:
// the book and the file writer name the fault, with the file and the
// system's own words; these texts say it to the user.
#pragma once

#include <string>

#include "core/safe_write.h"
#include "store/people_book.h"

namespace ziwei {

// Why the people book cannot be opened, read or written.
std::string BookProblemText(const store::StoreError& e);

// Why a person was not stored.
std::string PersonRefusalText(const store::PersonRefused& e);

// Why a chart or picture file was not written (the earlier file is intact).
std::string WriteFailureText(const WriteError& e);

// Asks whether `fileName` (a name without its folder), which exists, may be
// replaced: in the words of Qt's own file dialog, so in its translation.
std::string ReplaceQuestion(const std::string& fileName);

}  // namespace ziwei
