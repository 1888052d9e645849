/*
 * Wraps dlopen and dlsym so that a library or function that cannot be found raises the same Fault
 * instead of yielding a null pointer.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/fault.h"

namespace ohm {

SharedLibrary::SharedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw Fault{ERR_DEVICE_UNAVAILABLE};
}

void* SharedLibrary::symbol(const char* name) const {
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) throw Fault{ERR_DEVICE_UNAVAILABLE};
    return address;
}

}  // namespace ohm
