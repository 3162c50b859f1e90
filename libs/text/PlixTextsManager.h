// How the user interface and the game data turn text entries and text names into the
// texts shown, over the program's dictionaries (kept, not owned).
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class TextDictionarySet;

namespace TextLib {
class TextEntry;
}

class PlixTextsManager {
public:
    explicit PlixTextsManager(TextDictionarySet* set) : m_set(set) {}

    // Fills the entry's placeholders from its parameters.
    void Resolve(TextLib::TextEntry& entry);
    // Resolves the entry and gives the text it shows (its literal text, else its dictionary
    // text; the missing-text marker when the dictionaries lack it).
    const char16_t* GetText(TextLib::TextEntry& entry);
    const char16_t* GetText(const ZUN::CObjectId& id, uint32_t row);
    // A null or empty name is the empty name.
    const char16_t* GetText(const char* name, uint32_t row);
    bool HasText(const char* name, uint32_t row);

private:
    TextDictionarySet* m_set;
};
