// Reading "Data\OnlineRanks.xml" and the rank and points look-ups on it.
#include "libs/db/OnlineRanks.h"

#include <algorithm>
#include <cmath>

#include "libs/db/OnlineConfig.h"
#include "libs/db/RefusedValues.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Variant.h"

namespace DB {

namespace {

// An absent attribute, or one that does not read as a number, leaves the value as it is.
bool RanksReadInt(int32_t* out, const CXR_XmlElement* element, std::string_view name)
{
    const char16_t* text = element->FindAttribute(name);
    if (!text) return false;
    ZUN::GVariant value;
    // The output is written only after the text has converted, so the caller's preset default
    // survives a bad value.
    if (!value.FromString(ZUN::Utf16ToUtf8(text).c_str(), ZUN::GVariant::kInt)) return false;
    *out = value.GetInt();
    return true;
}

bool RanksReadFloat(float* out, const CXR_XmlElement* element, std::string_view name)
{
    const char16_t* text = element->FindAttribute(name);
    if (!text) return false;
    ZUN::GVariant value;
    if (!value.FromString(ZUN::Utf16ToUtf8(text).c_str(), ZUN::GVariant::kFloat)) return false;
    // Infinities and NaN are turned away here because the multipliers end up in RanksScaled, where
    // a NaN would slip past both limit comparisons and reach the integer conversion.
    if (!std::isfinite(value.GetFloat())) return false;
    *out = value.GetFloat();
    return true;
}

// True for exactly three letters, each "s" or "S", so "SSS" and "sss" both count. A missing
// attribute or any other text selects the normal tables.
bool RanksIsSuperSpecial(const CXR_XmlElement* element, std::string_view attribute)
{
    const char16_t* text = element->FindAttribute(attribute);
    if (!text) return false;
    const ZUN::TString value = ZUN::Utf16ToUtf8(text);
    return value.size() == 3 && std::all_of(value.begin(), value.end(), [](char c) { return c == 's' || c == 'S'; });
}

void RanksRefuse(const CXR_XmlElement* element, std::string_view attribute, const char* why)
{
    const char16_t* text = element->FindAttribute(attribute);
    // Widening character by character is enough because the attribute names passed in are plain
    // ASCII.
    const std::u16string key(attribute.begin(), attribute.end());
    RefusedValues::Report(element, key, text ? text : u"", why);
}

} // namespace

// Assigning a fresh object also resets the fault count and the last reason, which a field-by-field
// clearing could forget.
void OnlineRanks::Clear() { *this = OnlineRanks(); }

bool OnlineRanks::Load(const char* path, ZUN::TString* error)
{
    // Clearing comes before the file is opened, so a failed load leaves an empty table and not the
    // previous one.
    Clear();
    return ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { Read(root); });
}

