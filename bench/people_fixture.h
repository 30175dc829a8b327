// A people book of 100,000 persons in a temporary folder, shared by the people
// benchmarks: names of Chinese clients and of clients written in Latin
// letters, many of them repeated, each with a birth and a short note.
#pragma once

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/people_book.h"

namespace ziwei::bench {

inline constexpr int BookSize = 100000;

// Owns both the folder and the open book in it. Every field of a person follows from the index
// alone, so each run searches the same data.
class TBenchBook {
public:
    TBenchBook()
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and
        // dir_ is taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "ziwei-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        Book = std::make_unique<store::PeopleBook>(dir_ / "people.sqlite");
        static constexpr std::array<const char*, 12> Family{"王", "李", "張", "劉", "陳", "楊",
                                                            "黃", "趙", "吳", "周", "徐", "孫"};
        static constexpr std::array<const char*, 10> Given{"小明", "美玲", "志強", "淑芬", "建國",
                                                           "雅婷", "家豪", "怡君", "俊傑", "欣怡"};
        static constexpr std::array<const char*, 8> Latin{"Wang", "Chen", "Lin", "Huang", "Zhang", "Li", "Wu", "Tsai"};
        std::vector<store::TPerson> persons(BookSize);
        for (int i = 0; i < BookSize; ++i) {
            store::TPerson& p = persons[static_cast<std::size_t>(i)];
            // One person in four gets a Latin name, made unique by the index: 11 gives "Huang
            // Xiao美玲 11". The others repeat every 120 indices, since the given name moves on only
            // after a full round of twelve family names: 12 and 132 are both 王美玲.
            if (i % 4 == 3)
                p.Name = std::string(Latin[static_cast<std::size_t>(i % 8)]) + " Xiao" +
                         std::string(Given[static_cast<std::size_t>(i % 10)]) + " " + std::to_string(i);
            else
                p.Name = std::string(Family[static_cast<std::size_t>(i % 12)]) +
                         Given[static_cast<std::size_t>((i / 12) % 10)];
            p.IsFemale = i % 2 == 1;
            // Days stop at 28, so that each exists in whatever month it falls; index 11 gives
            // 1951, month 12, day 12.
            p.Birth =
                store::TBirthEntry{i % 3 == 0, 1940 + i % 80, 1 + i % 12, 1 + i % 28, false, 1 + i % 13, std::nullopt};
            p.Notes = "client since " + std::to_string(2000 + i % 25);
        }
        Book->Import(persons);
    }
    ~TBenchBook()
    {
        // The book is closed before its folder goes. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        Book.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TBenchBook(const TBenchBook&) = delete;
    TBenchBook& operator=(const TBenchBook&) = delete;

    std::unique_ptr<store::PeopleBook> Book;

private:
    std::filesystem::path dir_;
};

}  // namespace ziwei::bench
