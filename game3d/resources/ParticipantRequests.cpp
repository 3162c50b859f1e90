/*
 * Turns the ids of vehicles, pilots, tracks and customisations into the requests the resource
 * manager builds from. The Build functions look each id up in its definition list and write the
 * names they find as request values, with wheels, crew, cockpit or textures nested as sub-requests
 * and further settings attached as a custom parameter. The Add functions and BuildMenuCarRequest
 * wrap a finished request in its resource type and append it to the caller's list. Some builders
 * replace an unlisted id by a default name and others answer false; after false the request may be
 * partly filled and must be dropped or cleared.
 */
#include "game3d/resources/ParticipantRequests.h"

#include <cstdio>

#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/zunutils/SceneFile.h"

namespace ResourceManagement {

namespace {

// TyreModel and VehicleNumber are read as properties of a pilot entry; the other three name values
// written into requests.
constexpr ZUN::CObjectId kTyreModel("TyreModel");
constexpr ZUN::CObjectId kCustomHandId("CustomHandId");
constexpr ZUN::CObjectId kHandsId("HandsId");
constexpr ZUN::CObjectId kVehicleNumber("VehicleNumber");
constexpr ZUN::CObjectId kTeamId("TeamId");
// Written for a sponsor that is not listed, and for both sponsors of a team car.
constexpr const char* kNoSponsor = "NO_SPONSOR";
// The crew text of a crew nobody lists.
constexpr const char* kUnknownCrew = "000";

std::string Decimal(int32_t value)
{
    // The longest result, "-2147483648", takes 12 bytes with its terminator. There is no padding:
    // 7 gives "7".
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

// A colour 0xAARRGGBB as the six digits "RRGGBB".
std::string ColorText(uint32_t argb)
{
    // Alpha is dropped and each channel is padded to two upper-case digits, so 0xFF0A2B3C gives
    // "0A2B3C" and 0 gives "000000". With the terminator that is 7 bytes.
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", unsigned(argb >> 16 & 0xFF), unsigned(argb >> 8 & 0xFF),
                  unsigned(argb & 0xFF));
    return text;
}

// Null when the track is not listed. Callers differ on this: the base path is left out, a race car
// gets gravel tyres, and dirt and track requests are refused.
const CTrackGfxZun* FindTrack(const ZUN::CObjectId& trackId)
{
    return CTrackGfxZunMng::GetInstance()->FindTrackGfx(trackId);
}

// An unlisted track adds no value and reports nothing, so callers that need the track must check
// it themselves.
void AddBasePath(const ZUN::CObjectId& trackId, ResourceParams& request)
{
    if (const CTrackGfxZun* track = FindTrack(trackId)) request.AddParam(Names::kBasePath, track->m_szBasePath);
}

// The pointer answered leads into the definition's own string, so it holds only while that
// definition stays in place.
const char* SponsorName(const ZUN::CObjectId& sponsorId)
{
    const CSponsorGfxZun* sponsor = SponsorDefinitions::GetInstance()->FindById(sponsorId.Get64());
    return sponsor ? sponsor->m_szId.c_str() : kNoSponsor;
}

// The brand of the tyres the car request names; `fallback` when it names none.
ZUN::TString TyreBrand(const ResourceParams& car, const char* fallback)
{
    // The first wheel sub-request that has a request decides. BuildTyreBrandParams adds one only
    // for a listed tyre, so an unknown tyre ends in the fallback.
    for (size_t i = 0; i < car.GetSubRequestCount(); ++i) {
        const ResourceParams::SubRequest& sub = car.GetSubRequestAt(i);
        if (sub.typeId == Names::kWheelThread && sub.request) return sub.request->GetParam(Names::kBrand).c_str();
    }
    return fallback;
}

// Each call adds one more sub-request of the same type; those of one car differ only in their
// surface value.
void AddTyreTexture(const ZUN::TString& brand, const char* surface, ResourceParams& request)
{
    ResourceParams tyre;
    tyre.AddParam(Names::kBrand, brand);
    tyre.AddParam(Names::kTerranType, surface);
    request.AddSubRequest(Names::kTyreTexture, tyre, ZUN::CObjectId());
}

// The car's build path depends on this pilot id, while the crew functions test the customisation's
// own flags. The two conditions are separate and can disagree.
bool IsCustomDriver(const ZUN::CObjectId& pilotId) { return pilotId == kCustomDriverId; }

} // namespace

// The strict look-up: an unlisted vehicle answers false and leaves the request untouched. The car,
// cockpit and phantom builders use a default name instead.
bool BuildCarIdParams(const ZUN::CObjectId& vehicleId, ResourceParams& request)
{
    const GfxEntityList::Entity* car = QelVehicleXmlParser::GetInstance()->Find(vehicleId);
    if (!car) return false;
    request.AddParam(Names::kCarId, car->name);
    return true;
}

// The brand sits one level down, in a wheel sub-request, which is where TyreBrand looks for it. An
// unlisted tyre leaves the request as it was.
bool BuildTyreBrandParams(const ZUN::CObjectId& tyreId, ResourceParams& request)
{
    const GfxEntityList::Entity* tyre = QelTyreXmlParser::GetInstance()->Find(tyreId);
    if (!tyre) return false;
    ResourceParams wheel;
    wheel.AddParam(Names::kBrand, tyre->name);
    request.AddSubRequest(Names::kWheelThread, wheel, ZUN::CObjectId());
    return true;
}

bool GetCrewIdText(const ZUN::CObjectId& pilotId, const VehicleCustomization* customization, ZUN::TString& text)
{
    // Set before the look-up, so the caller has a usable text even when the answer is false.
    text = kUnknownCrew;
    const GfxEntityList::Entity* entry = nullptr;
    // The team list is used only when the crew is custom and its team flag is set. A custom crew
    // without a team is still looked up by pilot id.
    if (customization && customization->m_bCustomCrew && customization->m_crewLivery.m_iTeamFlag)
        entry = QelTeamXmlParser::GetInstance()->Find(customization->m_teamId);
    else
        entry = QelPilotXmlParser::GetInstance()->Find(pilotId);
    if (!entry) return false;
    text = entry->name;
    return true;
}

// Answers true even when nothing is found: default names for the asset key then fill the request,
// and m_bAssetsFound tells the builder so. It stays true only if both pilot and vehicle are
// listed.
bool BuildCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                    int32_t participantIndex, ResourceParams& request)
{
    const QelPilotXmlParser* pilots = QelPilotXmlParser::GetInstance();
    const QelVehicleXmlParser* cars = QelVehicleXmlParser::GetInstance();
    bool found = true;
    ZUN::TString carName;
    ZUN::TString crewName;
    const GfxEntityList::Entity* pilot = pilots->Find(pilotId);
    if (pilot)
        crewName = pilot->name;
    else
        found = false;
    const GfxEntityList::Entity* car = cars->Find(vehicleId);
    if (car) {
        carName = car->name;
        if (pilot) {
            const ZUN::TString* tyre = pilot->FindProperty(kTyreModel);
            // The result is not needed: without a listed tyre the request has no wheel part, and
            // readers of the brand use their fallback.
            BuildTyreBrandParams(ZUN::CObjectId(tyre ? *tyre : ZUN::TString()), request);
        } else {
            // The car is listed but the pilot is not. Both names are still replaced, so that car
            // and crew come from the same asset key.
            crewName = pilots->GetDefaultName(assetKey);
            carName = cars->GetDefaultName(assetKey);
        }
    } else {
        found = false;
        // This also overwrites the name of a pilot who was found: a listed pilot with an unlisted
        // car gets the default crew and the default car.
        crewName = pilots->GetDefaultName(assetKey);
        carName = cars->GetDefaultName(assetKey);
    }
    request.AddParam(Names::kCarId, carName);
    request.AddParam(Names::kCrewId, crewName);
    VehicleConfigParam settings;
    settings.m_bAssetsFound = found;
    request.SetCustomParam(settings);
    // Two participants with the same car and crew still differ in this value, for example "0" and
    // "1".
    request.AddParam(Names::kParticipantId, Decimal(participantIndex));
    return true;
}

