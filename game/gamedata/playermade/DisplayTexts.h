// The shown form of texts the player's records copy into names: through the program's
// texts manager when the user interface has set one up, else only literal texts show.
#pragma once

namespace TextLib {
class TextEntry;
}

namespace GameData {

// The text the entry shows (never null).
const char16_t* GetDisplayText(TextLib::TextEntry& entry);
// The dictionary text of that name, row 0 (never null; empty when unknown).
const char16_t* GetLocalisedText(const char* name);

} // namespace GameData
