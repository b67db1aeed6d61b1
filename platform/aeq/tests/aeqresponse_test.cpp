/*
 * Checks one value of NextPowerOfTwo: 5 rounds up to 8.
 */
#include "platform/aeq/aeqresponse.h"

#include <gtest/gtest.h>

TEST(AeqResponse, Placeholder) { EXPECT_EQ(Platform::Aeq::NextPowerOfTwo(5), 8u); }