// The request has no crew or participant value, and only the tyre is taken from the customisation.
// An unlisted vehicle gets the default name with m_bAssetsFound false.
bool BuildCustomCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey,
                          const VehicleCustomization& customization, ResourceParams& request)
{
    const QelVehicleXmlParser* cars = QelVehicleXmlParser::GetInstance();
    const GfxEntityList::Entity* car = cars->Find(vehicleId);
    request.AddParam(Names::kCarId, car ? car->name : cars->GetDefaultName(assetKey));
    // A tyre nobody lists leaves the car on its own tyres.
    BuildTyreBrandParams(customization.m_crewLivery.m_tyreId, request);
    VehicleConfigParam settings;
    settings.m_bAssetsFound = car != nullptr;
    request.SetCustomParam(settings);
    return true;
}

// Carries no tyre, crew or settings, so a default car name is not marked as such. The phantom's
// index goes under the same key as a participant's.
bool BuildPhantomCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey, int32_t phantomIndex,
                           ResourceParams& request)
{
    const QelVehicleXmlParser* cars = QelVehicleXmlParser::GetInstance();
    const GfxEntityList::Entity* car = cars->Find(vehicleId);
    request.AddParam(Names::kCarId, car ? car->name : cars->GetDefaultName(assetKey));
    request.AddParam(Names::kParticipantId, Decimal(phantomIndex));
    return true;
}

bool BuildCockpitAndHandsParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId,
                                const ZUN::CObjectId& assetKey, const VehicleCustomization* customization,
                                ResourceParams& request)
{
    const QelPilotXmlParser* pilots = QelPilotXmlParser::GetInstance();
    const QelVehicleXmlParser* cars = QelVehicleXmlParser::GetInstance();
    const bool customCrew = customization && customization->m_bCustomCrew;
    const ZUN::CObjectId& handsKey =
        !customization || customization->m_crewLivery.m_iTeamFlag ? kCustomHandId : kHandsId;
    CockpitConfigParam cockpitSettings;
    ZUN::TString crewName;
    bool crewFound = GetCrewIdText(pilotId, customization, crewName);
    ZUN::TString cockpitName;
    const GfxEntityList::Entity* car = cars->Find(vehicleId);
    // Car and crew are taken together or not at all. If either is missing, both names become the
    // defaults of the asset key, and the cockpit and wiper entries are not filled in.
    if (car && crewFound) {
        cockpitName = car->name;
        // This points at the vehicle list's own entry, which must stay in place while the settings
        // are in use.
        cockpitSettings.m_pVehicleCockpit = car;
        cockpitSettings.m_pWipers = cars->FindWipers(vehicleId);
    } else {
        crewFound = false;
        cockpitName = cars->GetDefaultName(assetKey);
        crewName = pilots->GetDefaultName(assetKey);
    }
    cockpitSettings.m_bAssetsFound = crewFound;

    ResourceParams cockpit;
    cockpit.AddParam(Names::kCarId, cockpitName);
    // With a custom crew the cockpit is named by its car alone, so two custom crews in one car
    // give the same cockpit values. The crew name still goes into the hands request.
    if (!customCrew) cockpit.AddParam(Names::kCockpitId, crewName);
    cockpit.SetCustomParam(cockpitSettings);

    ResourceParams hands;
    hands.AddParam(handsKey, crewName);
    PilotConfigParam handsSettings;
    handsSettings.m_bAssetsFound = crewFound;
    hands.SetCustomParam(handsSettings);

    request.AddSubRequest(Names::kCockpit, cockpit, ZUN::CObjectId());
    request.AddSubRequest(Names::kHands, hands, ZUN::CObjectId());
    // The cockpit settings go on the outer request as well as on the cockpit part: CreateCockpit
    // and LinkCockpitAndHands both take them.
    request.SetCustomParam(cockpitSettings);
    return true;
}

