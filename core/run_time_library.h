// A shared library opened while the program runs rather than linked: the
// calls of a library that only some runs need, so that the others do not pay
// for loading it at every start.
#pragma once

#include <dlfcn.h>

#include <string>

namespace ziwei {

// The library of one soname, opened for the life of the process (it is never
// closed: its calls may be in use on other threads until the end).
class TRunTimeLibrary {
public:
    explicit TRunTimeLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle_ == nullptr) {
            const char* why = ::dlerror();
            problem_ = why != nullptr ? why : std::string(soname) + " cannot be opened";
        }
    }

    // Binds `call` to the library's function `name`. Returns false, leaving
    // `call` null, when the library is not open or lacks the function.
    template <class Call>
    bool Bind(Call& call, const char* name)
    {
        call = handle_ != nullptr ? reinterpret_cast<Call>(::dlsym(handle_, name)) : nullptr;
        return call != nullptr;
    }

    bool Opened() const { return handle_ != nullptr; }
    // Why the library could not be opened, as the dynamic loader says.
    const std::string& Problem() const { return problem_; }

private:
    void* handle_;
    std::string problem_;
};

}  // namespace ziwei
