/*
 * Keeps one fixed row of values per profile slot, with a flag that says whether the row is in use.
 * SignIn has to come before Set and Get, since both refuse a row whose flag is off. SignOut puts
 * the row back to its defaults, so nothing carries over to the next sign-in.
 */
#include "game/gamedata/stats/ProfileValueTable.h"

#include "platform/engine/Hash.h"

namespace GameStats {

namespace {
constexpr uint64_t kProfileValueTableId = ZUN::Hash64("ProfileValueTable");
}

const uint64_t* ProfileValueTable::GetTypeId() const { return &kProfileValueTableId; }

bool ProfileValueTable::SignIn(int32_t profile)
{
    if (!InRange(profile)) return false;
    // Signing in again also wipes the values already set.
    m_aRows[profile] = Row();
    m_aRows[profile].bKept = true;
    return true;
}

void ProfileValueTable::SignOut(int32_t profile)
{
    if (InRange(profile)) m_aRows[profile] = Row();
}

bool ProfileValueTable::Has(int32_t profile) const { return InRange(profile) && m_aRows[profile].bKept; }

int32_t ProfileValueTable::GetFirstSignedIn() const
{
    for (size_t i = 0; i < kProfiles; ++i)
        if (m_aRows[i].bKept) return int32_t(i);
    return -1;
}

bool ProfileValueTable::Set(int32_t profile, int32_t index, int32_t value)
{
    // The sign test precedes the cast, and 15 is the last index accepted.
    if (!Has(profile) || index < 0 || size_t(index) >= kValues) return false;
    m_aRows[profile].aValues[index] = value;
    return true;
}

bool ProfileValueTable::Get(int32_t profile, ProfileValue& out) const
{
    if (!Has(profile) || out.Index < 0 || size_t(out.Index) >= kValues) return false;
    out.Value = m_aRows[profile].aValues[out.Index];
    return true;
}

} // namespace GameStats
