// The one error the chart core reports to a program that uses it: a date, a
// moment or a choice that cannot stand, with a one-line message in the words
// ziwei-cli uses. Declared with the library's public types.
#pragma once

#include "ziwei/error.h"
