// Libraries opened by their sonames while the program runs.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/fault.h"

namespace ohm {
namespace {

using Hypot = double (*)(double, double);

TEST(SharedLibrary, BindsAFunctionThatIsCalledThroughItsPointer) {
    const SharedLibrary lib("libm.so.6", "libc6");
    Hypot hypotenuse = nullptr;
    lib.bind(hypotenuse, "hypot");
    // Stops the test here on a null pointer, since the calls below would go through it.
    ASSERT_NE(hypotenuse, nullptr);
    // 9 + 16 = 25 and 25 + 144 = 169 have whole roots, so the doubles are compared exactly,
    // without a tolerance.
    EXPECT_EQ(hypotenuse(3, 4), 5);
    EXPECT_EQ(hypotenuse(5, 12), 13);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsADeviceErrorNamingItsPackageAndBindsNothing) {
    try {
        const SharedLibrary lib("libohmwise-no-such-library.so.0", "libohmwise0");
        // Reached only when the constructor does not throw; without it the test would pass with no
        // error raised.
        ADD_FAILURE() << "a library that does not exist was opened";
    } catch (const LibraryMissing& f) {
        EXPECT_EQ(f.number, ERR_DEVICE_UNAVAILABLE);
        EXPECT_EQ(f.text(), "libohmwise-no-such-library.so.0 cannot be loaded (package libohmwise0)");
    }
    const SharedLibrary lib("libm.so.6", "libc6");
    // Starts at a real function rather than null, so that a failed bind that cleared or replaced
    // the pointer shows in the last check.
    Hypot untouched = &::hypot;
    try {
        lib.bind(untouched, "ohmwise_no_such_function");
        ADD_FAILURE() << "a function that does not exist was bound";
    } catch (const LibraryMissing& f) {
        EXPECT_EQ(f.number, ERR_DEVICE_UNAVAILABLE);
        EXPECT_EQ(std::string(f.package), "libc6");
    }
    EXPECT_EQ(untouched, static_cast<Hypot>(&::hypot));
}

}  // namespace
}  // namespace ohm
