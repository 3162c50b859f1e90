// The opponents' simulation: reading its tuning and drawing the simulated field.
#include "game/gamedata/results/Opponents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/db/Database.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Random.h"
#include "libs/xmllib/XmlElement.h"

namespace GameData {

namespace {

// Tuning read from XML and a seeded random sequence together produce a ranked field of simulated
// drivers. Simulate turns skills or event ranks into weights, and GenerateSlots draws times, then
// drivers, then retirements into m_aSlots. The remaining calls look a participant up in those
// places to copy or rescale times or to choose an AI parameter, so they depend on a field having
// been simulated. One seed runs through the draws in turn, so adding, dropping or reordering a
// draw changes the results that follow it.
Opponents* s_instance = nullptr;

// Keeps a difficulty usable as an index into the ten-entry tables: -1 becomes 0 and 12 becomes 9.
int32_t ClampDifficulty(int32_t difficulty) { return std::clamp(difficulty, 0, Opponents::kDifficultyCount - 1); }

// Whether the element's name is the prefix followed by the index in decimal.
bool IsIndexedName(const CXR_XmlElement* element, const char* prefix, size_t index)
{
    // The longest prefix in use, "Difficulty", has 10 characters; with at most 20 digits of a
    // 64-bit index and the terminator that makes 31, so the name fits.
    char name[32];
    std::snprintf(name, sizeof(name), "%s%zu", prefix, index);
    return XmlIsExactly(element, std::u16string(name, name + std::char_traits<char>::length(name)).c_str());
}

void ReadRubberband(const CXR_XmlElement* table, Opponents::RubberbandEntry* entries, size_t* overflow)
{
    // Children are taken by position, whatever their names. One past the table's ten rows is only
    // counted, which keeps the write below inside the array.
    size_t i = 0;
    DB::ForEachChildElement(table, [&](const CXR_XmlElement* child) {
        if (i >= Opponents::kDifficultyCount) {
            ++*overflow;
            return;
        }
        Opponents::RubberbandEntry& e = entries[i++];
        DB::ForEachChildElement(child, [&](const CXR_XmlElement* value) {
            // A value not listed in the file leaves that field of the entry as it was.
            XmlReadFloatIfNamed(&e.MinGap, value, u"MinGap") || XmlReadFloatIfNamed(&e.MaxGap, value, u"MaxGap") ||
                XmlReadFloatIfNamed(&e.MinMultiplier, value, u"MinMultiplier") ||
                XmlReadFloatIfNamed(&e.MaxMultiplier, value, u"MaxMultiplier");
        });
    });
}

// An AI speed entry's "Parameter": a decimal number from 0 to 1, blanks around it allowed;
// anything else leaves the entry's value as it was and answers why. `shown`: the text as a
// report quotes it, cut short.
const char* ReadAISpeedParameter(const CXR_XmlElement* element, float* parameter, std::string* shown)
{
    const std::u16string_view value16 = element->GetValue();
    *shown = ZUN::Utf16ToUtf8(value16.substr(0, ZUN::Utf16CutPoint(value16, 40)));
    const std::string text = ZUN::Utf16ToUtf8(value16);
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "is not a number";
    const size_t end = text.find_last_not_of(" \t\r\n") + 1;
    const std::string number = text.substr(begin, end - begin);
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // The number must use up the whole trimmed text: "0.5x" stops at the x and is refused,
    // although strtod did read 0.5.
    if (stop != number.c_str() + number.size()) return "is not a number";
    // Written as a negated range so that NaN, which strtod accepts as text, fails too; testing for
    // below 0 or above 1 would let it through.
    if (!(value >= 0.0 && value <= 1.0)) return "is not within 0 to 1";
    *parameter = float(value);
    return nullptr;
}

} // namespace

// Follows a straight line between the two gaps and holds the end values outside them. With gaps 0
// to 10 and multipliers 0.9 to 1.1, a gap of 5 gives 0.9 + 0.5 * 0.2 = 1.0.
float RubberbandMultiplier(const Opponents::RubberbandEntry& entry, float gap)
{
    if (gap > entry.MaxGap) return entry.MaxMultiplier;
    if (gap < entry.MinGap) return entry.MinMultiplier;
    // Equal gaps leave no line to follow (0/0): the gap sits on both ends, the minimum holds.
    if (entry.MaxGap == entry.MinGap) return entry.MinMultiplier;
    return entry.MinMultiplier +
           (gap - entry.MinGap) / (entry.MaxGap - entry.MinGap) * (entry.MaxMultiplier - entry.MinMultiplier);
}

Opponents::Opponents()
{
    // The array has no initializer of its own; 1 leaves the reference times unscaled until a
    // configuration supplies other values.
    for (float& d : m_afDifficulties) d = 1.0f;
}

Opponents* Opponents::GetInstance()
{
    // When the object cannot be made the pointer stays null, so a later call tries again.
    if (!s_instance) s_instance = MemNew<Opponents>();
    return s_instance;
}

bool Opponents::Load(ZUN::TString* error) { return LoadFile(kConfigFile, error); }

bool Opponents::LoadFile(const char* path, ZUN::TString* error)
{
    ZUN::TString overflow, refused;
    if (!DB::ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { overflow = Read(root, &refused); }))
        return false;
    // The values that could be used are already in the tables by now; a false answer from here on
    // reports what was left out and undoes nothing.
    if (overflow.empty() && refused.empty()) return true;
    if (error) {
        *error = ZUN::TString(path) + ":";
        if (!overflow.empty()) *error += " entries past the tables' room left out in" + overflow;
        if (!overflow.empty() && !refused.empty()) *error += ";";
        if (!refused.empty()) *error += " " + refused;
    }
    return false;
}

