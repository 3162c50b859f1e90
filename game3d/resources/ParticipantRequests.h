// The requests that name a participant's resources (its car, crew, cockpit and hands, a
// phantom car) from its ids, its default-asset key, its custom car and the graphic
// descriptions: equal requests name the same resource, so the construction steps build
// them again later to find what was made. Player texts enter requests only as values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/SetParameter.h"
#include "game3d/resources/VehicleCustomization.h"

struct WorldViewSettings;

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

// The driver of a participant that a player made (described by its customisation).
inline constexpr ZUN::CObjectId kCustomDriverId("CUSTOM_DRIVER");

// The tyre texture's surface: "GRAV" and "SNOW" stay; on tarmac a brand "P" tyre has its
// dry and wet textures ("ASPH" is its dry one), every other brand one tarmac texture.
ZUN::TString SelectTyreSurface(std::string_view brand, std::string_view surface);

// "CarId"; "BasePath" of a known track; "Number" of a known driver.
bool BuildCarDetailParams(const ZUN::CObjectId& pilotId, const ZUN::CObjectId& vehicleId,
                          const ZUN::CObjectId& trackId, ResourceParams& request);
// The same for a custom car: its sponsors ("NO_SPONSOR" for a team car or an unlisted
// sponsor), plate and number, and the customisation.
bool BuildCustomCarDetailParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId,
                                const VehicleCustomization& customization, ResourceParams& request);
bool BuildGlassParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, ResourceParams& request);
// Adds the crew's nationalities and names; false when either nationality is unlisted.
bool BuildCustomGlassParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId,
                            const VehicleCustomization& customization, ResourceParams& request);
// "LiveryId" and the used colours ("RRGGBB"; unused ones "000000").
bool BuildLiveryParams(const ZUN::CObjectId& vehicleId, const VehicleCustomization& customization,
                       ResourceParams& request);
// The team's crew for a custom crew of a team, else the driver's crew with the
// participant's index. Never fails.
bool BuildCrewParams(const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey, int32_t participantIndex,
                     const VehicleCustomization* customization, ResourceParams& request);
// The track's dirt set and surface ("ASPHD" and "ASPHW" as "ASPH"); false without a track
// entry.
bool BuildDirtTextureParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, ResourceParams& request);
// The whole car of a race: nested "TyreTexture", "CrewDriver", "CrewCodriver" and "Car".
bool BuildRaceCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                        const ZUN::CObjectId& trackId, int32_t participantIndex,
                        const VehicleCustomization& customization, ResourceParams& request);
bool BuildMenuWorldParams(const WorldViewSettings& settings, ResourceParams& request);

// "Track" with the track's scene file ("ScnFile0" of its scene description); false, with
// the reason, for a track without graphics or a scene description that cannot be read.
bool AddTrackRequest(const ZUN::CObjectId& trackId, SetParameterList& list, std::string* error = nullptr);
void AddRaceCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                       const ZUN::CObjectId& trackId, int32_t participantIndex,
                       const VehicleCustomization& customization, SetParameterList& list);
void AddDirtTextureRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, SetParameterList& list);
// The one request through which the menus show a car ("MenuCar", or "CustomMenuCar" for a
// player-made driver), then its "CarParts".
void BuildMenuCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                         const VehicleCustomization* customization, SetParameterList& list);

} // namespace ResourceManagement
