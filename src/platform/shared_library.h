#pragma once
// A shared library opened by its soname while the program runs, for the
// libraries that only some steps need (the pictures' libraries): the program
// starts without loading them. A library is opened with its functions bound
// at once and is never closed, so what is looked up in it stays valid for the
// whole run.
#include <type_traits>

namespace ohm {

class SharedLibrary {
public:
    // Opens the library; error 68 (a device error) when it cannot be.
    explicit SharedLibrary(const char* soname);

    // Points `function` at the library's function `name` (or at one of the
    // libraries it needs); error 68 when there is none of that name. Type the
    // pointer after the function's declaration, decltype(&::name), so that
    // every call through it is checked.
    template <class Function>
    void bind(Function& function, const char* name) const {
        static_assert(std::is_function_v<std::remove_pointer_t<Function>>);
        function = reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* handle_;
};

}  // namespace ohm
