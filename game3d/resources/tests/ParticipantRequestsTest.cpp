// The requests of a participant's car, cockpit and hands and of a phantom car, and the
// settings they carry: which keys a participant's ids give with the graphic descriptions,
// and what stands in when an entry is missing.
#include <gtest/gtest.h>

#include <string>

#include "game3d/resources/CockpitConfigParam.h"
#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// The descriptions of two drivers (one with a tyre model), two cars, a team and a tyre;
// the default assets of the key "Rally".
class Descriptions : public ::testing::Test {
protected:
    // The parsers are singletons shared by all tests in the process, so what is added here has to
    // be cleared in TearDown or it would leak into other tests.
    void SetUp() override
    {
        auto* pilots = QelPilotXmlParser::GetInstance();
        // Only this driver gets a tyre model, which is why a WheelThread sub-request is expected
        // with P_Lind and not with P_Mora.
        pilots->Add(CObjectId("P_Lind"), "Lind").SetProperty(CObjectId("TyreModel"), "T_Pirel");
        pilots->Add(CObjectId("P_Mora"), "Mora");
        pilots->SetDefaultAsset(CObjectId("Road"), "RoadCrew");
        pilots->SetDefaultAsset(CObjectId("Rally"), "RallyCrew");
        auto* cars = QelVehicleXmlParser::GetInstance();
        cars->Add(CObjectId("V_Kestrel"), "Kestrel");
        cars->Add(CObjectId("V_Osprey"), "Osprey");
        cars->SetDefaultAsset(CObjectId("Road"), "RoadCar");
        cars->SetDefaultAsset(CObjectId("Rally"), "RallyCar");
        QelTeamXmlParser::GetInstance()->Add(CObjectId("Team_Vega"), "Vega");
        QelTyreXmlParser::GetInstance()->Add(CObjectId("T_Pirel"), "P");
    }
    void TearDown() override
    {
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        QelTeamXmlParser::GetInstance()->Clear();
        QelTyreXmlParser::GetInstance()->Clear();
    }
    static std::string Key(const ResourceParams& r, const char* key) { return r.GetParam(CObjectId(key)).c_str(); }
    // Looks through the keys themselves, so a test can tell that a parameter is absent rather than
    // infer it from a value.
    static bool Has(const ResourceParams& r, const char* key)
    {
        for (size_t i = 0; i < r.GetParamCount(); ++i)
            if (r.GetParamAt(i).key == CObjectId(key)) return true;
        return false;
    }
    // Gives the first sub-request of the type, or null. The pointer belongs to the request passed
    // in and is valid only while that request lives and keeps it.
    static const ResourceParams* Sub(const ResourceParams& r, const char* type)
    {
        for (size_t i = 0; i < r.GetSubRequestCount(); ++i)
            if (r.GetSubRequestAt(i).typeId == CObjectId(type)) return r.GetSubRequestAt(i).request.get();
        return nullptr;
    }
};

TEST(RequestSettings, DefaultsAreEverythingFoundWhiteAndNoColoursUsed)
{
    const VehicleConfigParam car;
    EXPECT_TRUE(car.m_bAssetsFound);
    EXPECT_TRUE(car.m_bWheelOcclusion);
    for (uint8_t byte : car.m_customization.m_color) EXPECT_EQ(byte, 255);
    EXPECT_EQ(car.m_customization.m_crewLivery.m_iColorCount, 0);
    EXPECT_FALSE(car.m_customization.m_bCustomCrew);
    EXPECT_TRUE(car.m_customization.m_teamId.IsEmpty());
    EXPECT_TRUE(car.m_customization.m_crewLivery.m_szDriverName.empty());
    EXPECT_TRUE(PilotConfigParam().m_bAssetsFound);
    const CockpitConfigParam cockpit;
    EXPECT_TRUE(cockpit.m_bAssetsFound);
    EXPECT_EQ(cockpit.m_pVehicleCockpit, nullptr);
    // Binding the reference to a member of the temporary keeps the whole temporary alive to the
    // end of the test.
    const WorldViewSettings& view = MenuWorldSettingParam().m_settings;
    EXPECT_TRUE(view.m_bEnabled);
    for (bool feature : view.m_bFeatures) EXPECT_TRUE(feature);
    EXPECT_FLOAT_EQ(view.m_fAspectRatio, 1.7777778f);
    EXPECT_EQ(view.m_iMode, 1);
    EXPECT_EQ(view.m_iMultisample, 0);
}

