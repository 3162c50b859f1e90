// Fuzz entry: any bytes as a competition report's fields. A report is read whole within
// its limits or refused with a reason, and what is read writes back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlineservice/CompetitionReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    Frame frame;
    frame.kind = FrameKind::CompetitionReport;
    frame.fields.assign(data, data + size);
    FieldReader in(frame);
    CompetitionReport report;
    std::string error;
    if (!ReadCompetitionReport(in, report, error)) {
        if (error.empty() || !report.players.empty()) __builtin_trap();
        return 0;
    }
    if (report.players.size() > report.playerCount || report.playerCount > CompetitionReport::kMaxPlayers)
        __builtin_trap();
    FrameWriter w(FrameKind::CompetitionReport, 0);
    WriteCompetitionReport(w, report);
    const std::vector<uint8_t> bytes = w.Finish();
    if (bytes.size() != size + 4 + kFrameHeaderLength ||
        !std::equal(bytes.begin() + 4 + kFrameHeaderLength, bytes.end(), data))
        __builtin_trap();
    return 0;
}