// Lists are appended to, not replaced: reading a second root without Clear adds its levels and
// points after the existing ones. The sections may come in any order, since none depends on
// another.
void OnlineRanks::Read(const CXR_XmlElement* root)
{
    if (!root) return;
    m_aPositionPoints.Reserve(kPositionTableCapacity);
    m_aSuperSpecialPositionPoints.Reserve(kPositionTableCapacity);
    RanksReadInt(&m_iDisconnectionNegativePoints, root, "DisconnectionNegativePoints");
    RanksReadInt(&m_iDisconnectionNegativeMinPoints, root, "DisconnectionNegativeMinPoints");
    ForEachChildElement(root, [&](const CXR_XmlElement* section) {
        if (XmlIsNamed(section, u"Mode")) {
            auto& levels = RanksIsSuperSpecial(section, "value") ? m_aSuperSpecialLevels : m_aLevels;
            ForEachChildElement(section, [&](const CXR_XmlElement* category) {
                if (!XmlIsNamed(category, u"Category")) return;
                const char16_t* key = category->FindAttribute(std::string_view("key"));
                // The look-up creates the category even if no level follows. Such a category
                // counts as present, with rank 1 as its only rank and no fault reported. A
                // repeated key continues the same list.
                Thresholds& list = levels[ZUN::CObjectId(ZUN::Utf16ToUtf8(key ? key : u""))];
                list.Reserve(kMaxThresholds);
                ForEachChildElement(category, [&](const CXR_XmlElement* level) {
                    if (!XmlIsNamed(level, u"Level")) return;
                    int32_t points = 0;
                    // The sign is tested before the cast, as -1 would become 4294967295 and pass
                    // as the highest threshold. The list must never descend, because GetRank stops
                    // at the first threshold above the points and GetRankBounds takes neighbours
                    // as a range. After 100 and 250, a level of 200 is refused while a second 250
                    // is accepted.
                    if (!RanksReadInt(&points, level, "experiencePoints"))
                        RanksRefuse(level, "experiencePoints", "is not a whole number");
                    else if (points < 0)
                        RanksRefuse(level, "experiencePoints", "is below 0");
                    else if (list.Count() && uint32_t(points) < list.Back())
                        RanksRefuse(level, "experiencePoints", "is below the level before it");
                    else if (list.Count() >= kMaxThresholds)
                        RanksRefuse(level, "experiencePoints", "is past the 100 levels a category holds");
                    else
                        list.PushBack(uint32_t(points));
                });
            });
        } else if (XmlIsNamed(section, u"PositionToPoints")) {
            auto& table = RanksIsSuperSpecial(section, "mode") ? m_aSuperSpecialPositionPoints : m_aPositionPoints;
            ForEachChildElement(section, [&](const CXR_XmlElement* p) {
                if (!XmlIsNamed(p, u"Points")) return;
                // An entry with missing attributes is still added, with zeros, because
                // PositionEntry finds rows by their place in the file and a skipped row would
                // shift the ones after it.
                PositionPoints entry;
                RanksReadInt(&entry.m_iStagePoints, p, "stagepoints");
                RanksReadInt(&entry.m_iRallyPoints, p, "rallypoints");
                RanksReadInt(&entry.m_iChampPoints, p, "champpoints");
                table.PushBack(entry);
            });
        } else if (XmlIsNamed(section, u"GreenSectors")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* p) {
                if (!XmlIsNamed(p, u"Points")) return;
                int32_t points = 0;
                RanksReadInt(&points, p, "points");
                // The place in the list is the number of sectors: the first entry is for one
                // sector, the second for two.
                m_aGreenSectorPoints.PushBack(points);
            });
        } else if (XmlIsNamed(section, u"Gap")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* p) {
                if (!XmlIsNamed(p, u"Points")) return;
                int32_t seconds = 0;
                GapPoints entry;
                RanksReadInt(&seconds, p, "seconds");
                RanksReadInt(&entry.m_iPoints, p, "points");
                // Tested while still signed, since the stored seconds are unsigned. Accepted pairs
                // keep the file's order, which GetGapPoints walks as ascending seconds.
                if (seconds < 0) {
                    RanksRefuse(p, "seconds", "is below 0");
                    return;
                }
                entry.m_uiSeconds = uint32_t(seconds);
                m_aGapPoints.PushBack(entry);
            });
        } else if (XmlIsNamed(section, u"RallyLengthMultiplier") || XmlIsNamed(section, u"ChampLengthMultiplier")) {
            // Both sections share one layout and differ only in the element name, the count
            // attribute and the list they fill.
            const bool rally = XmlIsNamed(section, u"RallyLengthMultiplier");
            auto& list = rally ? m_aStagesMultipliers : m_aRalliesMultipliers;
            ForEachChildElement(section, [&](const CXR_XmlElement* m) {
                if (!XmlIsNamed(m, rally ? u"StagesMultiplier" : u"RalliesMultiplier")) return;
                int32_t count = 0;
                LengthMultiplier entry;
                RanksReadInt(&count, m, rally ? "stages" : "rallies");
                RanksReadFloat(&entry.m_fMultiplier, m, "multi");
                // A pair without a readable count stays at 0, and one without a readable
                // multiplier keeps 1.0, which leaves points unchanged.
                if (count < 0) {
                    RanksRefuse(m, rally ? "stages" : "rallies", "is below 0");
                    return;
                }
                entry.m_uiCount = uint32_t(count);
                list.PushBack(entry);
            });
        } else if (XmlIsNamed(section, u"RankList")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* r) {
                if (!XmlIsNamed(r, u"Rank")) return;
                Rank rank;
                if (const char16_t* icon = r->FindAttribute(std::string_view("icon"))) rank.m_sIcon = icon;
                XmlReadTextEntryIfNamed(&rank.m_oName, r, u"Rank");
                m_aRanks.PushBack(rank);
            });
        }
    });
}

void OnlineRanks::Fault(const char* why) const
{
    // Both fields are mutable so that the const look-ups can record a miss; even a const call may
    // therefore write to this object.
    ++m_uiFaults;
    m_sLastFault = why;
}

const OnlineRanks::Thresholds* OnlineRanks::FindThresholds(const ZUN::CObjectId& category, bool superSpecial) const
{
    const auto& levels = superSpecial ? m_aSuperSpecialLevels : m_aLevels;
    auto it = levels.find(category);
    return it == levels.end() ? nullptr : &it->second;
}