// Setting replaces the earlier settings and stores a copy, so the caller's object may change or go
// away afterwards. Copying the request copies the settings too, rather than sharing them.
TEST(RequestSettings, SettingCustomSettingsTwiceKeepsACopyOfTheSecond)
{
    ResourceParams request;
    VehicleConfigParam first, second;
    first.m_customization.m_crewLivery.m_iNumber = 7;
    second.m_customization.m_crewLivery.m_iNumber = 12;
    second.m_customization.m_crewLivery.m_szDriverName.Assign(u"Åsa Lind");
    second.m_bAssetsFound = false;
    request.SetCustomParam(first);
    request.SetCustomParam(second);
    const auto* held = dynamic_cast<const VehicleConfigParam*>(request.GetCustomParam());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &second) << "a copy, not the caller's";
    EXPECT_EQ(held->m_customization.m_crewLivery.m_iNumber, 12);
    EXPECT_EQ(held->m_customization.m_crewLivery.m_szDriverName.view(), u"Åsa Lind");
    EXPECT_FALSE(held->m_bAssetsFound);

    ResourceParams copy(request);
    const auto* copied = dynamic_cast<const VehicleConfigParam*>(copy.GetCustomParam());
    ASSERT_NE(copied, nullptr);
    // Different addresses with equal content: the two requests do not share one settings object.
    EXPECT_NE(copied, held);
    EXPECT_EQ(copied->m_customization.m_crewLivery.m_iNumber, 12);

    PilotConfigParam crew;
    crew.m_bAssetsFound = false;
    // Settings of another type replace the old ones completely, so a cast to the vehicle type now
    // gives null. Pointers taken from the request earlier are not used after this.
    request.SetCustomParam(crew);
    ASSERT_NE(dynamic_cast<const PilotConfigParam*>(request.GetCustomParam()), nullptr);
    EXPECT_EQ(dynamic_cast<const VehicleConfigParam*>(request.GetCustomParam()), nullptr);
}

TEST_F(Descriptions, CarIdAndTyreBrandAreMadeOnlyForListedEntries)
{
    ResourceParams request;
    EXPECT_FALSE(BuildCarIdParams(CObjectId("V_Nobody"), request));
    EXPECT_FALSE(BuildTyreBrandParams(CObjectId("T_Nobody"), request));
    // A refused id must leave the request as it was, with no empty parameter and no empty
    // sub-request.
    EXPECT_EQ(request.GetParamCount(), 0u);
    EXPECT_EQ(request.GetSubRequestCount(), 0u);
    EXPECT_TRUE(BuildCarIdParams(CObjectId("V_Osprey"), request));
    // The value is the asset name from the description, not the id V_Osprey that was looked up.
    EXPECT_EQ(Key(request, "CarId"), "Osprey");
    EXPECT_TRUE(BuildTyreBrandParams(CObjectId("T_Pirel"), request));
    // The tyre brand does not go into the request itself but into a sub-request of its own.
    const ResourceParams* wheel = Sub(request, "WheelThread");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(Key(*wheel, "Brand"), "P");
}

