// The shared fillers of the set-up and result pages.
#include "game/dataviews/RecordFillers.h"

#include <cstdio>

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/text/TextDictionarySet.h"

namespace DataView {

namespace {

std::u16string Widen(const char* text)
{
    std::u16string out;
    for (const char* c = text; *c; ++c) out.push_back(char16_t(static_cast<unsigned char>(*c)));
    return out;
}

void SetNumberParam(TextLib::TextEntry& entry, std::u16string_view name, const char* format, uint32_t value, int width)
{
    char text[16];
    if (width > 0) std::snprintf(text, sizeof(text), format, width, value);
    else std::snprintf(text, sizeof(text), format, value);
    entry.SetParamText(name, Widen(text));
}

} // namespace

void SetLengthParams(TextLib::TextEntry& entry, uint32_t metres, bool metric, const TextDictionarySet* dictionaries)
{
    const char* unit = metric ? "METERS" : "YARDS";
    // The constant is single precision, the product taken wider, as the pages always did.
    const uint32_t length = metric ? metres : uint32_t(double(metres) * double(kYardsPerMetre));
    if (dictionaries && dictionaries->HasString(ZUN::CObjectId(unit), 0)) entry.SetParamName(u"SpeedUnit", unit, 0);
    SetNumberParam(entry, u"Length", "%u", length, 0);
}

void SetDateTimeText(TextLib::TextEntry& entry, uint32_t day, uint32_t month, uint16_t year, uint32_t packedTime)
{
    entry.SetFromName("DATE_TIME_FORMAT", 0);
    SetNumberParam(entry, u"yyyy", "%u", year, 0);
    SetNumberParam(entry, u"mm", "%0*u", month, 2);
    SetNumberParam(entry, u"dd", "%0*u", day, 2);
    SetNumberParam(entry, u"hh", "%0*u", packedTime & 0xFFu, 2);
    SetNumberParam(entry, u"min", "%0*u", (packedTime >> 8) & 0xFFu, 2);
    SetNumberParam(entry, u"ss", "%0*u", (packedTime >> 16) & 0xFFu, 2);
}

void FormatRecordTime(float seconds, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    int minutes = 0, wholeSeconds = 0, milliseconds = 0;
    TextLib::SplitRaceTime(seconds, &minutes, &wholeSeconds, &milliseconds);
    std::snprintf(buffer, size, "%02u:%02u:%u", unsigned(minutes), unsigned(wholeSeconds), unsigned(milliseconds));
}

void FillStageRowTexts(ZUN::CGrowableArray<Stage>& rows, const TrackRecord& record, bool metric,
                       const TextDictionarySet* dictionaries)
{
    char time[32];
    FormatRecordTime(record.RecordTime, time, sizeof(time));
    size_t nameLength = 0;
    while (nameLength < std::size(record.PlayerName) && record.PlayerName[nameLength]) ++nameLength;
    const std::u16string_view holder(record.PlayerName, nameLength);
    for (Stage& row : rows) {
        row.Description.SetParamEntry(u"StageName", row.Name);
        SetLengthParams(row.Description, uint32_t(row.Length < 0 ? 0 : row.Length), metric, dictionaries);
        row.Description.SetParamText(u"Name", holder);
        row.Description.SetParamText(u"Time", Widen(time));
    }
}

void FillNationRecord(Nation& out, const DB::Nation* nation, const ZUN::CObjectId& inUse)
{
    if (!nation) return;
    out.Key = nation->m_oId;
    out.Name = nation->m_Texts;
    out.Logo = nation->m_szFlagTexture.c_str();
    out.BigLogo = nation->m_szBigFlagTexture.c_str();
    out.New = false;
    out.InUse = !inUse.IsEmpty() && inUse.IsEqual(nation->m_oId);
}

void FillNationRecordById(Nation& out, const ZUN::CObjectId& nationId, const ZUN::CObjectId& inUse)
{
    FillNationRecord(out, DB::FindNation(nationId), inUse);
}

bool FillNationList(ZUN::CGrowableArray<Nation>& out, const ZUN::CObjectId& inUse)
{
    out.Clear();
    const size_t count = DB::GetNationCount();
    if (!out.Resize(count)) {
        out.Clear();
        return false;
    }
    for (size_t i = 0; i < count; ++i) FillNationRecord(out[i], DB::GetNation(i), inUse);
    return true;
}

} // namespace DataView
