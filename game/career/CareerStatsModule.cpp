/*
 * Gathers career progress from the database, the career record and the other career modules into
 * public fields that are registered for lookup by name. The constructor sizes the lists and
 * publishes the object, and the destructor withdraws it. Refresh is the main path: it re-reads its
 * sources and overwrites the fields, and what it can't reach because a module or the career is
 * absent mostly keeps its earlier value. Completed rallies arrive separately through
 * AddCompletedRally and are not touched by Refresh.
 */
#include "game/career/CareerStatsModule.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/PublishNamedObject.h"

ZUN_METADATA_DEFINE(CareerStatsModule::Sponsor, "CareerStatsModule::Sponsor")
{
    c.Member("SponsorID", &CareerStatsModule::Sponsor::SponsorID);
}

ZUN_METADATA_DEFINE(CareerStatsModule::MaxedCar, "CareerStatsModule::MaxedCar")
{
    c.Member("CarID", &CareerStatsModule::MaxedCar::CarID);
    c.Member("CountDummyVar", &CareerStatsModule::MaxedCar::CountDummyVar);
}

ZUN_METADATA_DEFINE(CareerStatsModule::Event, "CareerStatsModule::Event")
{
    c.Member("EventID", &CareerStatsModule::Event::EventID);
    c.Member("Value", &CareerStatsModule::Event::Value);
    c.Member("EventType", &CareerStatsModule::Event::EventType);
}

ZUN_METADATA_DEFINE(CareerStatsModule::CompletedRally, "CareerStatsModule::CompletedRally")
{
    c.Member("RallyID", &CareerStatsModule::CompletedRally::RallyID);
    c.Member("EventID", &CareerStatsModule::CompletedRally::EventID);
}

ZUN_METADATA_DEFINE(CareerStatsModule::PalmaresList, "CareerStatsModule::PalmaresList")
{
    c.Member("Palmares", &CareerStatsModule::PalmaresList::Palmares);
}

ZUN_METADATA_DEFINE(CareerStatsModule::UnlockedSponsorsList, "CareerStatsModule::UnlockedSponsorsList")
{
    c.Member("Sponsors", &CareerStatsModule::UnlockedSponsorsList::Sponsors);
}

ZUN_METADATA_DEFINE(CareerStatsModule::CompletedRallyList, "CareerStatsModule::CompletedRallyList")
{
    c.Member("Rallies", &CareerStatsModule::CompletedRallyList::Rallies);
}

ZUN_METADATA_DEFINE(CareerStatsModule::MaxedCarList, "CareerStatsModule::MaxedCarList")
{
    c.Member("Cars", &CareerStatsModule::MaxedCarList::Cars);
}

// The strings are the names a query path has to match, so changing one breaks the conditions that
// use it even though the code still compiles. m_pCareer is deliberately not part of the reflected
// record.
ZUN_METADATA_DEFINE(CareerStatsModule, "CareerStatsModule")
{
    c.Member("CurrentSeason", &CareerStatsModule::CurrentSeason);
    c.Member("CustomLiveryAndColors", &CareerStatsModule::CustomLiveryAndColors);
    c.Member("Palmares", &CareerStatsModule::Palmares);
    c.Member("TeamDevelopmentLevel", &CareerStatsModule::TeamDevelopmentLevel);
    c.Member("TeamEfficiencyLevel", &CareerStatsModule::TeamEfficiencyLevel);
    c.Member("UnlockedSponsors", &CareerStatsModule::UnlockedSponsors);
    c.Member("CompletedRallies", &CareerStatsModule::CompletedRallies);
    c.Member("NumFiredStaffMembers", &CareerStatsModule::NumFiredStaffMembers);
    c.Member("ReputationLevel", &CareerStatsModule::ReputationLevel);
    c.Member("MaxUpgradedCars", &CareerStatsModule::MaxUpgradedCars);
    c.Member("WonAllEvents", &CareerStatsModule::WonAllEvents);
}

uint64_t CareerStatsModule::IdOf(const ZUN::CObjectId& id) { return id.Get64(); }

// Publishing comes last, so nobody can look the record up by name before its lists are set up. The
// registry gets the object's own address, which therefore has to stay put while the name is bound.
CareerStatsModule::CareerStatsModule()
{
    const size_t events = DB::GetCareerEventCount();
    // Resized, not just reserved: entry i belongs to database event i, and Refresh writes results
    // back by that same index.
    Palmares.Palmares.Resize(events);
    for (size_t i = 0; i < events; ++i) {
        Event& entry = Palmares.Palmares[i];
        // The -1 stands for no result yet. An event slot without a record keeps it, together with
        // zero ids.
        entry.Value = -1;
        if (const DB::CareerEvent* record = DB::GetCareerEvent(i)) {
            entry.EventID = IdOf(record->GetId());
            entry.EventType = IdOf(record->m_oType);
        }
    }
    // These three lists start empty, and only their capacity is set here.
    UnlockedSponsors.Sponsors.Reserve(DB::GetCareerSponsorCount());
    CompletedRallies.Rallies.Reserve(10 * events);
    MaxUpgradedCars.Cars.Reserve(DB::GetCareerVehicleCount());
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kPublishedName, this);
}

CareerStatsModule::~CareerStatsModule()
{
    // The binding is removed so that the registry doesn't keep the address of a destroyed object.
    const ZUN::RegistryBinding* binding = ::GetGlobalMetadataRegistry()->Find(kPublishedName);
    // A later module may have taken the name; its binding stays.
    if (binding && binding->pObject == static_cast<void*>(this)) ::GetGlobalMetadataRegistry()->Unregister(kPublishedName);
}

