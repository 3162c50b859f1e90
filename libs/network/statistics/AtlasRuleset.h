// The description of the online service's competition statistics ("Data/AtlasRuleset.xml"):
// the record-storage tables with their fields and the report keys. Every statistics reader
// and writer turns the names it builds into table, field and key ids through it. Loaded once
// by the online manager on the main thread, read-only afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/network/statistics/AtlasTable.h"

class CXR_XmlElement;

namespace NET {

class AtlasRuleset {
public:
    static constexpr uint32_t kMaxTables = 64;

    AtlasRuleset() = default;
    ~AtlasRuleset();
    AtlasRuleset(const AtlasRuleset&) = delete;
    AtlasRuleset& operator=(const AtlasRuleset&) = delete;

    // Appends the file's tables (and reads its keys). False, with the reason in GetLastError,
    // when the file cannot be opened or parsed or its root is not "GameSpy"; what was loaded
    // before stays.
    bool Load(const char* path);
    // The same over an already loaded document's root element.
    bool LoadFromRoot(const CXR_XmlElement& root);
    const std::string& GetLastError() const { return m_sLastError; }

    // Appends a copy of the template table under the new name (as name and alias) and the
    // next free id; nothing when the template is unknown or the new name is taken.
    void AddDerivedTable(const char* newName, const char* templateName);
    // One more than the largest id compared as unsigned numbers (1 without tables).
    int32_t NextFreeTableId() const;

    const AtlasTable* FindTableById(int32_t id) const;
    const AtlasTable* FindTableByName(const char* name) const;
    const AtlasTable* FindTableByAlias(const char* alias) const;
    const AtlasTable* FindFirstGameTable() const;
    const AtlasTable* FindFirstOtherTable() const;
    // The first player table with the preset flag.
    const AtlasTable* FindPresetPlayerTable() const;
    // -1 when there is none.
    int32_t GetGameTableId() const;
    int32_t GetPlayerTableId() const;
    int32_t GetTableIdByAlias(const char* alias) const;
    // Null when no table has the id.
    const char* GetTableName(int32_t id) const;
    // False when no table has the id.
    bool IsPlayerTable(int32_t id) const { return IsKind(id, kAtlasPlayerTable); }
    bool IsGameTable(int32_t id) const { return IsKind(id, kAtlasGameTable); }
    bool IsOtherTable(int32_t id) const { return IsKind(id, kAtlasOtherTable); }
    // Empties the list and lists every player table, preset or not; returns the number of
    // all tables.
    uint32_t CollectPlayerTables(std::vector<const AtlasTable*>& out) const;
    uint32_t GetTableCount() const { return m_uiTableCount; }
    const AtlasTable* GetTable(uint32_t index) const { return index < m_uiTableCount ? m_aTables[index].get() : nullptr; }

    // Field look-ups on the table with that id: 0 or the empty text when either the table or
    // the field is unknown.
    int32_t GetStatId(int32_t tableId, const char* name) const;
    const char* GetStatName(int32_t tableId, int32_t fieldId) const;
    // 0 for an unknown key name; null for an unknown key id.
    int32_t GetKeyId(const char* name) const;
    const char* GetKeyName(int32_t id) const;
    const std::vector<AtlasKey>& GetKeys() const { return m_aKeys; }

private:
    bool IsKind(int32_t id, int32_t kind) const;
    static void ReadTableAttributes(const CXR_XmlElement& element, AtlasTable& table);
    void ReadAtlas(const CXR_XmlElement& root, AtlasTable& table);
    static void ReadKey(const CXR_XmlElement& element, AtlasKey& key);
    static void ReadStat(const CXR_XmlElement& element, AtlasTable& table);

    std::unique_ptr<AtlasTable> m_aTables[kMaxTables];
    uint32_t m_uiTableCount = 0;
    std::vector<AtlasKey> m_aKeys;
    std::string m_sLastError;
};

} // namespace NET