ZUN::TString SelectTyreSurface(std::string_view brand, std::string_view surface)
{
    // Tested before the brand, otherwise gravel and snow would become "ASPH" for brands other than
    // "P". Brand "P" turns "ASPH" into "ASPHD" and keeps "ASPHW"; brand "D" gets "ASPH" for
    // either.
    if (surface == "GRAV" || surface == "SNOW") return ZUN::TString(surface);
    if (brand != "P") return "ASPH";
    if (surface == "ASPH") return "ASPHD";
    return ZUN::TString(surface);
}

// Only an unlisted vehicle makes this fail. The base path and the number are optional and are left
// out when the track, the pilot or the pilot's number is not found.
bool BuildCarDetailParams(const ZUN::CObjectId& pilotId, const ZUN::CObjectId& vehicleId,
                          const ZUN::CObjectId& trackId, ResourceParams& request)
{
    if (!BuildCarIdParams(vehicleId, request)) return false;
    AddBasePath(trackId, request);
    if (const GfxEntityList::Entity* pilot = QelPilotXmlParser::GetInstance()->Find(pilotId))
        if (const ZUN::TString* number = pilot->FindProperty(kVehicleNumber)) request.AddParam(Names::kNumber, *number);
    return true;
}

bool BuildCustomCarDetailParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId,
                                const VehicleCustomization& customization, ResourceParams& request)
{
    if (!BuildCarIdParams(vehicleId, request)) return false;
    AddBasePath(trackId, request);
    // The whole customisation travels with the request; the values added below are the parts of it
    // that are written as text.
    VehicleConfigParam settings;
    settings.m_customization = customization;
    request.SetCustomParam(settings);
    const CrewLiveryInfo& crew = customization.m_crewLivery;
    // A team car carries the team's own colours, no sponsors.
    const bool team = crew.m_iTeamFlag != 0;
    request.AddParam(Names::kBigSponsor, team ? kNoSponsor : SponsorName(crew.m_bigSponsorId));
    request.AddParam(Names::kSmallSponsor, team ? kNoSponsor : SponsorName(crew.m_smallSponsorId));
    request.AddParam(Names::kLicensePlate, ZUN::Utf16ToUtf8(crew.m_szLicensePlate.view()));
    // The number comes from the customisation, whereas BuildCarDetailParams reads it from the
    // pilot's entry.
    request.AddParam(Names::kNumber, Decimal(crew.m_iNumber));
    return true;
}

bool BuildGlassParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, ResourceParams& request)
{
    if (!BuildCarIdParams(vehicleId, request)) return false;
    AddBasePath(trackId, request);
    return true;
}

// Extends the plain glass request with both crew members' flags and names.
bool BuildCustomGlassParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId,
                            const VehicleCustomization& customization, ResourceParams& request)
{
    if (!BuildGlassParams(vehicleId, trackId, request)) return false;
    const CrewLiveryInfo& crew = customization.m_crewLivery;
    const NationalityFlagDefinitions* flags = NationalityFlagDefinitions::GetInstance();
    const CNationalityFlagGfxZun* driver = flags->FindById(crew.m_driverNationality.Get64());
    const CNationalityFlagGfxZun* codriver = flags->FindById(crew.m_codriverNationality.Get64());
    // Both flags are required. By now the car id, and perhaps the base path, are already in the
    // request, so the caller must not use it after false.
    if (!driver || !codriver) return false;
    request.AddParam(Names::kDriverNationality, Decimal(static_cast<int32_t>(driver->m_uiFlagId)));
    request.AddParam(Names::kCodriverNationality, Decimal(static_cast<int32_t>(codriver->m_uiFlagId)));
    request.AddParam(Names::kDriverName, ZUN::Utf16ToUtf8(crew.m_szDriverName.view()));
    request.AddParam(Names::kCodriverName, ZUN::Utf16ToUtf8(crew.m_szCodriverName.view()));
    VehicleConfigParam settings;
    settings.m_customization = customization;
    request.SetCustomParam(settings);
    return true;
}