// No category means the default one. The returned pointer leads into the map and is null only
// after a fault has been recorded, so callers need not report again.
const OnlineRanks::Thresholds* OnlineRanks::ThresholdsOrReport(const ZUN::CObjectId* category, bool superSpecial) const
{
    const Thresholds* t = FindThresholds(category ? *category : DefaultCategory(), superSpecial);
    if (!t) Fault("the online ranks have no levels for the category");
    return t;
}

// The rank is one more than the number of thresholds reached. With thresholds 100 and 250, 99
// points give rank 1, 100 give rank 2 and 250 give rank 3. Two equal thresholds make the rank
// between them unreachable. Negative points return early, before the unsigned cast could turn them
// into a huge score.
int32_t OnlineRanks::GetRank(int32_t points, const ZUN::CObjectId* category, bool superSpecial) const
{
    const Thresholds* t = ThresholdsOrReport(category, superSpecial);
    if (!t || points < 0) return 1;
    for (size_t i = 0; i < t->Count(); ++i)
        if (uint32_t(points) < (*t)[i]) return int32_t(i) + 1;
    return int32_t(t->Count()) + 1;
}

int32_t OnlineRanks::GetMaxRank(const ZUN::CObjectId* category, bool superSpecial) const
{
    const Thresholds* t = ThresholdsOrReport(category, superSpecial);
    return t ? int32_t(t->Count()) + 1 : 1;
}

void OnlineRanks::GetRankBounds(const ZUN::CObjectId* category, bool superSpecial, int32_t rank, int32_t* lowest,
                                int32_t* highest) const
{
    // These starting values are also the answer when there are no thresholds: from 0 with an open
    // top.
    int32_t lo = 0, hi = -1;
    const Thresholds* t = ThresholdsOrReport(category, superSpecial);
    const int32_t n = t ? int32_t(t->Count()) : 0;
    rank = std::max(rank, 1);
    // Rank r begins at threshold r - 2 and ends one point before threshold r - 1. With thresholds
    // 100 and 250, rank 1 is 0 to 99, rank 2 is 100 to 249, and rank 3 or higher is 250 with an
    // open top.
    if (rank < n + 1) {
        lo = rank == 1 ? 0 : int32_t((*t)[size_t(rank - 2)]);
        hi = int32_t((*t)[size_t(rank - 1)]) - 1;
    } else if (n > 0) {
        lo = int32_t((*t)[size_t(n - 1)]);
    }
    if (lowest) *lowest = lo;
    if (highest) *highest = hi;
}

float OnlineRanks::GetRankProgress(int32_t points, const ZUN::CObjectId* category, bool superSpecial) const
{
    if (points < 0) return 0.0f;
    const int32_t rank = GetRank(points, category, superSpecial);
    // The maximum rank must leave here, since its open top of -1 gives no usable span. A missing
    // category ends here too, as rank 1 of 1, and counts as two faults because both look-ups
    // report it.
    if (rank >= GetMaxRank(category, superSpecial)) return 1.0f;
    int32_t lowest = 0, highest = 0;
    GetRankBounds(category, superSpecial, rank, &lowest, &highest);
    // The span counts both ends. With thresholds 100 and 250, 175 points lie in 100 to 249, so 75
    // / 150 gives 0.5.
    const uint32_t span = uint32_t(highest - lowest + 1);
    return span ? float(double(points - lowest) / double(span)) : 0.0f;
}

int32_t OnlineRanks::GetRankLevelOfRank(int32_t rank) const
{
    // An empty list must return first, because std::clamp is undefined when its upper limit, here
    // -1, is below its lower one.
    if (m_aRanks.Count() == 0) return 0;
    // With five entries, rank 9 gives level 0, rank 10 level 1, rank 37 level 3 and rank 80 the
    // last level, 4.
    return std::clamp(rank / 10, 0, int32_t(m_aRanks.Count()) - 1);
}

int32_t OnlineRanks::GetRankLevel(int32_t points, bool superSpecial) const
{
    return GetRankLevelOfRank(GetRank(points, nullptr, superSpecial));
}

const OnlineRanks::Rank* OnlineRanks::GetRankLevelEntry(int32_t rank) const
{
    if (m_aRanks.Count() == 0) return nullptr;
    return &m_aRanks[size_t(GetRankLevelOfRank(rank))];
}

const ZUN::TWString* OnlineRanks::GetRankLevelIcon(int32_t rank) const
{
    const Rank* r = GetRankLevelEntry(rank);
    // Null means only that the rank list is empty; an entry read without an icon still gives a
    // pointer, to an empty string.
    return r ? &r->m_sIcon : nullptr;
}

