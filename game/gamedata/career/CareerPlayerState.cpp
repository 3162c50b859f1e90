// The career player's money, reputation and respect.
#include "game/gamedata/career/CareerPlayerState.h"

#include <algorithm>

#include "libs/db/CareerQueries.h"

namespace GameData {

ZUN_METADATA_DEFINE(CareerPlayerState, "GameData::CareerPlayerState")
{
    c.Member("Money", &CareerPlayerState::Money);
    c.Member("Reputation", &CareerPlayerState::Reputation);
    c.Member("Respect", &CareerPlayerState::Respect);
    c.Member("QELVehicle", &CareerPlayerState::QELVehicle);
    c.Member("CanChangeQelVehicle", &CareerPlayerState::CanChangeQelVehicle);
}

namespace {

// The sum, kept within [INT32_MIN, cap] without overflowing on the way.
int32_t AddCapped(int32_t value, int32_t amount, int32_t cap)
{
    const int64_t sum = int64_t(value) + int64_t(amount);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, cap));
}

} // namespace

CareerPlayerState::CareerPlayerState()
{
    // Respect is earned with a maker (the respect tables name the maker each row raises)
    // and asked of a maker (a team opens at its car maker's respect): one entry a maker.
    if (const DB::Database* db = DB::GetQueriedDatabase()) {
        const auto& makers = db->m_ManufacturerList;
        for (size_t i = 0; i < makers.GetItemCount(); ++i)
            if (const DB::Manufacturer* m = makers.GetItem(i)) Respect.InsertOrAssign(m->GetId(), 0);
    }
    Reset();
}

void CareerPlayerState::Changed()
{
    if (m_pListener) m_pListener->OnPlayerStateChanged();
}

void CareerPlayerState::AddMoney(int32_t amount)
{
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    Money = AddCapped(Money, amount, settings ? settings->m_iMaxMoney : INT32_MAX);
    Changed();
}

void CareerPlayerState::AddReputation(int32_t amount)
{
    // The one career maximum of the database caps both.
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    Reputation = AddCapped(Reputation, amount, settings ? settings->m_iMaxMoney : INT32_MAX);
    Changed();
}

void CareerPlayerState::SpendMoney(uint32_t amount)
{
    Money = int64_t(Money) < int64_t(amount) ? 0 : int32_t(int64_t(Money) - int64_t(amount));
    Changed();
}

void CareerPlayerState::SetQelVehicle(const ZUN::CObjectId& vehicle)
{
    QELVehicle = vehicle;
    Changed();
}

void CareerPlayerState::Reset()
{
    Money = 0;
    Reputation = 0;
    QELVehicle = ZUN::CObjectId();
    CanChangeQelVehicle = true;
    m_pListener = nullptr;
    for (auto& entry : Respect) entry.value = 0;
}

int32_t CareerPlayerState::GetRespect(const ZUN::CObjectId& key) const
{
    const int32_t* value = Respect.Get(key);
    return value ? *value : 0;
}

void CareerPlayerState::AddRespect(const ZUN::CObjectId& key, int32_t amount)
{
    if (int32_t* value = Respect.Get(key)) *value = AddCapped(*value, amount, INT32_MAX);
}

} // namespace GameData
