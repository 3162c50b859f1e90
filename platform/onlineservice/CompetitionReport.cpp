// Writing and reading a race's competition report.
#include "platform/onlineservice/CompetitionReport.h"

#include <cctype>

namespace OnlineService {

namespace {

// Writes the count, then each value's key, type and a payload as wide as its type needs.
// ReadValues must take the same fields in the same order.
void WriteValues(FrameWriter& out, const std::vector<CompetitionValue>& values)
{
    out.U32(uint32_t(values.size()));
    for (const CompetitionValue& v : values) {
        out.U32(v.key).U8(v.type);
        switch (v.type) {
        case CompetitionValue::kInt32:
        case CompetitionValue::kFloat: out.U32(uint32_t(v.number)); break;
        // Low half first: 0x0000000100000002 goes out as 2, then 1.
        case CompetitionValue::kInt64: out.U32(uint32_t(v.number)).U32(uint32_t(v.number >> 32)); break;
        case CompetitionValue::kText: out.Text(v.text); break;
        case CompetitionValue::kByte: out.U8(uint8_t(v.number)); break;
        default: break;
        }
    }
}

// Returns false with error left empty when the fields run short; the caller's refuse puts its
// general wording there. error is filled only for a count or a type that was read but is not
// allowed.
bool ReadValues(FieldReader& in, std::vector<CompetitionValue>& values, std::string& error)
{
    const uint32_t count = in.U32();
    if (!in.Ok()) return false;
    // Checked before the loop, so that a false count cannot make it gather values without bound:
    // 256 passes, 257 is refused.
    if (count > CompetitionReport::kMaxValues) {
        error = std::to_string(count) + " values, at most " + std::to_string(CompetitionReport::kMaxValues);
        return false;
    }
    values.clear();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        CompetitionValue v;
        v.key = in.U32();
        v.type = in.U8();
        switch (v.type) {
        case CompetitionValue::kInt32:
        case CompetitionValue::kFloat: v.number = in.U32(); break;
        case CompetitionValue::kInt64: {
            // Read in a statement of its own: the operands of | have no fixed order, and the
            // halves could come out swapped.
            const uint64_t low = in.U32();
            v.number = low | uint64_t(in.U32()) << 32;
            break;
        }
        case CompetitionValue::kText: v.text = in.Text(); break;
        case CompetitionValue::kByte: v.number = in.U8(); break;
        default:
            // After a failed read the type means nothing, so it is not reported as unknown; the
            // loop ends and the closing Ok() gives false.
            if (in.Ok()) {
                error = "a value of unknown type " + std::to_string(v.type);
                return false;
            }
        }
        values.push_back(std::move(v));
    }
    return in.Ok();
}

// The cast matters: isalnum is undefined for negative values, which a plain char above 0x7F can
// be.
bool IsCompetitionId(const std::string& id)
{
    if (id.size() != kCompetitionIdSize) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

void WriteCompetitionReport(FrameWriter& out, const CompetitionReport& report)
{
    out.U8(report.gameStatus).U32(report.playerCount);
    WriteValues(out, report.values);
    out.U32(uint32_t(report.players.size()));
    for (const CompetitionPlayer& p : report.players) {
        std::string id = p.connectionId;
        // The id has no length field, so it must fill its fixed width exactly: a shorter one is
        // padded with zero bytes, which the reader then refuses, and a longer one is cut.
        id.resize(kCompetitionIdSize, '\0');
        out.U32(p.index).Bytes(id.data(), id.size()).I32(p.result).U32(p.profileId);
        WriteValues(out, p.values);
        out.Text(p.nick);
    }
}

// Builds the report in a local and moves it out only after the last check, so a refusal at any
// step leaves the caller's report as it was.
bool ReadCompetitionReport(FieldReader& in, CompetitionReport& report, std::string& error)
{
    std::string why;
    const auto refuse = [&](const std::string& reason) {
        error = "competition report: " + (reason.empty() ? std::string("fields cut short or a text too long") : reason);
        return false;
    };
    CompetitionReport r;
    r.gameStatus = in.U8();
    r.playerCount = in.U32();
    // Judges the two numbers only if they were read; a report cut short here is left to ReadValues
    // to refuse.
    if (in.Ok() && (r.gameStatus > 2 || r.playerCount > CompetitionReport::kMaxPlayers))
        return refuse("game status " + std::to_string(r.gameStatus) + " for " + std::to_string(r.playerCount) +
                      " players");
    if (!ReadValues(in, r.values, why)) return refuse(why);
    const uint32_t entries = in.U32();
    if (!in.Ok()) return refuse("");
    // With the player count at most 16, this bounds the loop too. Fewer entries are fine, as
    // players may be left out: 3 entries for 4 players pass, with indices from 0 to 3.
    if (entries > r.playerCount) return refuse(std::to_string(entries) + " entries for " +
                                               std::to_string(r.playerCount) + " players");
    for (uint32_t i = 0; i < entries; ++i) {
        CompetitionPlayer p;
        p.index = in.U32();
        p.connectionId.assign(kCompetitionIdSize, '\0');
        in.Bytes(p.connectionId.data(), p.connectionId.size());
        p.result = in.I32();
        p.profileId = in.U32();
        // Comes before the range checks, so that missing fields are reported as cut short and not
        // as bad values.
        if (!in.Ok()) return refuse("");
        if (p.index >= r.playerCount || p.result < 0 || p.result > 5 || !IsCompetitionId(p.connectionId))
            return refuse("entry " + std::to_string(i) + ": index " + std::to_string(p.index) + ", result " +
                          std::to_string(p.result) + " or its connection id out of range");
        if (!ReadValues(in, p.values, why)) return refuse(why);
        p.nick = in.Text();
        if (!in.Ok()) return refuse("");
        r.players.push_back(std::move(p));
    }
    // Bytes left over mean that writer and reader disagree on the layout, so the whole report is
    // refused.
    if (!in.Done()) return refuse("fields past the report's end");
    report = std::move(r);
    return true;
}

} // namespace OnlineService
