// Draws items of one random-object type by their weights: optionally the type's default
// item first after a reset, optionally without repeating an item before every item that can
// come has come. Seeded from the performance counter (menu choices are never replayed).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/flow/modules/RandomObject.h"
#include "libs/genericlib/ObjectId.h"

class RandomObjectPicker {
public:
    // The drawn values stay below this, so cumulative weights read as fractions of 1.
    static constexpr float kValueScale = 0.9999f;

    void Init(bool defaultFirst, bool noRepeat);
    // The table drawn from (not owned); the picker starts over.
    void SetProvider(const RandomObject::IDataProvider* provider);
    // A new seed from the performance counter, nothing drawn yet, the default first again.
    void Reset();
    // The empty id without a provider or for an empty type.
    ZUN::CObjectId Draw();
    // The next index the generator and the table give (0 without a provider); with
    // NoRepeat one not drawn in this cycle.
    size_t Next();

    // The generator's state, so that tests can repeat a sequence of draws.
    void SetState(uint32_t state) { m_state = state; }
    uint32_t GetState() const { return m_state; }
    bool IsDefaultFirst() const { return DefaultFirst; }
    bool IsNoRepeat() const { return NoRepeat; }
    bool IsFirstPending() const { return FirstPending; }
    size_t GetDrawnCount() const { return m_drawn.size(); }
    const RandomObject::IDataProvider* GetProvider() const { return m_pProvider; }

private:
    // One step of the generator: a value in [0, kValueScale).
    float NextValue();
    bool IsDrawn(size_t index) const;
    // How many entries a value below kValueScale can reach (an entry of no weight, or one
    // past the whole range, can never come).
    size_t CountReachable() const;
    bool IsReachable(size_t index) const;

    const RandomObject::IDataProvider* m_pProvider = nullptr;
    uint32_t m_state = 0;
    bool DefaultFirst = false;
    bool NoRepeat = false;
    bool FirstPending = true;
    ZUN::CObjectId m_empty;
    std::vector<uint32_t> m_drawn;
};
