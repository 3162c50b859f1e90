#include "game3d/resources/ParticipantRequests.h"

#include <cstdio>

#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"

namespace ResourceManagement {

namespace {

constexpr ZUN::CObjectId kTyreModel("TyreModel");
constexpr ZUN::CObjectId kCustomHandId("CustomHandId");
constexpr ZUN::CObjectId kHandsId("HandsId");
// The crew text of a crew nobody lists.
constexpr const char* kUnknownCrew = "000";

std::string Decimal(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

} // namespace

bool BuildCarIdParams(const ZUN::CObjectId& vehicleId, ResourceParams& request)
{
    const GfxEntityList::Entity* car = QelVehicleXmlParser::GetInstance()->Find(vehicleId);
    if (!car) return false;
    request.AddParam(Names::kCarId, car->name);
    return true;
}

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
    text = kUnknownCrew;
    const GfxEntityList::Entity* entry = nullptr;
    if (customization && customization->m_bCustomCrew && customization->m_crewLivery.m_iTeamFlag)
        entry = QelTeamXmlParser::GetInstance()->Find(customization->m_teamId);
    else
        entry = QelPilotXmlParser::GetInstance()->Find(pilotId);
    if (!entry) return false;
    text = entry->name;
    return true;
}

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
            BuildTyreBrandParams(ZUN::CObjectId(tyre ? *tyre : ZUN::TString()), request);
        } else {
            crewName = pilots->GetDefaultName(assetKey);
            carName = cars->GetDefaultName(assetKey);
        }
    } else {
        found = false;
        crewName = pilots->GetDefaultName(assetKey);
        carName = cars->GetDefaultName(assetKey);
    }
    request.AddParam(Names::kCarId, carName);
    request.AddParam(Names::kCrewId, crewName);
    VehicleConfigParam settings;
    settings.m_bAssetsFound = found;
    request.SetCustomParam(settings);
    request.AddParam(Names::kParticipantId, Decimal(participantIndex));
    return true;
}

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
    if (car && crewFound) {
        cockpitName = car->name;
        cockpitSettings.m_pVehicleCockpit = car;
    } else {
        crewFound = false;
        cockpitName = cars->GetDefaultName(assetKey);
        crewName = pilots->GetDefaultName(assetKey);
    }
    cockpitSettings.m_bAssetsFound = crewFound;

    ResourceParams cockpit;
    cockpit.AddParam(Names::kCarId, cockpitName);
    if (!customCrew) cockpit.AddParam(Names::kCockpitId, crewName);
    cockpit.SetCustomParam(cockpitSettings);

    ResourceParams hands;
    hands.AddParam(handsKey, crewName);
    PilotConfigParam handsSettings;
    handsSettings.m_bAssetsFound = crewFound;
    hands.SetCustomParam(handsSettings);

    request.AddSubRequest(Names::kCockpit, cockpit, ZUN::CObjectId());
    request.AddSubRequest(Names::kHands, hands, ZUN::CObjectId());
    request.SetCustomParam(cockpitSettings);
    return true;
}

void AddCockpitRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& pilotId, const ZUN::CObjectId& assetKey,
                       const VehicleCustomization* customization, SetParameterList& list)
{
    ResourceParams request;
    if (BuildCockpitAndHandsParams(vehicleId, pilotId, assetKey, customization, request))
        list.push_back({Names::kCockpitAndHands, request});
}

void AddPhantomCarRequest(const ZUN::CObjectId& vehicleId, const ZUN::CObjectId& assetKey, int32_t phantomIndex,
                          SetParameterList& list)
{
    ResourceParams request;
    if (BuildPhantomCarParams(vehicleId, assetKey, phantomIndex, request))
        list.push_back({Names::kPhantomCar, request});
}

} // namespace ResourceManagement
