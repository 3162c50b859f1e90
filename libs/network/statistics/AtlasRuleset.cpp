// Loading and querying the competition statistics description.
#include "libs/network/statistics/AtlasRuleset.h"

#include <cstring>

#include "libs/genericlib/WideText.h"
#include "libs/xmllib/XmlMng.h"

namespace NET {

namespace {

// An attribute as 8-bit text (the low byte of each character), cut to the capacity.
void ReadText(const CXR_XmlElement& element, const char* name, char* out, uint32_t capacity)
{
    GenericLib::WideToNarrowCopy(out, capacity, element.GetAttribute(std::string_view(name)));
}

bool AttributeIs(const CXR_XmlElement& element, const char* name, const char* value)
{
    return XmlNames::EqualsUtf8(element.GetAttribute(std::string_view(name)), value, true);
}

// Text and other nodes that are not elements fail here before any name is compared, so callers can
// pass each child as it comes.
bool NameIs(const CXR_XmlElement& element, const char* name)
{
    return element.IsElement() && XmlNames::EqualsUtf8(element.GetNameView(), name, true);
}

// A missing or unknown type falls through to the last line and is kept as kAtlasInt, the same
// value a fresh AtlasKey has.
int32_t ReadType(const CXR_XmlElement& element)
{
    if (AttributeIs(element, "type", "int")) return kAtlasInt;
    if (AttributeIs(element, "type", "int64")) return kAtlasInt64;
    if (AttributeIs(element, "type", "string")) return kAtlasString;
    return kAtlasInt;
}

} // namespace

AtlasRuleset::~AtlasRuleset() = default;

// The new tables go behind those already loaded, while the keys are replaced as soon as the file
// yields a table.
bool AtlasRuleset::Load(const char* path)
{
    m_sLastError.clear();
    ScopedXmlDocument document(path);
    const CXR_XmlElement* root = document.GetRoot();
    if (!root) {
        // A null path is written as empty text, since building a std::string from a null pointer
        // is undefined.
        m_sLastError = std::string("cannot read the statistics description ") + (path ? path : "");
        return false;
    }
    // The document lives until this call has returned. The tables and keys copy their texts into
    // their own arrays, so nothing kept here points into it.
    return LoadFromRoot(*root);
}

bool AtlasRuleset::LoadFromRoot(const CXR_XmlElement& root)
{
    // Cleared here as well as in Load, because callers may enter with a root of their own.
    m_sLastError.clear();
    if (!NameIs(root, "GameSpy")) {
        m_sLastError = "the statistics description's root is not \"GameSpy\"";
        return false;
    }
    const CXR_XmlElement* tables = root.FindChild(std::string_view("tables"));
    // A description without a tables section counts as loaded. The Atlas sections are read only on
    // behalf of a table, so the keys then stay as they were.
    if (!tables) return true;
    for (const CXR_XmlElement* child = tables->GetFirstChild(); child; child = child->GetNextSibling()) {
        // Any element below the section is taken as a table, whatever its name; only other nodes
        // are skipped.
        if (!child->IsElement()) continue;
        auto table = std::make_unique<AtlasTable>();
        // The attributes must come first: ReadAtlas hands the table to ReadStat, which picks the
        // fields by the category set here.
        ReadTableAttributes(*child, *table);
        ReadAtlas(root, *table);
        // Tables past the limit are read like the others and then dropped.
        if (m_uiTableCount < kMaxTables) m_aTables[m_uiTableCount++] = std::move(table);
    }
    return true;
}

void AtlasRuleset::ReadTableAttributes(const CXR_XmlElement& element, AtlasTable& table)
{
    // One buffer serves all three texts, so each must be stored before the next is read. It has
    // the size of the table's own arrays, so the setters cut nothing further.
    char text[AtlasTable::kTextLength];
    ReadText(element, "name", text, sizeof text);
    table.SetName(text);
    ReadText(element, "alias", text, sizeof text);
    table.SetAlias(text);
    ReadText(element, "atlascategory", text, sizeof text);
    table.SetCategory(text);
    table.SetId(GenericLib::WideToInt(element.GetAttribute(std::string_view("id"))));
    table.SetPreset(AttributeIs(element, "preset", "true"));
    // Any other class, or none, makes the table an "other" table, so no table that went through
    // here keeps kAtlasUnreadTable.
    if (AttributeIs(element, "class", "Player"))
        table.SetKind(kAtlasPlayerTable);
    else if (AttributeIs(element, "class", "Game"))
        table.SetKind(kAtlasGameTable);
    else
        table.SetKind(kAtlasOtherTable);
}

// Shared by report keys and table fields, which have the same three attributes.
void AtlasRuleset::ReadKey(const CXR_XmlElement& element, AtlasKey& key)
{
    ReadText(element, "name", key.m_szName, AtlasKey::kNameLength);
    key.m_iId = GenericLib::WideToInt(element.GetAttribute(std::string_view("id")));
    key.m_iType = ReadType(element);
}

void AtlasRuleset::ReadStat(const CXR_XmlElement& element, AtlasTable& table)
{
    char category[AtlasTable::kTextLength + 1];
    GenericLib::WideToNarrowCopy(category, sizeof category, element.GetAttribute(std::string_view("category")));
    // A field belongs to every table whose category equals its own exactly, case included. Two
    // tables of one category therefore each get their own copy of the field.
    if (std::strcmp(category, table.GetCategory()) != 0) return;
    AtlasKey stat;
    ReadKey(element, stat);
    table.AddStat(stat);
}

// Runs once per table and does two jobs in one walk: it rebuilds the ruleset's key list and adds
// the matching fields to this table. Without an Atlas element both loops are skipped and the key
// list ends up empty.
void AtlasRuleset::ReadAtlas(const CXR_XmlElement& root, AtlasTable& table)
{
    const CXR_XmlElement* first = root.FindChild(std::string_view("Atlas"));
    // The keys are counted by the elements whose name starts with a capital K.
    size_t keyCount = 0;
    // The walk starts at the first Atlas element and goes on through all its later siblings
    // without checking their names. The second walk below must visit the same nodes for the count
    // to fit.
    for (const CXR_XmlElement* section = first; section; section = section->GetNextSibling()) {
        for (const CXR_XmlElement* child = section->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsElement()) continue;
            const std::u16string_view name = child->GetNameView();
            if (!name.empty() && name[0] == u'K') ++keyCount;
        }
    }
    // Replaces the list instead of extending it. With three tables the same keys are read three
    // times, and appending would leave each key in the list three times.
    m_aKeys.assign(keyCount, AtlasKey());
    size_t n = 0;
    for (const CXR_XmlElement* section = first; section; section = section->GetNextSibling()) {
        for (const CXR_XmlElement* child = section->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (NameIs(*child, "Key")) {
                // A "key" in lower case was not counted: it is appended rather than written
                // past the counted records.
                if (n == m_aKeys.size()) m_aKeys.emplace_back();
                ReadKey(*child, m_aKeys[n++]);
            } else if (NameIs(*child, "Stat")) {
                ReadStat(*child, table);
            }
        }
    }
}

