// The competition statistics the service keeps from accepted race reports: one record per
// account in the player table and in the game table, each a set of named integer fields, and
// in the player table the account's nick. A report is one machine's word on its own player's
// race: only its entry of the reporting account counts, and every value must lie in the range
// one race can give its key. A value under key "KEY_x" is added to field "STAT_x" (a sum that
// stops at the 64-bit limits); "HIGHEST_" and "LONGEST_" fields keep the larger instead. Key
// ids the description does not name, and values that are not integers, are skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/RecordStore.h"

namespace OnlineService {

class StatisticsTables {
public:
    // What the service knows of the game's statistics: the player table, the game table and
    // the name of each key id. An empty table name keeps nothing for it.
    struct Range {
        int64_t low = 0;
        int64_t high = 0;
    };
    struct Description {
        std::string playerTable;
        std::string gameTable;
        std::map<uint32_t, std::string> keyNames;
        // The points one race can give a player of each result (kResultFirst, kResultPlaced,
        // kResultDisconnected), as the game's experience sum makes them from its ranks
        // table; without them a points key takes the wide range of RangeOfKey.
        std::map<int32_t, Range> pointsOfResult;
    };
    // The results a machine reports of its own player.
    static constexpr int32_t kResultFirst = 0;
    static constexpr int32_t kResultPlaced = 2;
    static constexpr int32_t kResultDisconnected = 4;
    static constexpr int32_t kResultDisconnectedKind = 3; // as the kit writes the game's kind 4
    // What one accepted report changes: the reporter's records of the two tables.
    struct Changes {
        std::vector<StatisticChange> player;
        std::vector<StatisticChange> game;
        std::string connectionId; // the reporter's entry's
        int32_t result = kResultFirst; // the reporter's entry's
        int64_t raceTime = -1;   // its racing time in seconds, -1 when it gave none
    };

    void SetDescription(Description description) { m_description = std::move(description); }
    const Description& GetDescription() const { return m_description; }

    // The changes a report of `reporter` makes: of its entries only the reporter's own counts
    // (the others are the other machines' to report). False with the reason when it is not
    // one reporter's word on his own race: no entry of his, or two, a result other than the
    // three a machine reports, a key twice with two values, a value outside its key's range
    // (the points: outside what the result can give). A key named twice with one value
    // counts once.
    bool Plan(const CompetitionReport& report, uint32_t reporter, Changes& out, std::string& error) const;

    // The field a key's values go to: "STAT_x" for "KEY_x", empty for any other name.
    static std::string FieldOfKey(const std::string& keyName);
    // Whether the field keeps the larger of its values instead of adding them.
    static bool KeepsLarger(const std::string& field);
    static Range RangeOfKey(const std::string& keyName);
    // Whether the key carries experience points ("KEY_POINTS_..." or "KEY_SSS_POINTS_...").
    static bool IsPointsKey(const std::string& keyName);

private:
    // The values to changes; a points key takes `points` when it is given.
    bool AddValues(const std::vector<CompetitionValue>& values, const Range* points, std::vector<StatisticChange>& out,
                   std::string& error) const;

    Description m_description;
};

} // namespace OnlineService
