// The system's end requests, once caught, leave the process running and are only noted.
#include "platform/engine/EndSignals.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(EndSignals, EachEndRequestIsNotedAndTheProcessGoesOn)
{
    ASSERT_TRUE(ZUN::EndSignals::Install());
    ASSERT_TRUE(ZUN::EndSignals::Install()) << "a second install changes nothing";
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        ZUN::EndSignals::Reset();
        EXPECT_FALSE(ZUN::EndSignals::Received());
        EXPECT_EQ(0, ZUN::EndSignals::LastSignal());
        // Delivered to this thread before raise returns: reaching the next line is the proof
        // that it did not end the process.
        ASSERT_EQ(0, std::raise(number));
        EXPECT_TRUE(ZUN::EndSignals::Received());
        EXPECT_EQ(number, ZUN::EndSignals::LastSignal());
    }
    ZUN::EndSignals::Reset();
}