// The copy takes over the template's fields, category, kind and preset flag. It stands behind the
// template, so look-ups for the first table of a kind still find the template.
void AtlasRuleset::AddDerivedTable(const char* newName, const char* templateName)
{
    const AtlasTable* source = FindTableByName(templateName);
    if (!source || FindTableByName(newName) || m_uiTableCount >= kMaxTables) return;
    auto table = std::make_unique<AtlasTable>(*source);
    table->SetName(newName);
    table->SetAlias(newName);
    // Without a new id the copy would share the template's, and FindTableById would return only
    // the template.
    table->SetId(NextFreeTableId());
    m_aTables[m_uiTableCount++] = std::move(table);
}

// Ids 3 and 7 give 8. A negative id counts as a very large one: -1 becomes 4294967295, and adding
// one wraps to 0.
int32_t AtlasRuleset::NextFreeTableId() const
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (uint32_t(m_aTables[i]->GetId()) > largest) largest = uint32_t(m_aTables[i]->GetId());
    return int32_t(largest + 1);
}

// Among tables with the same id the one loaded first wins. The pointer stays good for the
// ruleset's lifetime, as tables are added but never removed or moved in memory.
const AtlasTable* AtlasRuleset::FindTableById(int32_t id) const
{
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (m_aTables[i]->GetId() == id) return m_aTables[i].get();
    return nullptr;
}

