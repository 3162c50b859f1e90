// Texts shown without a user interface are the literal ones alone.
#include "game/gamedata/playermade/DisplayTexts.h"

#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

namespace GameData {

const char16_t* GetDisplayText(TextLib::TextEntry& entry)
{
    if (PlixTextsManager* manager = GetPlixTextsManager()) return manager->GetText(entry);
    return entry.GetLiteralText().c_str();
}

const char16_t* GetLocalisedText(const char* name)
{
    if (PlixTextsManager* manager = GetPlixTextsManager()) return manager->GetText(name, 0);
    return u"";
}

} // namespace GameData