bool BuildLiveryParams(const ZUN::CObjectId& vehicleId, const VehicleCustomization& customization,
                       ResourceParams& request)
{
    if (!BuildCarIdParams(vehicleId, request)) return false;
    const CrewLiveryInfo& crew = customization.m_crewLivery;
    const CLiveryGfxZun* livery = LiveryDefinitions::GetInstance()->FindById(crew.m_liveryId.Get64());
    // An unlisted livery refuses the request after the car id has been added.
    if (!livery) return false;
    request.AddParam(Names::kLiveryId, livery->m_szId);
    const ZUN::CObjectId keys[3] = {Names::kColor1, Names::kColor2, Names::kColor3};
    // Three colours are written whatever the count, so the number of values stays the same. With a
    // count of 2 the third is "000000", and a slot beyond the count is not read.
    for (int32_t i = 0; i < 3; ++i) request.AddParam(keys[i], ColorText(i < crew.m_iColorCount ? crew.m_colors[i] : 0));
    VehicleConfigParam settings;
    settings.m_customization = customization;
    request.SetCustomParam(settings);
    return true;
}

bool BuildCrewParams(const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey, int32_t participantIndex,
                     const VehicleCustomization* customization, ResourceParams& request)
{
    // The same condition as in GetCrewIdText. A team crew gets no participant value, so
    // participants of one team share the same values, and an unlisted team becomes "000".
    if (customization && customization->m_bCustomCrew && customization->m_crewLivery.m_iTeamFlag) {
        const GfxEntityList::Entity* team = QelTeamXmlParser::GetInstance()->Find(customization->m_teamId);
        request.AddParam(Names::kCustomCrewId, team ? team->name.c_str() : kUnknownCrew);
    } else {
        const QelPilotXmlParser* pilots = QelPilotXmlParser::GetInstance();
        const GfxEntityList::Entity* pilot = pilots->Find(pilotId);
        request.AddParam(Names::kCrewId, pilot ? pilot->name : pilots->GetDefaultName(assetKey));
        request.AddParam(Names::kParticipantId, Decimal(participantIndex));
    }
    PilotConfigParam settings;
    // The customisation is attached for a listed pilot too; without one the settings keep their
    // defaults.
    if (customization) settings.m_customization = *customization;
    request.SetCustomParam(settings);
    return true;
}

// Needs both vehicle and track, since the dirt set and the terrain have no fallback here.
bool BuildDirtTextureParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, ResourceParams& request)
{
    if (!BuildCarIdParams(vehicleId, request)) return false;
    const CTrackGfxZun* track = FindTrack(trackId);
    if (!track) return false;
    request.AddParam(Names::kDirtSet, track->m_szDirtSet);
    // Dirt does not tell dry tarmac from wet.
    const ZUN::TString& surface = track->m_szTerrainType;
    request.AddParam(Names::kTerranType, surface == "ASPHD" || surface == "ASPHW" ? ZUN::TString("ASPH") : surface);
    return true;
}

