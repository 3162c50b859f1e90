// An object shown in one of seven states (menu entries that may be disabled, locked,
// highlighted ...), and the state names the data use.
#pragma once
#include <cstdint>

class CXR_ZOMultiStateObject {
public:
    enum EState : int32_t {
        kDefault = 0,
        kDisabled = 1,
        kSelected = 2, // has no name in data
        kNotSelected = 3,
        kLocked = 4,
        kHighlighted = 5,
        kHidden = 6,
        kStateCount = 7
    };
    // "All states" for the operations that take a state.
    static constexpr int32_t kAllStates = 99;

    virtual ~CXR_ZOMultiStateObject() = default;
    virtual void SetState(int32_t state) = 0;
    virtual int32_t GetState() const = 0;

    // "DEFAULT", "DISABLED", "NOT_SELECTED", "LOCKED", "HIGHLIGHTED", "HIDDEN" (exact);
    // any other name is the default state.
    static int32_t ParseState(const char* name);
};