// The pair of ids is the key. The same rally in two events gives two entries, while booking one
// pair twice leaves a single entry. The search is linear over the rallies booked so far.
void CareerStatsModule::AddCompletedRally(const ZUN::CObjectId& rally, const ZUN::CObjectId& event)
{
    const uint64_t rallyId = IdOf(rally), eventId = IdOf(event);
    for (const CompletedRally& entry : CompletedRallies.Rallies)
        if (entry.RallyID == rallyId && entry.EventID == eventId) return;
    CompletedRallies.Rallies.PushBack(CompletedRally{rallyId, eventId});
}

// Can be called repeatedly, since lists are rebuilt and numbers overwritten rather than added to.
// The modules are looked up anew on each call, and without a handler only the parts that rest on
// the career record and the database are updated.
void CareerStatsModule::Refresh()
{
    CMacroController* handler = GetHandler();
    ICareerCars* cars = handler ? handler->GetModule<ICareerCars>() : nullptr;
    const ICareerUnlockableItemsModule* unlocks = handler ? handler->GetModule<ICareerUnlockableItemsModule>() : nullptr;
    const ICareerBuyableItemsModule* buyable = handler ? handler->GetModule<ICareerBuyableItemsModule>() : nullptr;

    // The record counts seasons from 0 and the statistic from 1, so index 0 is shown as season 1.
    if (m_pCareer) CurrentSeason = int32_t(m_pCareer->GetSeasonIndex()) + 1;

    const DB::CareerSettings* settings = DB::GetCareerSettings();
    if (cars && settings && !cars->GetSelectedCar().IsEmpty()) {
        const DB::CareerCustomCarData& defaults = settings->m_DefaultCustomCarData;
        // An id counts as the player's own when it is set and differs from the default; an empty
        // id does not count.
        auto own = [](const ZUN::CObjectId& id, const ZUN::CObjectId& standard) {
            return !id.IsEmpty() && id.Get64() != standard.Get64();
        };
        // The livery and all three colours have to differ from the defaults at once. The flag is
        // only ever raised here, so going back to a default look later does not take it away.
        if (own(cars->GetLivery(), defaults.m_oLivery) && own(cars->GetPrimaryColor(), defaults.m_oPrimaryColor) &&
            own(cars->GetSecondaryColor(), defaults.m_oSecondaryColor) &&
            own(cars->GetThirdColor(), defaults.m_oThirdColor))
            CustomLiveryAndColors = true;
    }

    size_t wins = 0;
    const size_t events = DB::GetCareerEventCount();
    for (size_t i = 0; i < events && i < Palmares.Palmares.Count(); ++i) {
        const DB::CareerEvent* record = DB::GetCareerEvent(i);
        int32_t position = -1;
        // Without a stored result the entry keeps the value it had, which is -1 until a first
        // result arrives.
        if (!record || !m_pCareer || !m_pCareer->Palmares.GetPalmaresResult(record->GetId(), position)) continue;
        // Positions come in counted from 0 and are stored counted from 1: position 0 becomes Value
        // 1 and counts as a win, position 2 becomes Value 3.
        Palmares.Palmares[i].Value = position + 1;
        if (position == 0) ++wins;
    }
    // Compared with the database's full event count, so a single event without a result is enough
    // to make this false.
    WonAllEvents = wins == events;

    // Cleared before the check for the unlock module, so the list ends up empty when that module
    // is absent.
    UnlockedSponsors.Sponsors.Clear();
    for (size_t i = 0; unlocks && i < DB::GetCareerSponsorCount(); ++i) {
        const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i);
        if (sponsor && unlocks->IsItemUnlocked(ICareerUnlockableItemsModule::kSponsor, sponsor->GetId()))
            UnlockedSponsors.Sponsors.PushBack(Sponsor{IdOf(sponsor->GetId())});
    }

    // The garage's development and the office's efficiency, as the office adds them up.
    if (const ICareerOffice* office = handler ? handler->GetModule<ICareerOffice>() : nullptr) {
        TeamDevelopmentLevel = office->GetSkillTotal2(GameData::CareerIds::kGarage);
        TeamEfficiencyLevel = office->GetSkillTotal3(GameData::CareerIds::kOffice);
    }

    if (m_pCareer) {
        NumFiredStaffMembers = m_pCareer->m_CareerOffice.GetFiredMemberTotal();
        // The statistic holds the level the database assigns to the reputation points, not the
        // points themselves.
        ReputationLevel = DB::GetCareerReputationLevel(m_pCareer->PlayerState.Reputation);
    }

    MaxUpgradedCars.Cars.Clear();
    const size_t upgrades = DB::GetCareerUpgradeCount();
    for (size_t i = 0; cars && buyable && i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* vehicle = DB::GetCareerVehicle(i);
        // Only cars the player has bought are considered.
        if (!vehicle || !buyable->IsBought(ICareerBuyableItemsModule::kCar, vehicle->GetId())) continue;
        size_t maxed = 0;
        for (size_t u = 0; u < upgrades; ++u) {
            const DB::CareerUpgrade* upgrade = DB::GetCareerUpgrade(u);
            // The highest level depends on the car's category as well as on the upgrade, so it is
            // looked up for each pair.
            if (upgrade && DB::GetCareerUpgradeMaxLevel(vehicle->m_oCategory, upgrade->GetId()) ==
                               cars->GetUpgradeLevel(vehicle->GetId(), upgrade->GetId()))
                ++maxed;
        }
        // Every upgrade must be at its top level: with 6 upgrades and 5 of them maxed the car is
        // left out.
        if (maxed == upgrades) MaxUpgradedCars.Cars.PushBack(MaxedCar{IdOf(vehicle->GetId()), 0});
    }
}
