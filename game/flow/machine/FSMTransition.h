// One row of a state's transition table: the event that fires it, the condition it needs,
// where it leads and the label handed to the state it enters.
#pragma once
#include <cstdint>

#include "platform/engine/String.h"

class CFSMState;

using FSMGuardFn = bool (*)(CFSMState* state);
using FSMExtendedGuardFn = bool (*)(CFSMState* state, const char* eventName, uint32_t userData);

struct FSMTransition {
    // Event names and labels are at most 31 characters, as the cursors hold them. The
    // transition keeps its own copies, so the caller's texts need not outlive it.
    static constexpr size_t kTextCapacity = 32;

    // Empty: the transition fires on any event not matched earlier in the table.
    ZUN::TFixedStringA<kTextCapacity> eventName;
    ZUN::TFixedStringA<kTextCapacity> label;
    FSMGuardFn pGuard = nullptr;
    // Called instead of the plain guard when set.
    FSMExtendedGuardFn pExtendedGuard = nullptr;
    uint32_t userData = 0;
    // Null: back to the state's return state.
    CFSMState* pTarget = nullptr;
    int32_t kind = 1;
    // Set: entering the target does not make the source its return state.
    bool bNoHistory = false;

    bool HasLabel() const { return !label.empty(); }
    // The event name matches ignoring case, or the transition takes any event.
    bool MatchesEvent(const char* name) const;
    bool GuardPasses(CFSMState* state, const char* name) const;
};
