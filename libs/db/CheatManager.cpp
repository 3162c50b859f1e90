/*
 * Steps the registered debug cheats from the input. Update finds the action map, trying to load it
 * at most once until ForgetInput, lets two actions set or clear the on switch, then compares each
 * cheat's held state with the one stored in its entry; a handler runs only when the two differ.
 * Register keeps cheat numbers unique, and the lookups by number rely on that. ForgetInput clears
 * the switch, the stored states and the load attempt without running handlers, so the next Update
 * can start over with another input.
 */
#include "libs/db/CheatManager.h"

#include <string_view>

#include "libs/genericlib/Memory.h"
#include "libs/text/TextFileIo.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

CheatManager& CheatManager::GetInstance()
{
    static CheatManager instance;
    return instance;
}

const CheatManager::Entry* CheatManager::Find(int32_t number) const
{
    for (const Entry& entry : m_aCheats)
        if (entry.action.m_iNumber == number) return &entry;
    return nullptr;
}

void CheatManager::Register(const CheatAction& cheat)
{
    for (Entry& entry : m_aCheats)
        if (entry.action.m_iNumber == cheat.m_iNumber) {
            // The new entry starts inactive, so if its action is held while cheats are on, the
            // next Update runs its pressed handler.
            entry = Entry{cheat, false};
            return;
        }
    m_aCheats.PushBack(Entry{cheat, false});
}

bool CheatManager::Unregister(int32_t number)
{
    for (size_t i = 0; i < m_aCheats.Count(); ++i)
        if (m_aCheats[i].action.m_iNumber == number) {
            m_aCheats.RemoveAt(i);
            return true;
        }
    return false;
}

bool CheatManager::IsCheatActionActive(const ZUN::CInputManager& input, int mapIndex, int32_t number) const
{
    const Entry* entry = Find(number);
    if (!entry) return false;
    const ZUN::CInputAction* action = input.GetActionByHash(mapIndex, ZUN::Hash64(entry->action.m_szName.c_str()));
    return action && action->m_iValue != 0;
}

void CheatManager::ForgetInput()
{
    m_bOn = false;
    m_bMapTried = false;
    m_szLoadError.clear();
    for (Entry& entry : m_aCheats) entry.active = false;
}

bool CheatManager::IsActive(int32_t number) const
{
    const Entry* entry = Find(number);
    return entry && entry->active;
}

void CheatManager::Update(ZUN::CInputManager& input)
{
    int map = input.FindActionMap(kActionMapName, 0);
    if (map < 0 && !m_bMapTried) {
        m_bMapTried = true;
        // The installed game has its data files in archives only: the map is read through the
        // file layer like any data file.
        const TextFileIo::ReadResult file = TextFileIo::ReadWholeFile(kActionMapFile);
        std::string error;
        if (file.status == TextFileIo::kMissing)
            error = "not found";
        else if (file.status != TextFileIo::kRead)
            error = "unreadable";
        else if (!input.LoadActionMaps(std::string_view(reinterpret_cast<const char*>(file.data), file.size), &error) &&
                 error.empty())
            error = "refused";
        // Freed only after the load, as the string_view given to LoadActionMaps points into this
        // buffer.
        if (file.data) MemFreeAligned(file.data);
        if (!error.empty()) m_szLoadError = std::string(kActionMapFile) + ": " + error;
        map = input.FindActionMap(kActionMapName, 0);
    }
    if (map < 0) return;
    // Asked every frame of the program: the two switches' hashes are taken once.
    static const uint64_t enable = ZUN::Hash64("CHEAT_ENABLE");
    static const uint64_t disable = ZUN::Hash64("CHEAT_DISABLE");
    const auto held = [&](uint64_t hash) {
        const ZUN::CInputAction* action = input.GetActionByHash(map, hash);
        return action && action->m_iValue != 0;
    };
    if (held(enable)) m_bOn = true;
    // Tested second, so with both switches held the cheats end up off.
    if (held(disable)) m_bOn = false;
    if (!m_bOn) return;
    for (Entry& entry : m_aCheats) {
        const bool active = IsCheatActionActive(input, map, entry.action.m_iNumber);
        if (active == entry.active) continue;
        // Stored before the handler runs, so a handler that asks IsActive gets the new state.
        // Handlers run inside the walk over m_aCheats and must not register or unregister cheats.
        entry.active = active;
        const CheatHandler& handler = active ? entry.action.m_onPressed : entry.action.m_onReleased;
        if (handler) handler(entry.action.m_iNumber);
    }
}
