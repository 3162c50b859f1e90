// The session object of a hosted match: its reporting steps, the kit's datagrams on the game
// socket, and session errors of the online service turned into the match's failure.
#include "libs/network/match/GS_Session.h"

#include <gtest/gtest.h>

#include "libs/network/match/NetSessionFormats.h"

namespace session_reporting_test {

using NET::CGS_Session;

TEST(SessionReporting, CloseReturnsToIdleOnTheFifthStep)
{
    CGS_Session s;
    NET::CGS_NetSessionCreateFormat format;
    format.m_iMaxPlayers = 4;
    s.Create(format);
    // Create merely asks for the start. The UpdateReporting call below carries it out, after which
    // the session is reporting but no longer busy.
    EXPECT_EQ(s.GetReportingStep(), CGS_Session::kStartRequested);
    EXPECT_NE(s.GetSessionId(), 0u);
    EXPECT_EQ(s.UpdateReporting(), 0);
    EXPECT_TRUE(s.IsReporting());
    EXPECT_FALSE(s.IsReportingBusy());

    s.Close();
    // The id is gone as soon as Close returns, while the reporting still needs five steps to wind
    // down.
    EXPECT_EQ(s.GetSessionId(), 0u);
    for (int step = 1; step <= 5; ++step) {
        // Checked before every step, so a session that became idle too early fails here with the
        // step's number.
        EXPECT_TRUE(s.IsReportingBusy()) << "before step " << step;
        EXPECT_TRUE(s.ReportingStep());
    }
    EXPECT_EQ(s.GetReportingStep(), CGS_Session::kIdle);
    EXPECT_FALSE(s.IsReportingBusy());
}

TEST(SessionReporting, CloseTurnsAPendingStartIntoAStopAndLeavesIdleAlone)
{
    CGS_Session s;
    // Closing a session that was never created must not set off a stop.
    s.Close();
    EXPECT_EQ(s.GetReportingStep(), CGS_Session::kIdle);
    s.Create(NET::CGS_NetSessionCreateFormat{});
    // The start was still waiting, since UpdateReporting has not run. Close puts a stop in its
    // place.
    s.Close();
    EXPECT_EQ(s.GetReportingStep(), CGS_Session::kStopRequested);
}

TEST(SessionReporting, OnlyTheKitsDatagramsAreTaken)
{
    // Two bytes are enough for the first two kinds. The third needs its six bytes complete and
    // exact: five of them, or a last byte of 0xB3, are not taken.
    struct Case {
        std::vector<uint8_t> bytes;
        bool taken;
    } cases[] = {
        {{0xFE, 0xFD}, true},
        {{0x3B, 0x00}, true},
        {{0x3B}, false},
        {{0xFE}, false},
        {{0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2}, true},
        {{0xFD, 0xFC, 0x1E, 0x66, 0x6A}, false},
        {{0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB3}, false},
        {{0x01, 0x02, 0x03}, false},
    };
    CGS_Session s;
    uint32_t taken = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(s.OnRawPacket(c.bytes.data(), uint32_t(c.bytes.size()), NET::UGNetAddress()), c.taken)
            << c.bytes.size() << " bytes";
        // A bool adds 0 or 1, so three of the eight cases count. The session's counter must leave
        // out the datagrams it refused.
        taken += c.taken;
    }
    EXPECT_EQ(s.GetKitPacketCount(), taken);
}

} // namespace session_reporting_test
