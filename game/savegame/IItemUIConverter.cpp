/*
 * Builds the date and time texts of a save header, and checks that the content a save depends on
 * is present. The functions are static and keep no state between calls.
 */
#include "game/savegame/IItemUIConverter.h"

#include <cstdio>

#include "game/savegame/InstalledContent.h"
#include "libs/db/IDataContentList.h"
#include "libs/db/Queries.h"
#include "libs/savesystem/SaveHeaders.h"

namespace SaveGame {

namespace {
// Pads to at least two digits: 7 gives "07" and 12 stays "12". The characters are plain ASCII, so
// widening them one by one is enough.
std::u16string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    std::u16string text;
    for (const char* c = buffer; *c; ++c) text.push_back(char16_t(*c));
    return text;
}
} // namespace

TextLib::TextEntry IItemUIConverter::MakeDate(const BaseSaveHeader& header)
{
    TextLib::TextEntry date("DATE", 0);
    date.SetParamText(u"Day", TwoDigits(header.m_ucDay));
    date.SetParamText(u"Month", TwoDigits(header.m_ucMonth));
    date.SetParamInt(u"Year", header.m_sYear);
    return date;
}

TextLib::TextEntry IItemUIConverter::MakeTime(const BaseSaveHeader& header)
{
    TextLib::TextEntry time("TIME_VALUE", 0);
    time.SetParamText(u"Hour", TwoDigits(header.m_ucHour));
    time.SetParamText(u"Min", TwoDigits(header.m_ucMinute));
    return time;
}

bool IItemUIConverter::IsContentAvailable(const DLCDependentSaveHeader& header)
{
    for (size_t i = 0; i < header.m_aDLCDependency.Count(); ++i) {
        const ZUN::CObjectId id = ZUN::CObjectId::FromHash(header.m_aDLCDependency[i]);
        // The base content needs no lookup. A header that names nothing else passes.
        if (id.IsEqual(DB::DefaultContentId)) continue;
        if (!DB::FindDataContent(id) || !InstalledContent::IsInstalled(id)) return false;
    }
    return true;
}

} // namespace SaveGame