ZUN::TString Opponents::Read(const CXR_XmlElement* root, ZUN::TString* refused)
{
    ZUN::TString report;
    if (refused) refused->clear();
    auto note = [&](const char* table, size_t count) {
        // The leading blank lets LoadFile append the report straight after "left out in": two
        // surplus gaps read " Gaps (2)".
        if (count) report += " " + ZUN::TString(table) + " (" + std::to_string(count) + ")";
    };
    DB::ForEachChildElement(root, [&](const CXR_XmlElement* table) {
        size_t overflow = 0;
        // Position and overflow start afresh for each table element, so a fixed table listed twice
        // is written again from its first entry.
        size_t i = 0;
        if (XmlIsExactly(table, u"Gaps")) {
            DB::ForEachChildElement(table, [&](const CXR_XmlElement* child) {
                if (i >= size_t(kSlotCount)) {
                    ++overflow;
                    return;
                }
                GapEntry& gap = m_aGaps[i++];
                DB::ForEachChildElement(child, [&](const CXR_XmlElement* value) {
                    XmlReadFloatIfNamed(&gap.MinTime, value, u"MinTime") ||
                        XmlReadFloatIfNamed(&gap.MaxTime, value, u"MaxTime");
                });
            });
            note("Gaps", overflow);
        } else if (XmlIsExactly(table, u"SkillRankTable")) {
            DB::ForEachChildElement(table, [&](const CXR_XmlElement* child) {
                if (i >= size_t(kRankCount)) {
                    ++overflow;
                    return;
                }
                // The name has to agree with the position, counted from 0. A second child named
                // "Pos5" leaves entry 1 unchanged but still uses up that position, so the third is
                // compared with "Pos2".
                if (IsIndexedName(child, "Pos", i)) m_afSkillRankTable[i] = child->GetFloat(m_afSkillRankTable[i]);
                ++i;
            });
            note("SkillRankTable", overflow);
        } else if (XmlIsExactly(table, u"Difficulties")) {
            DB::ForEachChildElement(table, [&](const CXR_XmlElement* child) {
                if (i >= size_t(kDifficultyCount)) {
                    ++overflow;
                    return;
                }
                if (IsIndexedName(child, "Difficulty", i)) m_afDifficulties[i] = child->GetFloat(m_afDifficulties[i]);
                ++i;
            });
            note("Difficulties", overflow);
        } else if (XmlIsExactly(table, u"RubberbandRally")) {
            ReadRubberband(table, m_aRubberbandRally, &overflow);
            note("RubberbandRally", overflow);
        } else if (XmlIsExactly(table, u"RubberbandSS")) {
            ReadRubberband(table, m_aRubberbandSS, &overflow);
            note("RubberbandSS", overflow);
        } else if (XmlIsExactly(table, u"AISpeedPar")) {
            DB::ForEachChildElement(table, [&](const CXR_XmlElement* child) {
                AISpeedEntry entry;
                DB::ForEachChildElement(child, [&](const CXR_XmlElement* value) {
                    if (XmlReadFloatIfNamed(&entry.PerformanceRange, value, u"PerformanceRange")) return;
                    if (!XmlIsNamed(value, u"Parameter")) return;
                    std::string shown;
                    const char* why = ReadAISpeedParameter(value, &entry.Parameter, &shown);
                    // Without a place to report to, the refused value is dropped silently and the
                    // entry keeps its default.
                    if (!why || !refused) return;
                    if (!refused->empty()) *refused += "; ";
                    // Entries are counted from 1, as a reader of the file counts them.
                    *refused += "AISpeedPar entry " + std::to_string(m_aAISpeedPar.Count() + 1) + ": Parameter \"" +
                                shown + "\" " + why;
                });
                // An entry whose Parameter was refused is added all the same, with 0.1, so its
                // PerformanceRange still counts as a threshold in GetAISpeedParameter.
                m_aAISpeedPar.PushBack(entry);
            });
        }
    });
    return report;
}

