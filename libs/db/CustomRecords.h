// The player's own records (drivers, teams) that the database's look-ups merge with its
// lists while the player's profile is loaded; the game data registers them here.
#pragma once
#include <cstddef>

namespace DB {

template <typename I>
class ICustomRecords {
public:
    virtual ~ICustomRecords() = default;
    virtual size_t GetCount() const = 0;
    // Null past the end.
    virtual const I* GetAt(size_t index) const = 0;
};

} // namespace DB
