// The competition statistics the service keeps from accepted race reports: one record per
// account in the player table (and per reporting account in the game table), each a set of
// named integer fields and the player's nick. A report value under key "KEY_x" is added to
// field "STAT_x"; "HIGHEST_" and "LONGEST_" values keep the larger instead. Key ids the
// description does not name, and values that are not integers, are skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/onlineservice/CompetitionReport.h"

namespace OnlineService {

// The field of a player's record in the record storage that holds his nick.
constexpr const char* kStatisticsNickField = "STAT_NICK";

class StatisticsTables {
public:
    // What the service knows of the game's statistics: the player table, the game table and
    // the name of each key id. An empty table name keeps nothing for it.
    struct Description {
        std::string playerTable;
        std::string gameTable;
        std::map<uint32_t, std::string> keyNames;
    };
    struct Record {
        uint32_t owner = 0;
        std::map<std::string, int64_t> fields;
        std::string nick;
    };

    void SetDescription(Description description) { m_description = std::move(description); }
    const Description& GetDescription() const { return m_description; }

    // Adds an accepted report: each player's values to his account's record in the player
    // table (his nick set), the game's values to the reporting account's record in the game
    // table. Returns the number of values taken.
    size_t AddReport(const CompetitionReport& report, uint32_t reporter);

    // An owner's record as it was kept before (the service's earlier runs), replacing the one
    // held.
    void RestoreRecord(const std::string& table, Record record) { m_tables[table][record.owner] = std::move(record); }

    // A field of an owner's record; false when the table, the record or the field is absent.
    bool GetValue(const std::string& table, uint32_t owner, const std::string& field, int64_t& value) const;
    const Record* FindRecord(const std::string& table, uint32_t owner) const;
    // The table's records in owner order (none for an unknown table).
    std::vector<const Record*> GetRecords(const std::string& table) const;

    // The field a key's values go to: "STAT_x" for "KEY_x", empty for any other name.
    static std::string FieldOfKey(const std::string& keyName);
    // Whether the field keeps the larger of its values instead of adding them.
    static bool KeepsLarger(const std::string& field);

private:
    size_t AddValues(const std::string& table, uint32_t owner, const std::vector<CompetitionValue>& values);

    Description m_description;
    std::map<std::string, std::map<uint32_t, Record>> m_tables;
};

} // namespace OnlineService