void Opponents::SetReferenceData(const DB::IdealTimesList* idealTimes, const DB::PilotSkillsList* skills)
{
    // Only the pointers are kept, so both lists must outlive their use here.
    m_pIdealTimes = idealTimes;
    m_pSkills = skills;
}

const DB::IdealTimesList* Opponents::IdealTimes() const
{
    // The fallback is decided for each list separately: one may be supplied while the other comes
    // from the database.
    if (m_pIdealTimes) return m_pIdealTimes;
    return DB::g_database ? &DB::g_database->m_IdealTimesList : nullptr;
}

const DB::PilotSkillsList* Opponents::Skills() const
{
    if (m_pSkills) return m_pSkills;
    return DB::g_database ? &DB::g_database->m_PilotSkillsList : nullptr;
}

void Opponents::Simulate(int32_t seed, const ZUN::CObjectId& stageId, const ZUN::CObjectId& categoryId,
                         int32_t difficulty, int32_t count, const ZUN::CObjectId* participantIds)
{
    // The local arrays and the override's rank list have 21 entries, so the count is limited
    // before anything is indexed by it.
    count = std::clamp(count, 0, kSlotCount);
    difficulty = ClampDifficulty(difficulty);
    const DB::PilotSkillsList* skills = Skills();
    float weights[kSlotCount] = {};
    const DB::PilotSkills* records[kSlotCount] = {};
    float multiplier = 1.0f;
    const bool rankMode = m_pOverride && m_pOverride->Mode == SimulationOverride::kRankMode;
    for (int32_t i = 0; i < count; ++i) {
        const DB::PilotSkills* record = skills ? skills->Find(participantIds[i]) : nullptr;
        records[i] = record;
        if (!rankMode) {
            // A weight of 0 means the driver can't be drawn for a place in GenerateSlots.
            weights[i] = record ? record->GetSkill(stageId) : 0.0f;
            continue;
        }
        // A participant without a place in the enclosing event weighs his bonus only.
        int32_t rank = m_pOverride->RankIndices[i];
        float weight = rank >= 0 && rank < kRankCount ? m_afSkillRankTable[rank] : 0.0f;
        if (record) weight += record->GetAbilityBonus(stageId);
        weights[i] = weight;
    }
    // The difficulty was clamped above; both this table and GenerateSlots index with it unchecked.
    // Outside rank mode the multiplier stays 1.
    if (rankMode) multiplier = RubberbandMultiplier(m_aRubberbandRally[difficulty], m_pOverride->Gap);
    GenerateSlots(uint32_t(seed), stageId, categoryId, difficulty, count, participantIds, weights, records, multiplier);
}

