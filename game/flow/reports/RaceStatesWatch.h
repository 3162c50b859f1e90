// The race flow's states as they were entered while the director was in its race phase, and
// each car's finish as the flow saw it, over the program's run: what a run reports once the
// race is gone ("Qel2 race states: Challenge/LoadingIn, ...", "Qel2 race finishes: car 0 in
// T s[ after N laps], ..."), and when each race's extra time started on its race clock ("Qel2
// race extra time: from T s, ...": the online race starts it when the first other machine's
// result reaches it, which a loaded machine reads late). One watch for the process, following the director's state events
// from this library's start-up.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "fsm/FSMMenuStateEventsObserver.h"
#include "libs/genericlib/Publisher.h"

class CAbsRace;

class RaceStatesWatch : public FSMMenuStateEventsObserver {
public:
    static RaceStatesWatch& Get();
    void OnStateChanged(const char* flow, const char* from, const char* to, const FSMTagArray& fromTags,
                        const FSMTagArray& toTags) override;
    // "flow/state" comma-separated, and "car N in T s" comma-separated; empty before any.
    const std::string& GetStates() const { return m_states; }
    const std::string& GetFinishes() const { return m_finishes; }
    // "from T s" comma-separated: each extra time's start on its race's clock.
    const std::string& GetExtraTimes() const { return m_extraTimes; }
    void NoteExtraTime(float raceClock);
    // Each of the three lines that has anything to say.
    static void Print(std::FILE* out);

private:
    RaceStatesWatch();
    std::string m_states;
    std::string m_finishes;
    std::string m_extraTimes;
    const CAbsRace* m_pRace = nullptr;
    uint32_t m_uFinished = 0;
    SubscriberHelper<FSMMenuStateEventsObserver> m_following{this};
};
