// An achievement for tests that never unlocks and counts the events that made it check:
// whether a part of the game reports an event to the achievements.
#pragma once
#include "libs/db/progression/Unlockable.h"

namespace dbtest {

class EventCounter : public dblib::Unlockable {
public:
    EventCounter(const char* event, int* counter) : m_pCounter(counter) { m_szContext = event; }
    void OnUnlocked() override {}
    bool Check() override
    {
        ++*m_pCounter;
        return false;
    }

private:
    int* m_pCounter;
};

} // namespace dbtest
