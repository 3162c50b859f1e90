/*
 * Describes the configuration set to the metadata system and looks after the records it points to.
 * After loading, DropUnusable removes null entries and refused count-downs, so that later users
 * find complete lists. DeleteRecords frees the whole tree from the leaves up.
 */
#include "game/race/RaceConfSet.h"

#include <cstdio>

#include "game/race/SemaphoreRaceState.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(RaceConfig, "RaceConfig")
{
    c.Member("Mode", &RaceConfig::Mode);
    c.Member("FSM", &RaceConfig::FSM);
    c.Member("PlayElement", &RaceConfig::m_aPlayElements);
}

ZUN_METADATA_DEFINE(RaceConfSet, "RaceConfSet")
{
    c.Member("RaceConfig", &RaceConfSet::m_aConfigs);
    c.Member("GlobalPlayElement", &RaceConfSet::m_aGlobalPlayElements);
}

// The result points into m_aConfigs and is valid only while that array is unchanged.
const RaceConfig* RaceConfSet::Find(const ZUN::CObjectId& mode) const
{
    for (const RaceConfig& config : m_aConfigs)
        if (config.Mode == mode) return &config;
    return nullptr;
}

namespace {

template <typename T>
void DropNull(ZUN::CGrowableArray<T*>& list, const std::string& where, std::vector<std::string>& notes)
{
    // Runs from the back so that a removal does not move entries still to be checked, and the
    // noted indices are those before any removal: nulls at 1 and 3 are noted as 3, then 1.
    for (size_t i = list.Count(); i-- > 0;) {
        if (list[i]) continue;
        list.RemoveAt(i);
        notes.push_back(where + ": record " + std::to_string(i) + " has a \"ClassID\" of no known class");
    }
}

template <typename T>
void DeleteAll(ZUN::CGrowableArray<T*>& list)
{
    for (T* record : list) MemDeleteObject(record);
    list.Clear();
}

std::string ModeText(const ZUN::CObjectId& mode)
{
    // Room for "mode ", 16 hex digits and the terminator, 22 characters in all.
    char text[32];
    std::snprintf(text, sizeof text, "mode %08X%08X", mode.High(), mode.Low());
    return text;
}

} // namespace

std::vector<std::string> RaceConfSet::DropUnusable()
{
    std::vector<std::string> notes;
    DropNull(m_aGlobalPlayElements, "GlobalPlayElement", notes);
    for (RaceConfig& config : m_aConfigs) {
        const std::string mode = ModeText(config.Mode);
        DropNull(config.m_aPlayElements, mode + " PlayElement", notes);
        DropNull(config.FSM.Element, mode + " FSM Element", notes);
        // Must come before the loop below, which uses each state without a null check. State
        // numbers in the later notes therefore count the list without its nulls.
        DropNull(config.FSM.State, mode + " FSM State", notes);
        for (size_t i = config.FSM.State.Count(); i-- > 0;) {
            RaceState::Config* state = config.FSM.State[i];
            DropNull(state->Element, mode + " state " + std::to_string(i) + " Element", notes);
            auto* countdown = dynamic_cast<SemaphoreRaceState::Config*>(state);
            const std::string fault = countdown ? countdown->CheckSteps() : std::string();
            // An empty text means that the steps can run, or that the state is no count-down.
            if (fault.empty()) continue;
            // A count-down that cannot reach its start would never start the race.
            notes.push_back(mode + " count-down state " + std::to_string(i) + " refused: " + fault);
            // The state holds the only list of its elements, so they are freed before it.
            DeleteAll(state->Element);
            MemDeleteObject(state);
            config.FSM.State.RemoveAt(i);
        }
    }
    return notes;
}

void RaceConfSet::DeleteRecords()
{
    DeleteAll(m_aGlobalPlayElements);
    for (RaceConfig& config : m_aConfigs) {
        DeleteAll(config.m_aPlayElements);
        DeleteAll(config.FSM.Element);
        for (RaceState::Config* state : config.FSM.State)
            if (state) DeleteAll(state->Element);
        DeleteAll(config.FSM.State);
    }
    m_aConfigs.Clear();
}
