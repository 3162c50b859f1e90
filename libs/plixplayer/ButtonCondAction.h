// One condition action of a button: the state changes it fires on and the script actions
// it runs then (a page's button jumps its movie to the next page's label on release).
#pragma once
#include <cstdint>

class CXR_ZAction;
class CXR_ZButton;

class CXR_ZButtonCondAction {
public:
    static constexpr int kConditionCount = 9;
    // Condition bytes, in file order: the first flag byte from bit 7 down, then bit 0 of
    // the second.
    enum eCondition {
        kIdleToOverDown, kOutDownToIdle, kOutDownToOverDown, kOverDownToOutDown, kOverDownToOverUp,
        kOverUpToOverDown, kOverUpToIdle, kIdleToOverUp, kOverDownToIdle,
    };

    // From the two flag bytes of a button's condition record.
    void SetFlags(uint8_t first, uint8_t second);
    // Whether the record fires when the button goes from one navigation state to another
    // (1 normal, 2 focused, 4 pressed).
    bool Fires(int32_t from, int32_t to) const;
    // Whether condition `index` fires for that change.
    static bool ConditionFires(int index, int32_t from, int32_t to);

    // Appends after this one; false when a next one is already set.
    bool SetNext(CXR_ZButtonCondAction* next);
    CXR_ZButtonCondAction* GetNext() const { return m_pNext; }

    uint8_t m_aConditions[kConditionCount] = {};
    uint8_t m_uiKeyCode = 0; // read, never used
    CXR_ZAction* m_pActions = nullptr;
    CXR_ZButton* m_pButton = nullptr;

private:
    CXR_ZButtonCondAction* m_pNext = nullptr;
};
