/*
 * Turns the current roster into driver records and maps a focused index to the five cards around
 * it. ShowCarousel relies on CarouselIndices for the wrapping and looks each card's driver up in
 * the roster again by its key. The class keeps no state: everything comes from the arguments and
 * the database.
 */
#include "game/menu/controllers/DriverRoster.h"

#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"

bool DriverRoster::LoadDrivers(ZUN::CGrowableArray<DataView::Driver>& drivers, const IPlayerChoices* choices)
{
    if (!choices) return false;
    const DB::Roster* roster = DB::FindRoster(choices->GetCurrentRosterKey());
    if (!roster) return false;
    const size_t count = roster->GetCount(true);
    drivers.Clear();
    drivers.Resize(count);
    // Bounded by the real element count too, so a Resize that yields fewer than count elements is
    // not written past.
    for (size_t i = 0; i < count && i < drivers.Count(); ++i) {
        const DB::RosterEntry& entry = roster->GetAt(i);
        DataView::FillDriverRecord(drivers[i], DB::FindPilot(entry.m_oDriver), DB::FindVehicle(entry.m_oVehicle));
    }
    return true;
}

bool DriverRoster::CarouselIndices(size_t count, int32_t current, std::array<size_t, kCarouselCards>& out)
{
    if (count == 0) return false;
    const int64_t length = int64_t(count);
    for (size_t k = 0; k < kCarouselCards; ++k) {
        // The remainder taken once instead of adding the length again and again: a focus
        // far outside the list wraps in one step.
        int64_t index = (int64_t(current) - kCarouselCentre + int64_t(k)) % length;
        // The C++ remainder keeps the sign of the dividend, hence the correction. With count 3 and
        // current 0 the cards are 1, 2, 0, 1, 2: short lists repeat drivers. The 64-bit arithmetic
        // keeps a focus near the int32_t limits from overflowing.
        if (index < 0) index += length;
        out[k] = size_t(index);
    }
    return true;
}

void DriverRoster::ShowCarousel(IResources3dModule* resources, const IPlayerChoices* choices,
                                const ZUN::CGrowableArray<DataView::Driver>& drivers, int32_t current,
                                bool extraPerCard)
{
    if (!resources) return;
    ZUN::CGrowableArray<ZUN::CObjectId> driverIds, vehicleIds, extras;
    std::array<size_t, kCarouselCards> cards{};
    const bool any = CarouselIndices(drivers.Count(), current, cards);
    for (size_t k = 0; k < kCarouselCards; ++k) {
        DB::RosterEntry entry;
        // Without a list or choices the entry stays default-built and is pushed all the same, so
        // both id arrays hold five elements and keep matching positions.
        if (any && choices) entry = DB::FindRosterEntry(choices->GetCurrentRosterKey(), drivers[cards[k]].Key);
        driverIds.PushBack(entry.m_oDriver);
        vehicleIds.PushBack(entry.m_oVehicle);
        if (extraPerCard || k == 0) extras.PushBack(ZUN::CObjectId());
    }
    resources->SetMenuCars(kCarouselCentre, driverIds, vehicleIds, extras);
}
