// The start-up report as `Qel2 --report` prints it: one line a step, whatever its note holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/flow/modules/StartReport.h"
#include "game/flow/tests/PrintedReport.h"

namespace {

std::string Printed(const StartReport& report) { return PrintedReport(report); }

} // namespace

TEST(StartReport, EachStepIsOneLineAndALoadersReportOfSeveralLinesStaysOnIt)
{
    StartReport report;
    report.Add("archives", StartReport::State::kDone);
    // The two loader lines have a line break between them and one at the end: the inner one prints
    // as "; " and the last leaves nothing behind.
    report.AddResult("graphic descriptions", true, "drivers: Data\\Cars\\Pilots.xml\ncars: Data\\Cars\\Vehicles.xml\n");
    // The breaks here enclose a blank line, which is dropped, so the two messages are joined by a
    // single "; " and no carriage return reaches the output.
    report.AddResult("resource sets", false, "line 3: unknown set\r\n\r\nline 9: no name");
    report.Add("voice chat", StartReport::State::kNotBuilt, "voice chat comes later");
    // A note of nothing but line breaks prints like no note, so the colon after the step name goes
    // too.
    report.Add("empty lines", StartReport::State::kDone, "\n\n");
    EXPECT_EQ(Printed(report), "  on     archives\n"
                               "  on     graphic descriptions: drivers: Data\\Cars\\Pilots.xml; cars: Data\\Cars\\Vehicles.xml\n"
                               "  FAILED resource sets: line 3: unknown set; line 9: no name\n"
                               "  off    voice chat: voice chat comes later\n"
                               "  on     empty lines\n");
    // The notes themselves are kept as the steps gave them.
    StartReport::Step step;
    ASSERT_TRUE(report.Find("graphic descriptions", step));
    EXPECT_EQ(step.note, "drivers: Data\\Cars\\Pilots.xml\ncars: Data\\Cars\\Vehicles.xml\n");
}
