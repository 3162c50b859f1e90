// Fuzz target: any bytes as the competition statistics description. A refused file leaves
// the ruleset empty with a reason; an accepted one answers every look-up within its limits
// and a derived table copies its template.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "libs/network/statistics/AtlasRuleset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzAtlasRuleset.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    NET::AtlasRuleset ruleset;
    const bool loaded = ruleset.Load(kName);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    if (!loaded) {
        if (ruleset.GetLastError().empty() || ruleset.GetTableCount() != 0 || !ruleset.GetKeys().empty()) std::abort();
        return 0;
    }
    if (ruleset.GetTableCount() > NET::AtlasRuleset::kMaxTables) std::abort();
    for (uint32_t i = 0; i < ruleset.GetTableCount(); ++i) {
        const NET::AtlasTable* table = ruleset.GetTable(i);
        if (!table || table->GetKind() > NET::kAtlasOtherTable) std::abort();
        if (std::strlen(table->GetName()) >= NET::AtlasTable::kTextLength) std::abort();
        if (!ruleset.FindTableById(table->GetId()) || !ruleset.GetTableName(table->GetId())) std::abort();
        for (const NET::AtlasKey& stat : table->GetStats()) {
            if (std::strlen(stat.m_szName) >= NET::AtlasKey::kNameLength) std::abort();
            // The first field of that id may be another one, never none.
            if (table->FindStatById(stat.m_iId).m_iId != stat.m_iId) std::abort();
        }
    }
    for (const NET::AtlasKey& key : ruleset.GetKeys())
        if (!ruleset.GetKeyName(key.m_iId)) std::abort();
    std::vector<const NET::AtlasTable*> players;
    if (ruleset.CollectPlayerTables(players) != ruleset.GetTableCount()) std::abort();
    if (ruleset.GetTableCount() > 0) {
        const uint32_t before = ruleset.GetTableCount();
        const char* templateName = ruleset.GetTable(0)->GetName();
        const bool taken = ruleset.FindTableByName("FUZZ_DERIVED") != nullptr;
        const int32_t nextId = ruleset.NextFreeTableId();
        ruleset.AddDerivedTable("FUZZ_DERIVED", templateName);
        const bool added = !taken && before < NET::AtlasRuleset::kMaxTables;
        if (ruleset.GetTableCount() != before + (added ? 1u : 0u)) std::abort();
        if (added && ruleset.FindTableByName("FUZZ_DERIVED")->GetId() != nextId) std::abort();
    }
    return 0;
}
