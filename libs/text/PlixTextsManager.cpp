// Text look-ups through the program's dictionaries.
#include "libs/text/PlixTextsManager.h"

#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

namespace {

// A null pointer must not reach the id's constructor, so it becomes the empty name here.
ZUN::CObjectId IdOfName(const char* name) { return ZUN::CObjectId(name && *name ? name : ""); }

const char16_t kNoText[] = u"";

} // namespace

void PlixTextsManager::Resolve(TextLib::TextEntry& entry) { entry.Resolve(m_set); }

const char16_t* PlixTextsManager::GetText(TextLib::TextEntry& entry)
{
    // Resolving comes first because it leaves the filled text in the entry as its literal text,
    // which GetRawText prefers to the dictionary's.
    entry.Resolve(m_set);
    const char16_t* text = entry.GetRawText(m_set);
    // Null comes back when the entry has no literal text and there is no set.
    return text ? text : kNoText;
}

const char16_t* PlixTextsManager::GetText(const ZUN::CObjectId& id, uint32_t row)
{
    return m_set ? m_set->GetString(id, row) : kNoText;
}

const char16_t* PlixTextsManager::GetText(const char* name, uint32_t row) { return GetText(IdOfName(name), row); }

bool PlixTextsManager::HasText(const char* name, uint32_t row)
{
    return m_set && m_set->HasString(IdOfName(name), row);
}