bool BuildRaceCarParams(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                        const ZUN::CObjectId& trackId, int32_t participantIndex,
                        const VehicleCustomization& customization, ResourceParams& request)
{
    ResourceParams car;
    // The pilot id picks the builder. The custom one leaves out crew and participant, which then
    // appear only in the crew parts below.
    const bool built = IsCustomDriver(pilotId)
                           ? BuildCustomCarParams(vehicleId, assetKey, customization, car)
                           : BuildCarParams(vehicleId, pilotId, assetKey, participantIndex, car);
    if (!built) return false;
    // The car must be built before this line, because the brand is read back from its wheel part.
    // "D" applies when no tyre was found.
    const ZUN::TString brand = TyreBrand(car, "D");
    const CTrackGfxZun* track = FindTrack(trackId);
    // Brand "P" on an "ASPH" track asks for "ASPHD"; an unlisted track asks for "GRAV". The
    // temporary string lives until the call returns, so its pointer holds for the call.
    AddTyreTexture(brand, track ? SelectTyreSurface(brand, track->m_szTerrainType).c_str() : "GRAV", request);
    ResourceParams crew;
    BuildCrewParams(pilotId, assetKey, participantIndex, &customization, crew);
    // Driver and codriver get the same values and settings; only the sub-request type tells them
    // apart.
    request.AddSubRequest(Names::kCrewDriver, crew, ZUN::CObjectId());
    request.AddSubRequest(Names::kCrewCodriver, crew, ZUN::CObjectId());
    request.AddSubRequest(Names::kCar, car, ZUN::CObjectId());
    return true;
}

// The request has no values of its own; the view settings travel as its custom parameter.
bool BuildMenuWorldParams(const WorldViewSettings& settings, ResourceParams& request)
{
    MenuWorldSettingParam param;
    param.m_settings = settings;
    request.SetCustomParam(param);
    return true;
}

// The list is touched only after every check has passed, so a failure leaves it unchanged. `error`
// may be null and is written only on failure.
bool AddTrackRequest(const ZUN::CObjectId& trackId, SetParameterList& list, std::string* error)
{
    const CTrackGfxZun* track = FindTrack(trackId);
    if (!track) {
        if (error) *error = "no track graphics for the race's track";
        return false;
    }
    SceneFile scene;
    // The key is declared before the load, and its value is read back under the same name
    // afterwards.
    scene.AddKey("ScnFile0", "bin", 0);
    if (!scene.Load(track->m_szSceneFile.c_str())) {
        // The loader's own reason is preferred; the general message is used only when it gives
        // none.
        if (error)
            *error = scene.GetLastError().empty()
                         ? "track scene description \"" + track->m_szSceneFile + "\" cannot be read"
                         : scene.GetLastError();
        return false;
    }
    const char* geometry = scene.GetValue("ScnFile0");
    // An empty value counts as a missing geometry file.
    if (!*geometry) {
        if (error) *error = track->m_szSceneFile + ": no ScnFile0 in the scene description";
        return false;
    }
    ResourceParams request;
    request.AddParam(Names::kTrackPathAndFileName, geometry);
    list.push_back({Names::kTrack, request});
    return true;
}

// When the request cannot be built, nothing is appended and the caller is not told.
void AddRaceCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                       const ZUN::CObjectId& trackId, int32_t participantIndex,
                       const VehicleCustomization& customization, SetParameterList& list)
{
    ResourceParams request;
    if (BuildRaceCarParams(vehicleId, pilotId, assetKey, trackId, participantIndex, customization, request))
        list.push_back({Names::kRaceCar, request});
}

// A vehicle or track that is not listed adds no dirt texture, without a message.
void AddDirtTextureRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& trackId, SetParameterList& list)
{
    ResourceParams request;
    if (BuildDirtTextureParams(vehicleId, trackId, request)) list.push_back({Names::kDirtTexture, request});
}

