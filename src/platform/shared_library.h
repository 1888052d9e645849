#pragma once
// A shared library opened by its soname while the program runs, for the
// libraries that only some steps need (the pictures' libraries): the program
// starts without loading them. A library is opened with its functions bound
// at once and is never closed, so what is looked up in it stays valid for the
// whole run.
#include <string>
#include <type_traits>

#include "platform/fault.h"

namespace ohm {

// What a library that cannot be opened, or lacks a function, raises: error 68
// (a device error), naming the library and the Debian package that holds it.
struct LibraryMissing : Fault {
    const char* soname;
    const char* package;
    // "libpng16.so.16 cannot be loaded (package libpng16-16)"
    std::string text() const { return std::string(soname) + " cannot be loaded (package " + package + ")"; }
};

class SharedLibrary {
public:
    // Opens the library, which the package `package` holds; LibraryMissing
    // when it cannot be.
    SharedLibrary(const char* soname, const char* package);

    // Points `function` at the library's function `name` (or at one of the
    // libraries it needs); LibraryMissing when there is none of that name.
    // Type the pointer after the function's declaration, decltype(&::name),
    // so that every call through it is checked.
    template <class Function>
    void bind(Function& function, const char* name) const {
        static_assert(std::is_function_v<std::remove_pointer_t<Function>>);
        function = reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    const char* soname_;
    const char* package_;
    void* handle_;
};

}  // namespace ohm