void Opponents::GenerateSlots(uint32_t seed, const ZUN::CObjectId& stageId, const ZUN::CObjectId& categoryId,
                              int32_t difficulty, int32_t count, const ZUN::CObjectId* ids, const float* weights,
                              const DB::PilotSkills* const* records, float multiplier)
{
    const DB::IdealTimesList* idealTimes = IdealTimes();
    const DB::IdealStageTimes* stage = idealTimes ? idealTimes->FindStage(stageId) : nullptr;
    // Leaving before the first write is what keeps the previous field intact when there are no
    // reference times.
    if (!stage) return;
    const DB::IdealCategoryTimes* reference = nullptr;
    for (size_t c = 0; c < stage->m_aCategories.Count() && !reference; ++c)
        if (stage->m_aCategories[c].m_oCategory.IsEqual(categoryId)) reference = &stage->m_aCategories[c];
    // Without the category's five reference times there is nothing to draw from.
    if (!reference) return;

    const float x = m_afDifficulties[difficulty] * m_fScale * multiplier;
    for (int32_t k = 0; k < count; ++k) {
        const GapEntry& gap = m_aGaps[k];
        for (size_t j = 0; j < OpponentSlot::kTimeCount; ++j) {
            float r = RandomUnitFloat(&seed);
            // Each of the five times gets its own draw, the total included, so the total is not
            // derived from the splits. With a reference of 100, x of 1, a gap of 1.02 to 1.04 and
            // r of 0.5, the time is 103.
            m_aSlots[k].Times[j] = reference->m_afTimes[j] * x * (gap.MinTime + r * (gap.MaxTime - gap.MinTime));
        }
    }

    // The remaining participants (by index) with their weights; a pick is replaced by the
    // last one. Each place keeps its driver's skills record for the retirements.
    int32_t remainingIndex[kSlotCount];
    float remainingWeights[kSlotCount];
    const DB::PilotSkills* slotRecords[kSlotCount] = {};
    int32_t remaining = count;
    for (int32_t i = 0; i < count; ++i) {
        remainingIndex[i] = i;
        // A negative weight would shrink the sum and make the intervals below overlap, so it
        // counts as 0.
        remainingWeights[i] = std::max(weights[i], 0.0f);
    }
    for (int32_t k = 0; k < count; ++k) {
        float sum = 0.0f;
        for (int32_t i = 0; i < remaining; ++i) sum += remainingWeights[i];
        // Each driver owns a stretch of the sum as long as his weight. With weights 2, 3 and 5 a
        // draw of 0.45 gives 4.5, which lies in 2 to 5 and picks the second.
        float c = RandomUnitFloat(&seed) * sum;
        int32_t picked = -1;
        float before = 0.0f;
        for (int32_t i = 0; i < remaining && picked < 0; ++i) {
            if (remainingWeights[i] > 0.0f && c >= before && c < before + remainingWeights[i]) picked = i;
            before += remainingWeights[i];
        }
        // Rounding may leave the draw just past the last interval: it belongs to the last
        // participant that weighs anything.
        for (int32_t i = remaining - 1; picked < 0 && sum > 0.0f && i >= 0; --i)
            if (remainingWeights[i] > 0.0f) picked = i;
        // Reached when nobody left weighs anything. Nothing is removed from the remaining list, so
        // the places after this one stay without a driver as well.
        if (picked < 0) {
            m_aSlots[k].Driver = ZUN::CObjectId();
            // The empty id's record, should the skills list have one.
            const DB::PilotSkillsList* skills = Skills();
            slotRecords[k] = skills ? skills->Find(m_aSlots[k].Driver) : nullptr;
            continue;
        }
        m_aSlots[k].Driver = ids[remainingIndex[picked]];
        slotRecords[k] = records[remainingIndex[picked]];
        // Decremented first, so that it indexes the last remaining participant, who then fills the
        // hole; if the last one was picked, he is copied onto himself and drops out.
        --remaining;
        remainingIndex[picked] = remainingIndex[remaining];
        remainingWeights[picked] = remainingWeights[remaining];
    }

    // Runs from the back because a retirement pulls the later places forward. Those have already
    // been judged, so each place is judged once; going forward, the driver moving into place i
    // would be skipped.
    for (int32_t i = count - 1; i >= 0; --i) {
        const DB::PilotSkills* record = slotRecords[i];
        float chance = record ? record->GetReliability(stageId) : 0.0f;
        // Reliability is a percentage: at 95 a draw of 0.97 gives 97 and the driver retires.
        // Without a record the chance is 0, so any draw above 0 retires him.
        if (RandomUnitFloat(&seed) * 100.0f > chance) {
            // Copied out because the shift overwrites place i. If place 1 of 5 retires, places 2
            // to 4 move to 1 to 3 and he takes place 4, times included.
            OpponentSlot retired = m_aSlots[i];
            retired.Retired = true;
            for (int32_t j = i; j < count - 1; ++j) {
                m_aSlots[j] = m_aSlots[j + 1];
                slotRecords[j] = slotRecords[j + 1];
            }
            m_aSlots[count - 1] = retired;
            slotRecords[count - 1] = record;
        } else {
            m_aSlots[i].Retired = false;
        }
    }
}

int32_t Opponents::FindSlot(const ZUN::CObjectId& participantId) const
{
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_aSlots[i].Driver.IsEqual(participantId)) return i;
    return -1;
}

