// The career's statistics as one reflected record, published as "QelCareerStats" so that
// the achievements' query conditions read its members by name ("QelCareerStats/
// ReputationLevel"). Refresh condenses the other career modules and the career record;
// the macro controller books completed rallies.
#pragma once
#include <cstdint>

#include "game/career/ICareerStats.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {
class CareerConfig;
}

class CareerStatsModule : public ICareerStats {
public:
    static constexpr const ZUN::TypeDescriptor& kClassType = CareerTypes::kCareerStatsModule;
    static constexpr const char* kPublishedName = "QelCareerStats";

    // Ids are the two hash words of an object id.
    struct Sponsor {
        uint64_t SponsorID = 0;
        ZUN_METADATA_DECLARE(Sponsor);
    };
    struct MaxedCar {
        uint64_t CarID = 0;
        int32_t CountDummyVar = 0;
        ZUN_METADATA_DECLARE(MaxedCar);
    };
    struct Event {
        uint64_t EventID = 0;
        int32_t Value = -1;
        uint64_t EventType = 0;
        ZUN_METADATA_DECLARE(Event);
    };
    struct CompletedRally {
        uint64_t RallyID = 0;
        uint64_t EventID = 0;
        ZUN_METADATA_DECLARE(CompletedRally);
    };
    struct PalmaresList {
        ZUN::CGrowableArray<Event> Palmares;
        ZUN_METADATA_DECLARE(PalmaresList);
    };
    struct UnlockedSponsorsList {
        ZUN::CGrowableArray<Sponsor> Sponsors;
        ZUN_METADATA_DECLARE(UnlockedSponsorsList);
    };
    struct CompletedRallyList {
        ZUN::CGrowableArray<CompletedRally> Rallies;
        ZUN_METADATA_DECLARE(CompletedRallyList);
    };
    struct MaxedCarList {
        ZUN::CGrowableArray<MaxedCar> Cars;
        ZUN_METADATA_DECLARE(MaxedCarList);
    };

    // One palmares entry per career event of the database (value -1), then published.
    CareerStatsModule();
    ~CareerStatsModule() override;
    CareerStatsModule(const CareerStatsModule&) = delete;
    CareerStatsModule& operator=(const CareerStatsModule&) = delete;

    void SetCareer(GameData::CareerConfig* career) { m_pCareer = career; }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kClassType; }
    // Everything but the completed rallies, from the career record and the modules the
    // owning controller finds.
    void Refresh() override;

    // Once per rally of an event.
    void AddCompletedRally(const ZUN::CObjectId& rally, const ZUN::CObjectId& event);

    static uint64_t IdOf(const ZUN::CObjectId& id);

    int32_t CurrentSeason = 0;
    bool CustomLiveryAndColors = false;
    PalmaresList Palmares;
    int32_t TeamDevelopmentLevel = 0;
    int32_t TeamEfficiencyLevel = 0;
    UnlockedSponsorsList UnlockedSponsors;
    CompletedRallyList CompletedRallies;
    int32_t NumFiredStaffMembers = 0;
    int32_t ReputationLevel = 0;
    MaxedCarList MaxUpgradedCars;
    bool WonAllEvents = false;
    ZUN_METADATA_DECLARE(CareerStatsModule);

private:
    GameData::CareerConfig* m_pCareer = nullptr;
};
