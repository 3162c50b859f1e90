// The state list of a computer driver: its driving states in creation order (that order is
// the state index of the state records) and the current one; run once per AI update.
#pragma once
#include <cstdint>

#include "libs/gamelib/GameFSMState.h"
#include "libs/genericlib/GrowableArray.h"

class GameFSM {
public:
    // The state index that names no state.
    static constexpr uint8_t kNoState = 255;
    // A byte index with 255 reserved leaves room for this many.
    static constexpr size_t kMaxStates = 127;

    GameFSM() = default;
    GameFSM(const GameFSM&) = delete;
    GameFSM& operator=(const GameFSM&) = delete;
    ~GameFSM() { Destroy(); }

    // Owned; false (and the state freed) past kMaxStates or when memory runs out.
    bool Add(GameFSMState* state);
    // The first state in list order with the id, or null.
    GameFSMState* FindState(const ZUN::CObjectId& id) const;
    // Nothing when the current state has the id; otherwise that state becomes current and
    // is entered. An id no state has leaves no current state.
    void ChangeState(const ZUN::CObjectId& id);
    // The hash of the name; the null id for a null or empty name.
    void ChangeStateByName(const char* name);
    // The current state's update, then its evaluation; a successor is entered at once (its
    // first update comes with the next step).
    void Step();
    uint8_t GetCurrentIndex() const;
    // The state at the index becomes current without being entered; kNoState (or any
    // index past the list) leaves none.
    void SetCurrentByIndex(uint8_t index);
    GameFSMState* GetCurrent() const { return Current; }
    // The current state's name, or "" without one.
    const char* GetCurrentName() const { return Current ? Current->GetName() : ""; }
    size_t GetCount() const { return States.Count(); }
    GameFSMState* GetState(size_t index) const { return index < States.Count() ? States[index] : nullptr; }

    // Frees every state; Destroy frees the storage too.
    void Clear();
    void Destroy();

private:
    ZUN::CGrowableArray<GameFSMState*> States;
    GameFSMState* Current = nullptr;
};
