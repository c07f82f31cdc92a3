/*
 * Checks that MIRELO_VERIFY lets a true condition pass and dies on a false one.
 */
#include "platform/kernel/Verify.h"

#include <gtest/gtest.h>

TEST(VerifyDeathTest, ABreachStopsTheProgramNamingThePlaceAndTheCondition) {
    const int width = 4;
    MIRELO_VERIFY(width == 4);
    // The death happens in a child process, and the pattern accepts any line number.
    EXPECT_DEATH(MIRELO_VERIFY(width > 4),
                 "mirelo: internal error at .*VerifyTest\\.cpp:[0-9]+: width > 4 does not hold");
}
