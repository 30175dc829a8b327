// Scratch folders, file bytes and sample persons for the people book tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/people_book.h"
#include "tests/scratch_files.h"

namespace ziwei::testing {

// The permission bits of a file or folder.
inline unsigned Mode(const std::filesystem::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// A person born on a Gregorian date in a given period.
inline store::TPersonEntry SamplePerson(std::string name, int year = 1984, int month = 2, int day = 2, int item = 1)
{
    store::TPersonEntry p;
    p.Name = std::move(name);
    p.Birth.Year = year;
    p.Birth.Month = month;
    p.Birth.Day = day;
    p.Birth.HourItem = item;
    return p;
}

}  // namespace ziwei::testing
