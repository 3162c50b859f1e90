// The requests that name a participant's resources (its car, crew, cockpit and hands, a
// phantom car) from its ids, its default-asset key, its custom car and the graphic
// descriptions: equal requests name the same resource, so the construction steps build
// them again later to find what was made. Player texts enter requests only as values.
#pragma once
#include <cstdint>

#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/SetParameter.h"
#include "game3d/resources/VehicleCustomization.h"

namespace ResourceManagement {

// "CarId": the car's name; false for a car the descriptions do not list.
bool BuildCarIdParams(const ZUN::CObjectId& vehicleId, ResourceParams& request);
// A nested "WheelThread" request with the tyre's "Brand"; false for an unlisted tyre.
bool BuildTyreBrandParams(const ZUN::CObjectId& tyreId, ResourceParams& request);
// The crew's text: the custom team's name (custom crew and team flag), else the driver's
// name; "000" and false when that entry is not listed.
bool GetCrewIdText(const ZUN::CObjectId& pilotId, const VehicleCustomization* customization, ZUN::TString& text);

// The car of a driver of the database; missing entries give the default assets.
bool BuildCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                    int32_t participantIndex, ResourceParams& request);
// The car of a player-made driver.
bool BuildCustomCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey,
                          const VehicleCustomization& customization, ResourceParams& request);
bool BuildPhantomCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey, int32_t phantomIndex,
                           ResourceParams& request);
// Nested "Cockpit" and "Hands" requests; the cockpit settings as the request's own.
bool BuildCockpitAndHandsParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId,
                                const ZUN::CObjectId& assetKey, const VehicleCustomization* customization,
                                ResourceParams& request);

// Append a "CockpitAndHands" resp. "PhantomCar" request when its parameters could be made.
void AddCockpitRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                       const VehicleCustomization* customization, SetParameterList& list);
void AddPhantomCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey, int32_t phantomIndex,
                          SetParameterList& list);

} // namespace ResourceManagement
