// The player's own records (drivers, teams, game styles, photo presets, set-up presets)
// that the database's look-ups merge with its lists while their holders live; the game
// data registers them here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace DB {

template <typename I>
class ICustomRecords {
public:
    virtual ~ICustomRecords() = default;
    virtual size_t GetCount() const = 0;
    // Null past the end.
    virtual const I* GetAt(size_t index) const = 0;
};

// Player slots that may stand empty (not yet filled by the player).
template <typename I>
class ICustomSlots {
public:
    virtual ~ICustomSlots() = default;
    // The first slot with that id; null when none.
    virtual const I* Find(const ZUN::CObjectId& id) const = 0;
    // Null past the end.
    virtual const I* GetAt(size_t index) const = 0;
    // Every slot, or only the filled ones.
    virtual size_t Count(bool includeEmpty) const = 0;
};

// Slots that the look-ups can also walk by rank among the filled ones.
template <typename I>
class ICustomRankedSlots : public ICustomSlots<I> {
public:
    // With `includeEmpty` the slot at `rank`; otherwise the rank-th filled slot (from 0).
    // Null past the end.
    virtual const I* GetNonEmpty(size_t rank, bool includeEmpty) const = 0;
    // How many filled slots come before the slot, less one when the slot itself is empty;
    // -1 past the end.
    virtual int32_t NonEmptyRank(size_t index) const = 0;
};

} // namespace DB