// Compares exactly, case included, against the stored name, which holds at most 31 characters. A
// null name finds nothing.
const AtlasTable* AtlasRuleset::FindTableByName(const char* name) const
{
    if (!name) return nullptr;
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (std::strcmp(m_aTables[i]->GetName(), name) == 0) return m_aTables[i].get();
    return nullptr;
}

const AtlasTable* AtlasRuleset::FindTableByAlias(const char* alias) const
{
    if (!alias) return nullptr;
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (std::strcmp(m_aTables[i]->GetAlias(), alias) == 0) return m_aTables[i].get();
    return nullptr;
}

const AtlasTable* AtlasRuleset::FindFirstGameTable() const
{
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (m_aTables[i]->IsGameTable()) return m_aTables[i].get();
    return nullptr;
}

const AtlasTable* AtlasRuleset::FindFirstOtherTable() const
{
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (m_aTables[i]->IsOtherTable()) return m_aTables[i].get();
    return nullptr;
}

// Both conditions must hold: a preset table of another kind is passed over, and so is a player
// table without the flag.
const AtlasTable* AtlasRuleset::FindPresetPlayerTable() const
{
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (m_aTables[i]->IsPlayerTable() && m_aTables[i]->IsPreset()) return m_aTables[i].get();
    return nullptr;
}

int32_t AtlasRuleset::GetGameTableId() const
{
    const AtlasTable* table = FindFirstGameTable();
    return table ? table->GetId() : -1;
}

int32_t AtlasRuleset::GetPlayerTableId() const
{
    const AtlasTable* table = FindPresetPlayerTable();
    return table ? table->GetId() : -1;
}

// A null alias ends in -1 too, through FindTableByAlias.
int32_t AtlasRuleset::GetTableIdByAlias(const char* alias) const
{
    const AtlasTable* table = FindTableByAlias(alias);
    return table ? table->GetId() : -1;
}

// The text belongs to the table and must not be freed by the caller.
const char* AtlasRuleset::GetTableName(int32_t id) const
{
    const AtlasTable* table = FindTableById(id);
    return table ? table->GetName() : nullptr;
}

// An unknown id is false for every kind, so a false answer does not prove that the table exists
// with another kind.
bool AtlasRuleset::IsKind(int32_t id, int32_t kind) const
{
    const AtlasTable* table = FindTableById(id);
    return table && table->GetKind() == kind;
}

// The number of tables listed is out.size(), not the return value: with five tables, two of them
// player tables, the list holds two and 5 is returned. The pointers stay owned by the ruleset.
uint32_t AtlasRuleset::CollectPlayerTables(std::vector<const AtlasTable*>& out) const
{
    out.clear();
    for (uint32_t i = 0; i < m_uiTableCount; ++i)
        if (m_aTables[i]->IsPlayerTable()) out.push_back(m_aTables[i].get());
    return m_uiTableCount;
}

// The result 0 does not tell an unknown table from an unknown field.
int32_t AtlasRuleset::GetStatId(int32_t tableId, const char* name) const
{
    const AtlasTable* table = FindTableById(tableId);
    return table ? table->GetStatId(name) : 0;
}

// Unlike GetTableName this gives empty text and not null for an unknown id, so the result can be
// used as a string without a check.
const char* AtlasRuleset::GetStatName(int32_t tableId, int32_t fieldId) const
{
    const AtlasTable* table = FindTableById(tableId);
    return table ? table->GetStatName(fieldId) : "";
}

// The first key of that name wins, and case matters. Report keys are shared by all tables, so no
// table id is needed.
int32_t AtlasRuleset::GetKeyId(const char* name) const
{
    if (!name) return 0;
    for (const AtlasKey& key : m_aKeys)
        if (std::strcmp(key.m_szName, name) == 0) return key.m_iId;
    return 0;
}

const char* AtlasRuleset::GetKeyName(int32_t id) const
{
    for (const AtlasKey& key : m_aKeys)
        if (key.m_iId == id) return key.m_szName;
    return nullptr;
}

} // namespace NET