// Appends the menu car, even for an unlisted vehicle, and then a car parts entry if the vehicle is
// listed, so the list grows by one or two.
void BuildMenuCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                         const VehicleCustomization* customization, SetParameterList& list)
{
    ResourceParams request;
    if (customization) {
        // The menus show no race track: the customisation names the track graphics its
        // textures take their base path from.
        const ZUN::CObjectId& textureTrack = customization->m_trackGfxKey;
        ResourceParams part;
        // Each texture part stands alone: one that cannot be built is left out and the others
        // still go in.
        if (BuildCustomCarDetailParams(vehicleId, textureTrack, *customization, part))
            request.AddSubRequest(Names::kDetailData, part, ZUN::CObjectId());
        // `part` is reused, and even a failed build may have left a car id in it, so it is emptied
        // before each new builder.
        part.Clear();
        if (BuildLiveryParams(vehicleId, *customization, part))
            request.AddSubRequest(Names::kLiveryData, part, ZUN::CObjectId());
        part.Clear();
        // The glass and its mask are made from the same values, so one build serves both.
        if (BuildCustomGlassParams(vehicleId, textureTrack, *customization, part)) {
            request.AddSubRequest(Names::kGlassData, part, ZUN::CObjectId());
            request.AddSubRequest(Names::kGlassMaskData, part, ZUN::CObjectId());
        }
    }
    // The custom pilot id without a customisation takes the ordinary path below.
    const bool custom = IsCustomDriver(pilotId) && customization;
    ResourceParams car;
    ResourceParams textures;
    if (custom) {
        BuildCustomCarParams(vehicleId, assetKey, *customization, car);
        request.AddSubRequest(Names::kCar, car, ZUN::CObjectId());
        // On the custom path, car textures are requested only for a team car.
        if (customization->m_crewLivery.m_iTeamFlag) {
            const GfxEntityList::Entity* team = QelTeamXmlParser::GetInstance()->Find(customization->m_teamId);
            // An unlisted team changes the key as well as the value: "000" goes under the custom
            // crew id, not under the team id.
            if (team)
                textures.AddParam(kTeamId, team->name);
            else
                textures.AddParam(Names::kCustomCrewId, kUnknownCrew);
            // Read back from the car request, so the textures name the same car even when a
            // default name was used.
            textures.AddParam(Names::kCarId, car.GetParam(Names::kCarId).c_str());
            request.AddSubRequest(Names::kCarTextures, textures, ZUN::CObjectId());
        }
    } else {
        // The menu car is built with participant index 0. The car and crew names are then copied
        // from it, so defaults chosen there apply to the textures too.
        BuildCarParams(vehicleId, pilotId, assetKey, 0, car);
        request.AddSubRequest(Names::kCar, car, ZUN::CObjectId());
        textures.AddParam(Names::kCarId, car.GetParam(Names::kCarId).c_str());
        textures.AddParam(Names::kCrewId, car.GetParam(Names::kCrewId).c_str());
        request.AddSubRequest(Names::kCarTextures, textures, ZUN::CObjectId());
    }
    // The fallback differs from the race car's "D". As "X" is not "P", a car without a known tyre
    // gets the plain "ASPH" texture.
    const ZUN::TString brand = TyreBrand(car, "X");
    // Matches SelectTyreSurface, where only brand "P" tells dry tarmac from wet. Together with
    // gravel and snow, "P" asks for four textures and other brands for three.
    if (brand == "P") {
        AddTyreTexture(brand, "ASPHD", request);
        AddTyreTexture(brand, "ASPHW", request);
    } else {
        AddTyreTexture(brand, "ASPH", request);
    }
    AddTyreTexture(brand, "GRAV", request);
    AddTyreTexture(brand, "SNOW", request);
    list.push_back({custom ? Names::kCustomMenuCar : Names::kMenuCar, request});

    // A separate entry, not a part of the menu car.
    ResourceParams parts;
    if (BuildCarIdParams(vehicleId, parts)) list.push_back({Names::kCarParts, parts});
}

// An unlisted vehicle or crew still gives an entry, with default names and m_bAssetsFound false.
void AddCockpitRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                       const VehicleCustomization* customization, SetParameterList& list)
{
    ResourceParams request;
    if (BuildCockpitAndHandsParams(vehicleId, pilotId, assetKey, customization, request))
        list.push_back({Names::kCockpitAndHands, request});
}

// An unlisted vehicle still gives an entry, under the default name of its asset key.
void AddPhantomCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey, int32_t phantomIndex,
                          SetParameterList& list)
{
    ResourceParams request;
    if (BuildPhantomCarParams(vehicleId, assetKey, phantomIndex, request))
        list.push_back({Names::kPhantomCar, request});
}

} // namespace ResourceManagement