// Car and driver stand or fall together: if either is not listed, both the car and the crew come
// from the defaults of the key. V_Kestrel with P_Nobody gives RallyCar and RallyCrew, although the
// car is listed. The tyre sub-request goes too, even for P_Lind, who has a tyre model.
TEST_F(Descriptions, DatabaseCarsFallBackToTheDefaultAssetsOfTheirKey)
{
    struct Case {
        const char* vehicle;
        const char* pilot;
        const char* carId;
        const char* crewId;
        bool found;
        bool wheelThread;
    };
    const Case cases[] = {
        {"V_Kestrel", "P_Lind", "Kestrel", "Lind", true, true},
        {"V_Kestrel", "P_Mora", "Kestrel", "Mora", true, false},
        {"V_Kestrel", "P_Nobody", "RallyCar", "RallyCrew", false, false},
        {"V_Nobody", "P_Lind", "RallyCar", "RallyCrew", false, false},
    };
    for (const Case& c : cases) {
        ResourceParams request;
        // The build succeeds even when the defaults stand in; the found flag in the settings is
        // the only sign of it.
        ASSERT_TRUE(BuildCarParams(CObjectId(c.vehicle), CObjectId(c.pilot), CObjectId("Rally"), 3, request));
        EXPECT_EQ(Key(request, "CarId"), c.carId) << c.vehicle << " " << c.pilot;
        EXPECT_EQ(Key(request, "CrewId"), c.crewId) << c.vehicle << " " << c.pilot;
        EXPECT_EQ(Key(request, "ParticipantId"), "3");
        const auto* settings = dynamic_cast<const VehicleConfigParam*>(request.GetCustomParam());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->m_bAssetsFound, c.found) << c.vehicle << " " << c.pilot;
        EXPECT_TRUE(settings->m_bWheelOcclusion);
        EXPECT_EQ(Sub(request, "WheelThread") != nullptr, c.wheelThread) << c.vehicle << " " << c.pilot;
    }
    ResourceParams unlisted;
    // Neither the ids nor the key Ice are listed, so even the default has to be chosen by a
    // fallback.
    ASSERT_TRUE(BuildCarParams(CObjectId("V_Nobody"), CObjectId("P_Nobody"), CObjectId("Ice"), 0, unlisted));
    // A key not listed takes the default of the listed key of the lowest hash, whichever
    // the descriptions listed first.
    const bool roadFirst = CObjectId("Road").Get64() < CObjectId("Rally").Get64();
    EXPECT_EQ(Key(unlisted, "CarId"), roadFirst ? "RoadCar" : "RallyCar");
}

TEST_F(Descriptions, CustomAndPhantomCarsNameTheirCarOrTheDefault)
{
    VehicleCustomization custom;
    // A custom car takes its tyre from the livery; no driver id is passed for it.
    custom.m_crewLivery.m_tyreId = CObjectId("T_Pirel");
    ResourceParams car;
    ASSERT_TRUE(BuildCustomCarParams(CObjectId("V_Osprey"), CObjectId("Rally"), custom, car));
    EXPECT_EQ(Key(car, "CarId"), "Osprey");
    ASSERT_NE(Sub(car, "WheelThread"), nullptr);
    const auto* settings = dynamic_cast<const VehicleConfigParam*>(car.GetCustomParam());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->m_bAssetsFound);
    // No participant number is given to this builder, so the key must be absent.
    EXPECT_FALSE(Has(car, "ParticipantId"));

    ResourceParams stranger;
    // Car and tyre are both unknown now: the default car stands in, the tyre sub-request is left
    // out, and the build still returns true with the found flag off.
    custom.m_crewLivery.m_tyreId = CObjectId("T_Nobody");
    ASSERT_TRUE(BuildCustomCarParams(CObjectId("V_Nobody"), CObjectId("Rally"), custom, stranger));
    EXPECT_EQ(Key(stranger, "CarId"), "RallyCar");
    EXPECT_EQ(Sub(stranger, "WheelThread"), nullptr);
    EXPECT_FALSE(dynamic_cast<const VehicleConfigParam*>(stranger.GetCustomParam())->m_bAssetsFound);

    SetParameterList list;
    // Appends a whole typed request to the list instead of filling one in. The unlisted car falls
    // back to the default of Road here, and the participant number 2 becomes text.
    AddPhantomCarRequest(CObjectId("V_Nobody"), CObjectId("Road"), 2, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].typeId, CObjectId("PhantomCar"));
    EXPECT_EQ(Key(list[0].params, "CarId"), "RoadCar");
    EXPECT_EQ(Key(list[0].params, "ParticipantId"), "2");
}

