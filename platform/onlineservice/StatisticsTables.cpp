#include "platform/onlineservice/StatisticsTables.h"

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

size_t StatisticsTables::AddValues(const std::string& table, uint32_t owner, const std::vector<CompetitionValue>& values)
{
    size_t taken = 0;
    Record* record = nullptr;
    for (const CompetitionValue& v : values) {
        int64_t number = 0;
        if (!IntegerOf(v, number)) continue;
        const auto name = m_description.keyNames.find(v.key);
        if (name == m_description.keyNames.end()) continue;
        const std::string field = FieldOfKey(name->second);
        if (field.empty()) continue;
        if (!record) {
            record = &m_tables[table][owner];
            record->owner = owner;
        }
        const auto it = record->fields.find(field);
        if (it == record->fields.end()) record->fields.emplace(field, number);
        else if (KeepsLarger(field)) it->second = number > it->second ? number : it->second;
        else it->second += number;
        ++taken;
    }
    return taken;
}

size_t StatisticsTables::AddReport(const CompetitionReport& report, uint32_t reporter)
{
    size_t taken = 0;
    if (!m_description.gameTable.empty()) taken += AddValues(m_description.gameTable, reporter, report.values);
    if (m_description.playerTable.empty()) return taken;
    for (const CompetitionPlayer& p : report.players) {
        taken += AddValues(m_description.playerTable, p.profileId, p.values);
        Record& record = m_tables[m_description.playerTable][p.profileId];
        record.owner = p.profileId;
        if (!p.nick.empty()) record.nick = p.nick;
    }
    return taken;
}

const StatisticsTables::Record* StatisticsTables::FindRecord(const std::string& table, uint32_t owner) const
{
    const auto t = m_tables.find(table);
    if (t == m_tables.end()) return nullptr;
    const auto r = t->second.find(owner);
    return r == t->second.end() ? nullptr : &r->second;
}

bool StatisticsTables::GetValue(const std::string& table, uint32_t owner, const std::string& field, int64_t& value) const
{
    const Record* record = FindRecord(table, owner);
    if (!record) return false;
    const auto f = record->fields.find(field);
    if (f == record->fields.end()) return false;
    value = f->second;
    return true;
}

std::vector<const StatisticsTables::Record*> StatisticsTables::GetRecords(const std::string& table) const
{
    std::vector<const Record*> out;
    const auto t = m_tables.find(table);
    if (t == m_tables.end()) return out;
    out.reserve(t->second.size());
    for (const auto& [owner, record] : t->second) out.push_back(&record);
    return out;
}

} // namespace OnlineService
