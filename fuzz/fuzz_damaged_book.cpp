// Opening a damaged people book: the input is a whole book file (the seeds
// are small sound books, which the fuzzer damages). Reading it either works
// or fails with one StoreError, and a book refused that way is left exactly
// as it was, byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "store/people_book.h"

using namespace ziwei::store;
namespace fs = std::filesystem;

namespace {

// A private folder for the book, removed when the fuzzer ends.
struct Scratch {
    fs::path Dir;
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "ziwei-fuzz-book-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Dir = pattern;
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Scratch scratch;
    const fs::path file = scratch.Dir / "people.sqlite";
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
    const std::string given(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(given.data(), static_cast<std::streamsize>(given.size()));
    }
    try {
        PeopleBook book(file, IfMissing::Refuse);
        (void)book.Count();
        (void)book.List();
        (void)book.All();
        (void)book.Find(1);
        (void)book.Find(1000000);
    } catch (const StoreError&) {
        if (Bytes(file) != given) __builtin_trap();
    }
    return 0;
}
