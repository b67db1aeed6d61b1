#include "rackpilot/link/impulsepeak.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ImpulsePeak;

TEST(ImpulsePeakTest, FindPeakIndex) {
    struct Case {
        std::vector<double> a;
        int index;
    };
    const Case kCases[] = {{{0.5, -2.0, 0.8}, 1},  // half of 2.0 beats 0.8: the smaller index
                           {{1.0, -1.5, 0.2}, 0},
                           {{0.1, 0.3, -0.6}, 1},    // -(min/2) equal to max: the max
                           {{-0.1, -3.0, -0.2}, 0},  // max stays 0 at index 0
                           {{}, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(FindPeakIndex(c.a), c.index);
    }
}
