// The ordered set of loaded text dictionaries and its look-up cache.
#include "libs/text/TextDictionarySet.h"

#include <atomic>
#include <string>

#include "libs/text/MissingTextKeys.h"
#include "libs/text/ZTextDictionary.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_logSet("/LIBS/TEXT");
// Relaxed access is enough for a mere change counter; it puts no order on other data, so it does
// not make the set usable from several threads.
std::atomic<uint32_t> s_generation{0};
PlixTextsManager* s_textsManager = nullptr;
} // namespace

PlixTextsManager* GetPlixTextsManager() { return s_textsManager; }
void SetPlixTextsManager(PlixTextsManager* manager) { s_textsManager = manager; }

uint32_t TextDictionarySet::GetGeneration() { return s_generation.load(std::memory_order_relaxed); }

bool TextDictionarySet::SameName(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        // A zero or a '.' ends a name, so "common.ztd" equals "common" but not "common2".
        bool endA = *a == 0 || *a == '.', endB = *b == 0 || *b == '.';
        if (endA || endB) return endA && endB;
        if (*a != *b) return false;
    }
}

TextDictionarySet::~TextDictionarySet() { UnloadAll(); }

void TextDictionarySet::ClearCache()
{
    // The cache holds bare pointers to texts of the loaded dictionaries, so it must be emptied
    // whenever a slot changes. Raising the generation tells text entries to look up their kept
    // templates again.
    m_cacheCount = 0;
    s_generation.fetch_add(1, std::memory_order_relaxed);
}

int TextDictionarySet::FindSlot(const char* name) const
{
    for (size_t i = 0; i < kSlotCount; ++i)
        if (m_slots[i] && SameName(m_slots[i]->GetName(), name)) return int(i);
    return -1;
}

// Takes the dictionary over: it ends up in the first empty slot or, with none free, is destroyed,
// so the caller must not use it after a false result.
bool TextDictionarySet::Place(CXR_ZTextDictionary* dictionary)
{
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!m_slots[i]) {
            m_slots[i] = dictionary;
            ClearCache();
            return true;
        }
    s_logSet.Log(2, "no free slot for the text dictionary %s", dictionary->GetName());
    CXR_ZTextDictionary::Destroy(dictionary);
    return false;
}

bool TextDictionarySet::LoadDictionary(const char* name)
{
    if (!name || FindSlot(name) >= 0) return false;
    // Looking for a free slot before loading avoids reading a file that Place would have to throw
    // away.
    size_t free = 0;
    while (free < kSlotCount && m_slots[free]) ++free;
    if (free == kSlotCount) {
        s_logSet.Log(2, "no free slot for the text dictionary %s", name);
        return false;
    }
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::Load(this, nullptr, name);
    return d && Place(d);
}

bool TextDictionarySet::AddDictionaryImage(const char* name, const void* image, size_t size)
{
    if (!name || FindSlot(name) >= 0) return false;
    std::string error;
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(this, name, image, size, &error);
    if (!d) {
        s_logSet.Log(2, "%s: %s", name, error.c_str());
        return false;
    }
    return Place(d);
}

bool TextDictionarySet::UnloadDictionary(const char* name)
{
    int slot = FindSlot(name);
    if (slot < 0) return false;
    CXR_ZTextDictionary::Destroy(m_slots[slot]);
    m_slots[slot] = nullptr;
    // The slot stays empty and the others do not move up, so a dictionary loaded later can take
    // this place in the search order.
    ClearCache();
    return true;
}

void TextDictionarySet::UnloadAll()
{
    for (size_t i = kSlotCount; i-- > 0;) {
        CXR_ZTextDictionary::Destroy(m_slots[i]);
        m_slots[i] = nullptr;
    }
    ClearCache();
}

void TextDictionarySet::ReloadAll()
{
    ClearCache();
    for (size_t i = kSlotCount; i-- > 0;) {
        CXR_ZTextDictionary* old = m_slots[i];
        // A dictionary given as an image in memory has no file to come back from; loading
        // one by its name would replace its texts with an empty dictionary.
        if (!old || !old->IsFromFile()) continue;
        std::string name = old->GetName();
        // The new copy is loaded before the old one is destroyed, so a failed load leaves the old
        // texts in place. It takes the same slot, which keeps the search order.
        CXR_ZTextDictionary* fresh = CXR_ZTextDictionary::Load(this, nullptr, name.c_str());
        if (!fresh) continue;
        CXR_ZTextDictionary::Destroy(old);
        m_slots[i] = fresh;
    }
    // Cleared again because the old dictionaries are gone now, and texts cached or generations
    // read during the loading would be out of date.
    ClearCache();
}

const char16_t* TextDictionarySet::GetString(const ZUN::CObjectId& id, uint32_t row)
{
    const char16_t* missing = CXR_ZTextDictionary::GetMissingText();
    // An entry without an id is not a missing text, so it is not reported.
    if (id.IsEmpty()) return missing;
    for (size_t i = 0; i < m_cacheCount; ++i)
        if (m_cache[i].id == id && m_cache[i].row == row) return m_cache[i].text;
    // Slot order is priority: when two dictionaries have the text, the one in the lower slot wins.
    for (size_t s = 0; s < kSlotCount; ++s) {
        if (!m_slots[s]) continue;
        const char16_t* text = m_slots[s]->GetString(id, row);
        // The marker is told by its address, not by being empty, so another empty text counts as
        // found.
        if (!text || text == missing) continue;
        // New finds go to the front and push the rest back, so the last one was found longest ago.
        // A hit does not move its entry. Missing texts are not cached and search all the slots
        // each time.
        if (m_cacheCount == kCacheSize) --m_cacheCount; // the oldest goes
        for (size_t i = m_cacheCount; i > 0; --i) m_cache[i] = m_cache[i - 1];
        m_cache[0] = CacheEntry{id, row, text};
        ++m_cacheCount;
        return text;
    }
    // A set with no dictionary at all is not set up yet: nothing is missing from it.
    for (size_t s = 0; s < kSlotCount; ++s)
        if (m_slots[s]) {
            // Report drops repeats itself, so a missing text asked for every frame is sent once.
            MissingTextKeys::Report(id);
            break;
        }
    return missing;
}

bool TextDictionarySet::HasString(const ZUN::CObjectId& id, uint32_t row) const
{
    // Neither uses the cache nor reports a missing key, so it suits callers that only probe for a
    // text.
    for (size_t s = 0; s < kSlotCount; ++s)
        if (m_slots[s] && m_slots[s]->HasString(id, row)) return true;
    return false;
}
