// Small numbered values a platform keeps for each signed-in profile (its own statistics
// beside the game's), filed in the game-stats registry under "ProfileValueTable". The
// statistics module reads the current profile's values from it; on a platform that keeps
// none, no table is filed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/db/progression/Statistic.h"

namespace GameStats {

// One value of a profile: which one is asked and what it holds.
struct ProfileValue {
    int32_t Index = 0;
    int32_t Value = 0;
};

struct ProfileValueTable : dblib::Statistic {
    // One row per profile slot, each with this many values.
    static constexpr size_t kProfiles = 4;
    static constexpr size_t kValues = 16;

    const uint64_t* GetTypeId() const override;

    // The value of a signed-in profile's row; false for a profile or index out of range.
    bool Set(int32_t profile, int32_t index, int32_t value);
    // The profile's row starts kept (all values 0); false out of range.
    bool SignIn(int32_t profile);
    // The profile's row is dropped.
    void SignOut(int32_t profile);
    // Whether the profile has a row.
    bool Has(int32_t profile) const;
    // The first profile with a row (-1: none).
    int32_t GetFirstSignedIn() const;
    // The values of the profile's row as a block the career keeps in its shared save file
    // ("Profile"): kValues 32-bit values; null for a profile out of range.
    int32_t* GetRowValues(int32_t profile) { return InRange(profile) ? m_aRows[profile].aValues : nullptr; }
    static constexpr size_t kRowBytes = kValues * sizeof(int32_t);
    // Copies the asked value out; false without the profile's row or for an index out of
    // range (out left as it was).
    bool Get(int32_t profile, ProfileValue& out) const;

private:
    struct Row {
        bool bKept = false;
        int32_t aValues[kValues] = {};
    };
    static bool InRange(int32_t profile) { return profile >= 0 && size_t(profile) < kProfiles; }
    Row m_aRows[kProfiles];
};

} // namespace GameStats
