// One competition statistics table of the online service as the table description names it:
// its name, alias, category, id and kind, and its statistics fields (the columns). The report
// keys and the fields share one small record, `AtlasKey`.
#pragma once
#include <cstdint>
#include <vector>

namespace NET {

// Value types a key or field is declared with; nothing reads them, they are kept with it.
enum AtlasValueType : int32_t { kAtlasInt = 2, kAtlasInt64 = 3, kAtlasString = 9 };

struct AtlasKey {
    static constexpr uint32_t kNameLength = 64;
    char m_szName[kNameLength] = {};
    int32_t m_iId = 0;
    int32_t m_iType = kAtlasInt;
};

enum AtlasTableKind : int32_t {
    kAtlasGameTable = 0,
    kAtlasPlayerTable = 1,
    kAtlasOtherTable = 2,
    // A table whose attributes have not been read yet.
    kAtlasUnreadTable = 3,
};

class AtlasTable {
public:
    static constexpr uint32_t kTextLength = 32;

    AtlasTable() = default;
    AtlasTable(const AtlasTable& other) { *this = other; }
    AtlasTable& operator=(const AtlasTable& other) = default;

    const char* GetName() const { return m_szName; }
    const char* GetAlias() const { return m_szAlias; }
    const char* GetCategory() const { return m_szCategory; }
    int32_t GetId() const { return m_iId; }
    int32_t GetKind() const { return m_iKind; }
    bool IsPreset() const { return m_bPreset; }
    bool IsPlayerTable() const { return m_iKind == kAtlasPlayerTable; }
    bool IsGameTable() const { return m_iKind == kAtlasGameTable; }
    bool IsOtherTable() const { return m_iKind == kAtlasOtherTable; }

    // Texts longer than the table keeps are cut (always terminated).
    void SetName(const char* name);
    void SetAlias(const char* alias);
    void SetCategory(const char* category);
    void SetId(int32_t id) { m_iId = id; }
    void SetKind(int32_t kind) { m_iKind = kind; }
    void SetPreset(bool preset) { m_bPreset = preset; }

    const std::vector<AtlasKey>& GetStats() const { return m_aStats; }
    void AddStat(const AtlasKey& stat) { m_aStats.push_back(stat); }
    // The first field of that name or id, or the default field (empty name, id 0).
    const AtlasKey& FindStatByName(const char* name) const;
    const AtlasKey& FindStatById(int32_t id) const;
    // 0 for a name no field has.
    int32_t GetStatId(const char* name) const { return FindStatByName(name).m_iId; }
    // The empty text for an id no field has.
    const char* GetStatName(int32_t id) const { return FindStatById(id).m_szName; }

private:
    char m_szName[kTextLength] = {};
    char m_szAlias[kTextLength] = {};
    char m_szCategory[kTextLength] = {};
    int32_t m_iId = 0;
    bool m_bPreset = false;
    int32_t m_iKind = kAtlasUnreadTable;
    std::vector<AtlasKey> m_aStats;
    AtlasKey m_oDefaultStat;
};

// Copies a text into a fixed text of N characters, cut and terminated.
void CopyAtlasText(char* out, uint32_t capacity, const char* text);

} // namespace NET
