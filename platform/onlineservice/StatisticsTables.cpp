#include "platform/onlineservice/StatisticsTables.h"

#include <algorithm>

namespace OnlineService {

namespace {

constexpr const char* kKeyPrefix = "KEY_";
constexpr const char* kFieldPrefix = "STAT_";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The value as a signed integer; false for floats and texts.
bool IntegerOf(const CompetitionValue& value, int64_t& out)
{
    switch (value.type) {
    case CompetitionValue::kInt32:
        out = int32_t(uint32_t(value.number));
        return true;
    case CompetitionValue::kInt64:
        out = int64_t(value.number);
        return true;
    case CompetitionValue::kByte:
        out = int64_t(uint8_t(value.number));
        return true;
    default:
        return false;
    }
}

// What one race gives each statistic at most, as the game limits it before it writes: the
// key "KEY_<statistic>_<category>" (or the statistic's name alone) takes that range.
struct KeyRange {
    const char* statistic;
    int64_t low;
    int64_t high;
};
constexpr KeyRange kRanges[] = {
    // Experience gains and losses of one race, far beyond what the ranks table gives.
    {"POINTS", -100000, 100000},
    {"SSS_POINTS", -100000, 100000},
    // One stage, or 48 while the game's win-lots-of-races cheat is on.
    {"STAGES_RACED", 0, 48},
    {"STAGES_WON", 0, 48},
    {"SSS_RACED", 0, 48},
    {"SSS_WON", 0, 48},
    {"RACING_TIME", 0, 3600},  // seconds
    {"DISTANCE", 0, 30000},
    {"GREEN_SECTORS", 0, 10},
    {"USED_RESPAWNS", 0, 20},
    {"HIGHEST_JUMP", 0, 5000},  // hundredths
    {"LONGEST_JUMP", 0, 40000},
    {"LONGEST_SKID", 0, 50000},
};

} // namespace

std::string StatisticsTables::FieldOfKey(const std::string& keyName)
{
    if (!StartsWith(keyName, kKeyPrefix) || keyName.size() == 4) return std::string();
    return kFieldPrefix + keyName.substr(4);
}

bool StatisticsTables::KeepsLarger(const std::string& field)
{
    return StartsWith(field, "STAT_HIGHEST_") || StartsWith(field, "STAT_LONGEST_");
}

StatisticsTables::Range StatisticsTables::RangeOfKey(const std::string& keyName)
{
    if (StartsWith(keyName, kKeyPrefix)) {
        const std::string statistic = keyName.substr(4);
        for (const KeyRange& r : kRanges) {
            const std::string name = r.statistic;
            if (statistic == name || StartsWith(statistic, (name + "_").c_str())) return {r.low, r.high};
        }
    }
    // Everything else a race writes counts it once: the mode, the track, the game's keys.
    return {0, 1};
}

bool StatisticsTables::IsPointsKey(const std::string& keyName)
{
    return keyName == "KEY_POINTS" || StartsWith(keyName, "KEY_POINTS_") || keyName == "KEY_SSS_POINTS" ||
           StartsWith(keyName, "KEY_SSS_POINTS_");
}

bool StatisticsTables::AddValues(const std::vector<CompetitionValue>& values, const Range* points,
                                 std::vector<StatisticChange>& out, std::string& error) const
{
    for (const CompetitionValue& v : values) {
        int64_t number = 0;
        if (!IntegerOf(v, number)) continue;
        const auto name = m_description.keyNames.find(v.key);
        if (name == m_description.keyNames.end()) continue;
        const std::string field = FieldOfKey(name->second);
        if (field.empty()) continue;
        const Range range = points && IsPointsKey(name->second) ? *points : RangeOfKey(name->second);
        if (number < range.low || number > range.high) {
            error = name->second + " " + std::to_string(number) + " is outside " + std::to_string(range.low) + ".." +
                    std::to_string(range.high);
            return false;
        }
        // The game names a key twice when a race has no category of its own (the category's
        // key is then the "ALL" one): the same value is one statistic, counted once.
        const auto held =
            std::find_if(out.begin(), out.end(), [&](const StatisticChange& c) { return c.field == field; });
        if (held != out.end()) {
            if (held->value == number) continue;
            error = name->second + " is given twice with different values";
            return false;
        }
        out.push_back({field, number, KeepsLarger(field)});
    }
    return true;
}

bool StatisticsTables::Plan(const CompetitionReport& report, uint32_t reporter, Changes& out, std::string& error) const
{
    out = Changes();
    const CompetitionPlayer* own = nullptr;
    for (const CompetitionPlayer& p : report.players) {
        if (p.profileId != reporter) continue;
        if (own) {
            error = "two entries of profile " + std::to_string(reporter);
            return false;
        }
        own = &p;
    }
    if (!own) {
        error = "no entry of the reporting profile " + std::to_string(reporter);
        return false;
    }
    const CompetitionPlayer& entry = *own;
    out.connectionId = entry.connectionId;
    out.result = entry.result;
    // The kit writes the game's disconnected player as 3 (its kind 4), the service's own
    // word for it is 4: both are the disconnected player's.
    const int32_t result = entry.result == kResultDisconnectedKind ? kResultDisconnected : entry.result;
    if (result != kResultFirst && result != kResultPlaced && result != kResultDisconnected) {
        error = "result " + std::to_string(entry.result) + " is none a machine reports of its own player";
        return false;
    }
    out.result = result;
    const Range* points = nullptr;
    if (!m_description.pointsOfResult.empty()) {
        const auto found = m_description.pointsOfResult.find(result);
        if (found == m_description.pointsOfResult.end()) {
            error = "no points are known for result " + std::to_string(entry.result);
            return false;
        }
        points = &found->second;
    }
    if (!m_description.playerTable.empty() && !AddValues(entry.values, points, out.player, error)) return false;
    if (!m_description.gameTable.empty() && !AddValues(report.values, nullptr, out.game, error)) return false;
    // The racing time orders the reports of one race against each other.
    for (const CompetitionValue& v : entry.values) {
        const auto name = m_description.keyNames.find(v.key);
        int64_t number = 0;
        if (name != m_description.keyNames.end() && StartsWith(name->second, "KEY_RACING_TIME") && IntegerOf(v, number)) {
            out.raceTime = number;
            break;
        }
    }
    return true;
}

} // namespace OnlineService
