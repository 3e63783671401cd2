// The figures brino-pak bench prints: medians of paired round times and the
// median of each round's ratio, which one disturbed round cannot move far.
#include "tools/brino-pak/PairedRounds.h"

#include <gtest/gtest.h>

TEST(PairedRounds, RatioIsTheMedianOfEachRoundsRatio) {
    CPairedRounds r;
    EXPECT_EQ(r.MedianRatio(), 0.0);
    // A takes 1 s and B 2 s, except in one round where the machine stalled A.
    r.Add(1.0, 2.0);
    r.Add(10.0, 2.0);
    r.Add(1.0, 2.0);
    EXPECT_EQ(r.GetCount(), 3u);
    EXPECT_DOUBLE_EQ(r.MedianRatio(), 2.0); // the sums would give 6 / 12 = 0.5
    EXPECT_DOUBLE_EQ(r.MedianA(), 1.0);
    EXPECT_DOUBLE_EQ(r.MedianB(), 2.0);
    // An even number of rounds: the mean of the two middle values.
    r.Add(2.0, 2.0);
    EXPECT_DOUBLE_EQ(r.MedianRatio(), 1.5);
    EXPECT_DOUBLE_EQ(r.MedianA(), 1.5);
}