void Opponents::ApplySimulatedResult(ZUN::CObjectId& participantId, CAbsVehicleResults& results, bool partial,
                                     int32_t splitCount) const
{
    int32_t p = FindSlot(participantId);
    if (p < 0) return;
    const OpponentSlot& slot = m_aSlots[p];
    if (!partial) {
        for (int32_t j = 0; j < 4; ++j) {
            results.fPartialLapTime[j] = slot.Times[j];
            results.fBestPartialTime[j] = slot.Times[j];
        }
        results.iLap = 1;
        results.fBestLapBackup = results.fLapTime = results.fBestLap = results.fRaceTime = slot.Times[4];
    } else {
        // A place has five times: more laps than that would read past it.
        int32_t s = std::clamp(splitCount, 0, int32_t(OpponentSlot::kTimeCount));
        for (int32_t j = 0; j < s; ++j) results.fLapTimeHistory[j] = slot.Times[j];
        results.iLap = s;
        results.fBestLapBackup = results.fLapTime = results.fBestLap = slot.Times[0];
        // The last time taken serves as the race time: three splits store Times[0] to Times[2] as
        // laps and give Times[2] here. With no splits it is 0.
        results.fRaceTime = s > 0 ? slot.Times[s - 1] : 0.0f;
    }
    results.bFinish = !slot.Retired;
    // Assigned last, since FindSlot needs the id as it came in.
    participantId = slot.Driver;
}

void Opponents::ScaleStageSplit(int32_t split, int32_t difficulty, float ratio)
{
    if (split < 0 || split >= int32_t(OpponentSlot::kTimeCount)) return;
    float a = RubberbandMultiplier(m_aRubberbandSS[ClampDifficulty(difficulty)], ratio);
    // The times are multiplied in place, so a second call for the same split scales them again.
    for (OpponentSlot& slot : m_aSlots) slot.Times[split] *= a;
}

void Opponents::FitSlotsToParticipant(int32_t split, float time, const ZUN::CObjectId& participantId)
{
    if (split < 0 || split >= int32_t(OpponentSlot::kTimeCount)) return;
    int32_t p = FindSlot(participantId);
    if (p < 0) return;
    // Finds the base time at which the participant's own gap yields the given time. With gaps
    // 1.00, 1.02 and 1.05 and 51 seconds for the second place, c is 50 and the steps are 50, 51
    // and 52.5.
    float c = time / m_aGaps[p].MinTime;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        float step = m_aGaps[i].MinTime * c;
        // From the second split on, the step is added to the place's previous split, so splits
        // have to be fitted in ascending order.
        m_aSlots[i].Times[split] = split == 0 ? step : m_aSlots[i].Times[split - 1] + step;
    }
}

float Opponents::GetAISpeedParameter(const ZUN::CObjectId& participantId, int32_t difficulty) const
{
    // Without any entry the slowest setting holds.
    if (m_aAISpeedPar.Empty()) return AISpeedEntry().Parameter;
    int32_t p = FindSlot(participantId);
    if (p >= 0) {
        // A relative pace without any stage time in it, comparable with the thresholds. With
        // ranges 1.00, 1.05 and 1.10, a value of 1.07 first falls below 1.10 and takes the
        // parameter of the 1.05 entry; a value below 1.00 takes the first entry's.
        float v = m_aGaps[p].MinTime * m_afDifficulties[ClampDifficulty(difficulty)] * m_fScale;
        for (size_t i = 1; i < m_aAISpeedPar.Count(); ++i)
            if (m_aAISpeedPar[i].PerformanceRange > v) return m_aAISpeedPar[i - 1].Parameter;
    }
    // The last entry serves both a pace at or beyond the highest threshold and a participant who
    // has no place.
    return m_aAISpeedPar[m_aAISpeedPar.Count() - 1].Parameter;
}

bool Opponents::PilotSkillLess(const ZUN::CObjectId& stageId, const ZUN::CObjectId& a, const ZUN::CObjectId& b) const
{
    const DB::PilotSkillsList* skills = Skills();
    const DB::PilotSkills* ra = skills ? skills->Find(a) : nullptr;
    const DB::PilotSkills* rb = skills ? skills->Find(b) : nullptr;
    if (!ra || !rb) return true;
    // The less skilled driver comes first: with skills of 40 for a and 60 for b the answer is
    // true, and with equal skills it is false.
    return rb->GetSkill(stageId) > ra->GetSkill(stageId);
}

} // namespace GameData