TEST_F(Descriptions, CockpitAndHandsKeysFollowTheCustomisation)
{
    VehicleCustomization ownCrew;
    ownCrew.m_bCustomCrew = true;
    // Copied from the custom crew, so the custom flag stays set and the team flag and team id come
    // on top of it.
    VehicleCustomization teamCrew = ownCrew;
    teamCrew.m_crewLivery.m_iTeamFlag = 1;
    teamCrew.m_teamId = CObjectId("Team_Vega");
    VehicleCustomization plain;
    struct Case {
        const char* title;
        const char* pilot;
        const VehicleCustomization* custom;
        const char* handsKey;
        const char* crew;
        bool cockpitId;
        const char* carId;
        bool found;
    };
    // No customisation and a team crew use CustomHandId, the other customised cases HandsId.
    // CockpitId is left out only for custom crews. The team row passes an unlisted driver and is
    // still found, because the team supplies the crew name; without a team the same driver turns
    // crew and car into the defaults, although V_Kestrel is listed.
    const Case cases[] = {
        {"no customisation", "P_Mora", nullptr, "CustomHandId", "Mora", true, "Kestrel", true},
        {"a custom crew", "P_Mora", &ownCrew, "HandsId", "Mora", false, "Kestrel", true},
        {"a team crew", "P_Nobody", &teamCrew, "CustomHandId", "Vega", false, "Kestrel", true},
        {"a plain customisation", "P_Lind", &plain, "HandsId", "Lind", true, "Kestrel", true},
        {"an unlisted driver", "P_Nobody", nullptr, "CustomHandId", "RallyCrew", true, "RallyCar", false},
    };
    for (const Case& c : cases) {
        SetParameterList list;
        AddCockpitRequest(CObjectId("V_Kestrel"), CObjectId(c.pilot), CObjectId("Rally"), c.custom, list);
        ASSERT_EQ(list.size(), 1u) << c.title;
        EXPECT_EQ(list[0].typeId, CObjectId("CockpitAndHands"));
        const ResourceParams& request = list[0].params;
        const ResourceParams* cockpit = Sub(request, "Cockpit");
        const ResourceParams* hands = Sub(request, "Hands");
        ASSERT_NE(cockpit, nullptr) << c.title;
        ASSERT_NE(hands, nullptr) << c.title;
        EXPECT_EQ(Key(*cockpit, "CarId"), c.carId) << c.title;
        EXPECT_EQ(Has(*cockpit, "CockpitId"), c.cockpitId) << c.title;
        if (c.cockpitId) {
            EXPECT_EQ(Key(*cockpit, "CockpitId"), c.crew) << c.title;
        }
        // Exactly one parameter, so the key checked next is present and the other hands key cannot
        // be there beside it.
        EXPECT_EQ(hands->GetParamCount(), 1u) << c.title;
        EXPECT_EQ(Key(*hands, c.handsKey), c.crew) << c.title;
        const auto* settings = dynamic_cast<const CockpitConfigParam*>(request.GetCustomParam());
        ASSERT_NE(settings, nullptr) << c.title;
        EXPECT_EQ(settings->m_bAssetsFound, c.found) << c.title;
        // The cockpit description is set only when car and crew were found; with default assets it
        // stays null.
        EXPECT_EQ(settings->m_pVehicleCockpit != nullptr, c.found) << c.title;
        // The car's wipers from its description, when the car was found.
        EXPECT_EQ(settings->m_pWipers, c.found ? QelVehicleXmlParser::GetInstance()->FindWipers(CObjectId("V_Kestrel"))
                                               : nullptr)
            << c.title;
        // The hands sub-request carries settings of its own, and its found flag must agree with
        // the one on the outer request.
        const auto* handsSettings = dynamic_cast<const PilotConfigParam*>(hands->GetCustomParam());
        ASSERT_NE(handsSettings, nullptr) << c.title;
        EXPECT_EQ(handsSettings->m_bAssetsFound, c.found) << c.title;
    }
}

// The team flag decides whose name is used. With it set, only the team is looked up: a listed
// driver does not rescue an unlisted team, and an unlisted driver does not spoil a listed one.
TEST_F(Descriptions, CrewTextIsTheTeamForTeamCrewsTheDriverOtherwiseAndZerosWhenUnlisted)
{
    VehicleCustomization team;
    team.m_bCustomCrew = true;
    team.m_crewLivery.m_iTeamFlag = 1;
    team.m_teamId = CObjectId("Team_Nobody");
    ZUN::TString text;
    EXPECT_FALSE(GetCrewIdText(CObjectId("P_Lind"), &team, text));
    // On failure the text is still written, as three zeros, so the caller has a value to use
    // either way.
    EXPECT_EQ(text, "000");
    team.m_teamId = CObjectId("Team_Vega");
    EXPECT_TRUE(GetCrewIdText(CObjectId("P_Nobody"), &team, text));
    EXPECT_EQ(text, "Vega");
    // Clearing the flag is enough to go back to the driver; the custom crew flag and the team id
    // are still set and have no say.
    team.m_crewLivery.m_iTeamFlag = 0;
    EXPECT_TRUE(GetCrewIdText(CObjectId("P_Lind"), &team, text));
    EXPECT_EQ(text, "Lind");
}

} // namespace
