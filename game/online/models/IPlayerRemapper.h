// What puts the rows of a players table into another order: it writes, for each shown row,
// the row of the underlying list that the table row shows.
#pragma once
#include <cstdint>

class IPlayerRemapper {
public:
    // The most players a session holds, and so the rows a remap table has.
    static constexpr uint32_t kTableSize = 16;

    virtual ~IPlayerRemapper() = default;
    // Writes the new order into the table (table row r shows list row table[r]); entries it
    // has no player for keep what they held.
    virtual void Remap(int32_t table[kTableSize]) = 0;
};