float OnlineRanks::Multiplier(const ZUN::CGrowableArray<LengthMultiplier>& list, uint32_t count)
{
    // The first match wins, so pairs are expected in ascending count. With 3 at 1.2 and 6 at 1.5,
    // a count of 4 gives 1.5, while 7 is past the last pair and gives 1.0.
    for (const LengthMultiplier& m : list)
        if (m.m_uiCount >= count) return m.m_fMultiplier;
    return 1.0f;
}

const OnlineRanks::PositionPoints* OnlineRanks::PositionEntry(int32_t position, int32_t participants,
                                                              bool superSpecial) const
{
    const auto& table = superSpecial ? m_aSuperSpecialPositionPoints : m_aPositionPoints;
    if (position < 0 || participants <= position || size_t(participants) > table.Count()) {
        Fault("the online position table is shorter than the race's participants");
        return nullptr;
    }
    // The table is read from its far end, so an entry stands for the number of rivals beaten.
    // Among 8 participants the winner gets entry 7 and the last, position 7, gets entry 0.
    return &table[size_t(participants - position - 1)];
}

int32_t OnlineRanks::GetPositionStagePoints(int32_t position, int32_t participants, bool superSpecial) const
{
    const PositionPoints* e = PositionEntry(position, participants, superSpecial);
    return e ? e->m_iStagePoints : 0;
}

namespace {
// Unsigned points times the multiplier, truncated toward zero.
int32_t RanksScaled(int32_t points, float multiplier)
{
    // The product is limited before the cast, as converting an out-of-range double to int32_t is
    // undefined. 25 points at 1.5 make 37.5 and yield 37.
    const double v = std::trunc(double(uint32_t(points)) * double(multiplier));
    return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : int32_t(v);
}
} // namespace

int32_t OnlineRanks::GetPositionRallyPoints(int32_t position, int32_t participants, uint32_t stages) const
{
    // Rally and championship points come from the normal table in every case; only stage points
    // have a super special variant.
    const PositionPoints* e = PositionEntry(position, participants, false);
    return e ? RanksScaled(e->m_iRallyPoints, GetStagesMultiplier(stages)) : 0;
}

int32_t OnlineRanks::GetPositionChampPoints(int32_t position, int32_t participants, uint32_t rallies) const
{
    const PositionPoints* e = PositionEntry(position, participants, false);
    return e ? RanksScaled(e->m_iChampPoints, GetRalliesMultiplier(rallies)) : 0;
}

int32_t OnlineRanks::GetGapPoints(float gapSeconds, uint32_t* threshold) const
{
    if (threshold) *threshold = 0;
    // Written as a negated comparison so that NaN is turned away together with negative gaps.
    if (!(gapSeconds >= 0.0f)) return 0;
    if (m_aGapPoints.Count() == 0) {
        Fault("the online gap table is empty");
        return 0;
    }
    // As a float the limit rounds up to 4294967296, so whatever is below it fits the cast.
    const uint32_t s = gapSeconds >= 4294967295.0f ? UINT32_MAX : uint32_t(gapSeconds);
    if (s < m_aGapPoints[0].m_uiSeconds) return 0;
    // Stops before the first pair above the gap. With pairs at 5, 10 and 30 seconds, a gap of 12.7
    // counts as 12 and takes the pair at 10; a gap of 4.9 has already returned 0.
    size_t i = 0;
    while (i + 1 < m_aGapPoints.Count() && m_aGapPoints[i + 1].m_uiSeconds <= s) ++i;
    if (threshold) *threshold = m_aGapPoints[i].m_uiSeconds;
    return m_aGapPoints[i].m_iPoints;
}

int32_t OnlineRanks::GetGreenSectorPoints(uint32_t sectors) const
{
    // No sectors is an ordinary result, so it returns before an empty table could be reported as a
    // fault.
    if (sectors == 0) return 0;
    if (m_aGreenSectorPoints.Count() == 0) {
        Fault("the online green-sector table is empty");
        return 0;
    }
    // Counts beyond the table earn its last entry: with three entries, 2 sectors take the second
    // and 7 take the third. The empty check above keeps the index from wrapping below zero.
    return m_aGreenSectorPoints[std::min<size_t>(sectors, m_aGreenSectorPoints.Count()) - 1];
}

int32_t GetOnlineRank(int32_t points, const ZUN::CObjectId* category, bool superSpecial)
{
    return GetOnlineConfig().m_Ranks.GetRank(points, category, superSpecial);
}

} // namespace DB
