// A race's result as the game reports it to the competition service: the game's values,
// then each arbitrated player's connection id, account, result, values and nick. The kit
// writes it into a frame's fields; the service reads it back whole or refuses it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/onlineservice/ServiceFrame.h"

namespace OnlineService {

struct CompetitionValue {
    enum Type : uint8_t { kInt32 = 0, kInt64 = 1, kFloat = 2, kText = 3, kByte = 5 };
    uint32_t key = 0;
    uint8_t type = kInt32;
    uint64_t number = 0; // kInt32 (as unsigned), kInt64, kByte; kFloat as its bit pattern
    std::string text;    // kText
};

struct CompetitionPlayer {
    uint32_t index = 0;          // the player's place in the game's list (skipped players count)
    std::string connectionId;    // kCompetitionIdSize characters
    int32_t result = 0;          // 0 to 5
    uint32_t profileId = 0;
    std::vector<CompetitionValue> values;
    std::string nick;
};

struct CompetitionReport {
    // The most players and values one report may hold.
    static constexpr uint32_t kMaxPlayers = 16;
    static constexpr uint32_t kMaxValues = 256;

    uint8_t gameStatus = 0;  // 0, 1 or 2
    uint32_t playerCount = 0; // the players the report was made for (some may be left out)
    std::vector<CompetitionValue> values;
    std::vector<CompetitionPlayer> players;
};

// Fields: u8 status, u32 player count, u32 value count, values, u32 entry count, entries
// {u32 index, 40-byte connection id, i32 result, u32 profile id, u32 value count, values,
// text nick}; a value is {u32 key, u8 type, i32 | u64 | u32 float bits | text | u8}.
void WriteCompetitionReport(FrameWriter& out, const CompetitionReport& report);
// Reads the report and nothing after it; false with the reason (the report unchanged)
// for fields cut short, counts past the limits, unknown value types, a status above 2 or
// a result above 5, an entry index at or past the player count, or a connection id that
// is not 40 letters and digits.
bool ReadCompetitionReport(FieldReader& in, CompetitionReport& report, std::string& error);

} // namespace OnlineService
