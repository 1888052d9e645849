/*
 * Wraps dlopen and dlsym, turning a null from either into LibraryMissing.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace ohm {

// Both names are kept as pointers, so their strings must outlive this object and any
// LibraryMissing.
SharedLibrary::SharedLibrary(const char* soname, const char* package)
    : soname_(soname), package_(package), handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw LibraryMissing{{ERR_DEVICE_UNAVAILABLE}, soname_, package_};
}

void* SharedLibrary::symbol(const char* name) const {
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) throw LibraryMissing{{ERR_DEVICE_UNAVAILABLE}, soname_, package_};
    return address;
}

}  // namespace ohm
