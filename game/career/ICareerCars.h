// The team's cars: the car the garage pages have selected, its livery and colours, its
// upgrade levels and the marks of newly offered levels, and the owned cars the show room
// rotates through.
#pragma once
#include <cstdint>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

class ICareerCars : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerCars;

    virtual void SetSelectedCar(const ZUN::CObjectId& car) = 0;
    virtual ZUN::CObjectId GetSelectedCar() const = 0;
    // 0 when the car or the upgrade has no entry.
    virtual int32_t GetUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade) const = 0;
    virtual bool IsNextUpgradeLevelNew(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car) const = 0;
    virtual void ClearUpgradeMark(const ZUN::CObjectId& upgrade, const ZUN::CObjectId& car) = 0;
    // The selected car's paint; the empty id when it has no car state.
    virtual ZUN::CObjectId GetLivery() const = 0;
    virtual ZUN::CObjectId GetPrimaryColor() const = 0;
    virtual ZUN::CObjectId GetSecondaryColor() const = 0;
    virtual ZUN::CObjectId GetThirdColor() const = 0;
    virtual void SetLivery(const ZUN::CObjectId& id) = 0;
    virtual void SetPrimaryColor(const ZUN::CObjectId& id) = 0;
    virtual void SetSecondaryColor(const ZUN::CObjectId& id) = 0;
    virtual void SetThirdColor(const ZUN::CObjectId& id) = 0;
    // One level more, up to the highest level the car's upgrade table offers.
    virtual void RaiseUpgradeLevel(const ZUN::CObjectId& car, const ZUN::CObjectId& upgrade) = 0;
    virtual void SetAllUpgradesToFirstLevel(const ZUN::CObjectId& car) = 0;
    // The next of the owned cars in shuffled order, a new shuffle once all were drawn; the
    // empty id when the player owns none.
    virtual ZUN::CObjectId DrawNextOwnedCar() = 0;
    virtual void AddOwnedCar(const ZUN::CObjectId& car) = 0;
    // The show room's step ("MainMenuStep", "PreRaceStep", "GarageStep") picks where its
    // car comes from; an unknown step changes nothing.
    virtual void SetCarProvider(const ZUN::CObjectId& step) = 0;
    // Shows the chosen source's car in the show room.
    virtual void ApplyProviderCar() = 0;
    virtual ZUN::CObjectId GetProviderCar() const = 0;
    virtual void RebuildOwnedCars() = 0;
};
