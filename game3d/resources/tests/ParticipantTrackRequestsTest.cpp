// The requests of a participant's race car, textures, dirt and track, and of the menu car:
// what the track graphics, the dressing lists and the custom car put into them.
#include <gtest/gtest.h>

#include <string>

#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/MenuWorldSettingParam.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/PilotConfigParam.h"
#include "game3d/resources/VehicleConfigParam.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/genericlib/Memory.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Folder of the test data. SetUp puts it before the scene path of "Gorge", and the track request
// test expects the geometry file's name to begin with it.
const std::string kData = QEL_TEST_DATA;

// Drivers "Lind" (brand "P" tyres, car number 7) and "Mora" (no tyre model), the car
// "Kestrel", the team "Vega"; tracks "Gorge" (tarmac, dry), "Fjord" (wet tarmac) and
// "Pine" (gravel); two sponsors, a livery and two nationality flags.
class Dressed : public ::testing::Test {
protected:
    // Fills the process-wide tables that the request builders look ids up in. The tests name
    // entries by id ("P_Lind"), while the requests carry the second text given here ("Lind").
    void SetUp() override
    {
        auto* pilots = QelPilotXmlParser::GetInstance();
        auto& lind = pilots->Add(CObjectId("P_Lind"), "Lind");
        // The brand takes two lookups: this property gives the tyre id "T_Pirel", and the tyre
        // table turns that id into "P". "Mora" has no such property, and the tests expect the
        // brand "D" for that driver.
        lind.SetProperty(CObjectId("TyreModel"), "T_Pirel");
        lind.SetProperty(CObjectId("VehicleNumber"), "7");
        pilots->Add(CObjectId("P_Mora"), "Mora");
        // Name used for a driver the table does not hold: the crew test asks for "P_Nobody" in
        // "Rally" and gets "RallyCrew".
        pilots->SetDefaultAsset(CObjectId("Rally"), "RallyCrew");
        auto* cars = QelVehicleXmlParser::GetInstance();
        cars->Add(CObjectId("V_Kestrel"), "Kestrel");
        cars->SetDefaultAsset(CObjectId("Rally"), "RallyCar");
        QelTeamXmlParser::GetInstance()->Add(CObjectId("Team_Vega"), "Vega");
        QelTyreXmlParser::GetInstance()->Add(CObjectId("T_Pirel"), "P");
        // "Gorge" alone has a scene file, so it is the one track whose track request can succeed.
        // The empty scene path of "Fjord" gives the failing case.
        AddTrack("Gorge", "ASPH", "Dry", (kData + "/Tracks/Gorge.scn").c_str());
        AddTrack("Fjord", "ASPHW", "Wet", "");
        AddTrack("Pine", "GRAV", "Mud", "");
        AddDefinition<SponsorDefinitions, CSponsorGfxZun>("S_Big", "BigOil");
        AddDefinition<SponsorDefinitions, CSponsorGfxZun>("S_Small", "Sparky");
        AddDefinition<LiveryDefinitions, CLiveryGfxZun>("L_Stripes", "Stripes");
        AddFlag("N_Sweden", 46);
        AddFlag("N_Chile", 56);

        custom.m_bCustomCrew = true;
        custom.m_teamId = CObjectId("Team_Vega");
        CrewLiveryInfo& crew = custom.m_crewLivery;
        crew.m_bigSponsorId = CObjectId("S_Big");
        // Deliberately absent from the sponsor table, so that the small sponsor of the custom car
        // comes out as "NO_SPONSOR".
        crew.m_smallSponsorId = CObjectId("S_Unknown");
        crew.m_liveryId = CObjectId("L_Stripes");
        // The livery request writes the lower three bytes as six hexadecimal digits, so 0xFF1A2B3C
        // becomes "1A2B3C" and the leading FF is dropped.
        crew.m_colors[0] = 0xFF1A2B3Cu;
        // White lies beyond the colour count of 1 set below, so it must not show until a test
        // raises the count.
        crew.m_colors[1] = 0xFFFFFFFFu;
        crew.m_iColorCount = 1;
        crew.m_iNumber = 21;
        crew.m_szLicensePlate.Assign(u"QEL 2011");
        // The name holds a letter outside ASCII, so the glass test also covers the conversion from
        // UTF-16 to the narrow text of a request.
        crew.m_szDriverName.Assign(u"Åsa");
        crew.m_szCodriverName.Assign(u"Bo");
        crew.m_driverNationality = CObjectId("N_Sweden");
        crew.m_codriverNationality = CObjectId("N_Chile");
        crew.m_tyreId = CObjectId("T_Pirel");
    }
    // The tables outlive the fixture object, so whatever SetUp added has to go here; otherwise the
    // next test would add the same ids to tables that still hold them.
    void TearDown() override
    {
        QelPilotXmlParser::GetInstance()->Clear();
        QelVehicleXmlParser::GetInstance()->Clear();
        QelTeamXmlParser::GetInstance()->Clear();
        QelTyreXmlParser::GetInstance()->Clear();
        // Tracks are removed by package, so this id has to stay the one AddTrack registers them
        // under.
        CTrackGfxZunMng::GetInstance()->UnloadPackage(CObjectId("DEFAULT_CONTENT"));
        SponsorDefinitions::GetInstance()->Clear();
        LiveryDefinitions::GetInstance()->Clear();
        NationalityFlagDefinitions::GetInstance()->Clear();
    }
    // Registers a track under the shared package. The track is handed over by pointer and the
    // fixture keeps none, so TearDown reaches it through the package id.
    static void AddTrack(const char* id, const char* surface, const char* dirt, const char* scene)
    {
        auto* track = MemNew<CTrackGfxZun>();
        track->m_id = CObjectId(id);
        track->m_szTerrainType = surface;
        track->m_szDirtSet = dirt;
        // The base path is made from the id: "Gorge" gives "Data\Tracks\Gorge", the value the
        // detail tests expect under "BasePath".
        track->m_szBasePath = std::string("Data\\Tracks\\") + id;
        track->m_szSceneFile = scene;
        CTrackGfxZunMng::GetInstance()->AddTrack(CObjectId("DEFAULT_CONTENT"), track);
    }
    // Sponsors and liveries both have an id and a text in members of the same names, so one
    // template fills both lists. Flags hold a number instead and go through AddFlag.
    template <typename List, typename Entry>
    static void AddDefinition(const char* id, const char* text)
    {
        Entry e;
        e.m_id = CObjectId(id);
        e.m_szId = text;
        List::GetInstance()->Add(e);
    }
    // The number reaches a request as decimal text: 46 is read back as "46" under
    // "DriverNationality".
    static void AddFlag(const char* id, uint32_t number)
    {
        CNationalityFlagGfxZun flag;
        flag.m_id = CObjectId(id);
        flag.m_uiFlagId = number;
        NationalityFlagDefinitions::GetInstance()->Add(flag);
    }
    // Gives the value as a string for comparison. To prove that a key is absent the tests use Has,
    // which does not depend on what a lookup of a missing key returns.
    static std::string Key(const ResourceParams& r, const char* key) { return r.GetParam(CObjectId(key)).c_str(); }
    // Compares the keys themselves, so a parameter with an empty value still counts as present.
    static bool Has(const ResourceParams& r, const char* key)
    {
        for (size_t i = 0; i < r.GetParamCount(); ++i)
            if (r.GetParamAt(i).key == CObjectId(key)) return true;
        return false;
    }
    // Collects the sub-requests of one type in the order they were added, which the menu car test
    // relies on when it compares tyre surfaces. The pointers are borrowed from the request, so it
    // must outlive the result.
    static std::vector<const ResourceParams*> Subs(const ResourceParams& r, const char* type)
    {
        std::vector<const ResourceParams*> out;
        for (size_t i = 0; i < r.GetSubRequestCount(); ++i)
            if (r.GetSubRequestAt(i).typeId == CObjectId(type)) out.push_back(r.GetSubRequestAt(i).request.get());
        return out;
    }

    // GoogleTest makes a new fixture object for each test, so changes to this do not reach other
    // tests. Within a loop over cases they do carry over, and each case has to set what it depends
    // on.
    VehicleCustomization custom;
};

// Brand "P" tells dry from wet tarmac and reads plain "ASPH" as dry, giving "ASPHD". For the other
// brands the three tarmac codes fall together into "ASPH". Gravel and snow pass through unchanged
// for either kind.
TEST(TyreSurfaces, BrandPTyresKeepTheirTarmacTexturesOthersShareOne)
{
    struct Case {
        const char* brand;
        const char* surface;
        const char* chosen;
    };
    // The "X" row shows that the shared tarmac texture belongs to whatever is not "P", and not to
    // "D" in particular.
    const Case cases[] = {
        {"P", "ASPH", "ASPHD"}, {"P", "ASPHW", "ASPHW"}, {"P", "ASPHD", "ASPHD"}, {"D", "ASPHW", "ASPH"},
        {"D", "ASPH", "ASPH"},  {"P", "GRAV", "GRAV"},   {"D", "SNOW", "SNOW"},   {"X", "ASPHD", "ASPH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectTyreSurface(c.brand, c.surface), c.chosen) << c.brand << " on " << c.surface;
}

// Follows the whole chain from ids to texture. Lind on "Gorge" goes from "T_Pirel" to "P" and from
// "ASPH" to "ASPHD"; Mora on "Fjord" has no tyre model, so "D" turns "ASPHW" into "ASPH".
TEST_F(Dressed, ARaceCarsTyreTextureFollowsItsBrandAndTheTracksSurface)
{
    struct Case {
        const char* pilot;
        const char* track;
        const char* brand;
        const char* surface;
    };
    // The last row names a track that is not registered: the request is still made, with gravel as
    // the surface.
    const Case cases[] = {
        {"P_Lind", "Gorge", "P", "ASPHD"},
        {"P_Lind", "Fjord", "P", "ASPHW"},
        {"P_Mora", "Fjord", "D", "ASPH"},
        {"P_Mora", "Pine", "D", "GRAV"},
        {"P_Lind", "Nowhere", "P", "GRAV"},
    };
    for (const Case& c : cases) {
        SetParameterList list;
        AddRaceCarRequest(CObjectId("V_Kestrel"), CObjectId(c.pilot), CObjectId("Rally"), CObjectId(c.track), 2,
                          custom, list);
        // An assertion and not an expectation, because the lines below index the first element.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].typeId, CObjectId("RaceCar"));
        const ResourceParams& car = list[0].params;
        const auto tyres = Subs(car, "TyreTexture");
        ASSERT_EQ(tyres.size(), 1u);
        EXPECT_EQ(Key(*tyres[0], "Brand"), c.brand) << c.pilot << " on " << c.track;
        EXPECT_EQ(Key(*tyres[0], "TerranType"), c.surface) << c.pilot << " on " << c.track;
        ASSERT_EQ(Subs(car, "CrewDriver").size(), 1u);
        ASSERT_EQ(Subs(car, "CrewCodriver").size(), 1u);
        // Skips the two characters of "P_", so "P_Lind" is compared as "Lind". Driver ids added to
        // the table above need a prefix of that length.
        EXPECT_EQ(Key(*Subs(car, "CrewDriver")[0], "CrewId"), c.pilot + 2);
        ASSERT_EQ(Subs(car, "Car").size(), 1u);
        EXPECT_EQ(Key(*Subs(car, "Car")[0], "ParticipantId"), "2");
    }
}

// An unknown track is no error for details and glass: the build succeeds and leaves the key out.
// Dirt depends on the track's values, so there the request itself is left out.
TEST_F(Dressed, WithoutTrackGraphicsTexturesHaveNoBasePathAndDirtIsNotRequested)
{
    ResourceParams detail, glass, known;
    ASSERT_TRUE(BuildCarDetailParams(CObjectId("P_Lind"), CObjectId("V_Kestrel"), CObjectId("Nowhere"), detail));
    ASSERT_TRUE(BuildGlassParams(CObjectId("V_Kestrel"), CObjectId("Nowhere"), glass));
    EXPECT_FALSE(Has(detail, "BasePath"));
    EXPECT_FALSE(Has(glass, "BasePath"));
    EXPECT_EQ(Key(detail, "Number"), "7");
    ASSERT_TRUE(BuildCarDetailParams(CObjectId("P_Mora"), CObjectId("V_Kestrel"), CObjectId("Gorge"), known));
    EXPECT_EQ(Key(known, "BasePath"), "Data\\Tracks\\Gorge");
    EXPECT_FALSE(Has(known, "Number")) << "a driver without a car number";
    // The car, unlike the track, has to be listed: without it there is nothing to build and the
    // result is false.
    EXPECT_FALSE(BuildGlassParams(CObjectId("V_Nobody"), CObjectId("Gorge"), glass));

    struct Case {
        const char* track;
        bool requested;
        const char* surface;
        const char* dirt;
    };
    // Dirt uses one tarmac surface whatever the tyres, since no driver is passed: the wet "ASPHW"
    // of "Fjord" is requested as "ASPH".
    const Case cases[] = {{"Fjord", true, "ASPH", "Wet"}, {"Pine", true, "GRAV", "Mud"}, {"Nowhere", false, "", ""}};
    for (const Case& c : cases) {
        SetParameterList list;
        AddDirtTextureRequest(CObjectId("V_Kestrel"), CObjectId(c.track), list);
        ASSERT_EQ(list.size(), c.requested ? 1u : 0u) << c.track;
        // The list is empty for an unknown track, so there is no first element to look at.
        if (!c.requested) continue;
        EXPECT_EQ(list[0].typeId, CObjectId("DirtTexture"));
        EXPECT_EQ(Key(list[0].params, "TerranType"), c.surface);
        EXPECT_EQ(Key(list[0].params, "DirtSet"), c.dirt);
    }
}

TEST_F(Dressed, CustomDetailsCarrySponsorsPlateAndNumberAndATeamCarNoSponsors)
{
    struct Case {
        int32_t teamFlag;
        const char* big;
        const char* small;
    };
    // The two rows reach "NO_SPONSOR" for the small sponsor in different ways: the first through
    // an id that is not listed, the second through the team flag.
    const Case cases[] = {{0, "BigOil", "NO_SPONSOR"}, {1, "NO_SPONSOR", "NO_SPONSOR"}};
    for (const Case& c : cases) {
        custom.m_crewLivery.m_iTeamFlag = c.teamFlag;
        // The team row gets a sponsor that is listed, so that its "NO_SPONSOR" can come from the
        // team flag alone and not from a failed lookup.
        custom.m_crewLivery.m_smallSponsorId = c.teamFlag ? CObjectId("S_Small") : CObjectId("S_Unknown");
        ResourceParams detail;
        ASSERT_TRUE(BuildCustomCarDetailParams(CObjectId("V_Kestrel"), CObjectId("Gorge"), custom, detail));
        EXPECT_EQ(Key(detail, "BigSponsor"), c.big) << c.teamFlag;
        EXPECT_EQ(Key(detail, "SmallSponsor"), c.small) << c.teamFlag;
        EXPECT_EQ(Key(detail, "LicensePlate"), "QEL 2011");
        EXPECT_EQ(Key(detail, "Number"), "21");
        EXPECT_EQ(Key(detail, "BasePath"), "Data\\Tracks\\Gorge");
        // The customization also travels as an object beside the text parameters. The cast gives
        // null when that object is missing or of another type, so it is checked before use.
        const auto* settings = dynamic_cast<const VehicleConfigParam*>(detail.GetCustomParam());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->m_customization.m_crewLivery.m_iNumber, 21);
    }
}

TEST_F(Dressed, LiveryColoursBeyondTheCountAreBlackAndUnlistedEntriesFail)
{
    ResourceParams livery;
    ASSERT_TRUE(BuildLiveryParams(CObjectId("V_Kestrel"), custom, livery));
    EXPECT_EQ(Key(livery, "LiveryId"), "Stripes");
    EXPECT_EQ(Key(livery, "Color1"), "1A2B3C");
    EXPECT_EQ(Key(livery, "Color2"), "000000");
    EXPECT_EQ(Key(livery, "Color3"), "000000");
    // With the count at 3 the second colour is now read from the array. The third is not checked,
    // since SetUp fills two.
    custom.m_crewLivery.m_iColorCount = 3;
    ResourceParams three;
    ASSERT_TRUE(BuildLiveryParams(CObjectId("V_Kestrel"), custom, three));
    EXPECT_EQ(Key(three, "Color2"), "FFFFFF");
    // An unlisted livery fails the build, where an unlisted sponsor merely becomes "NO_SPONSOR".
    custom.m_crewLivery.m_liveryId = CObjectId("L_Nobody");
    ResourceParams none;
    EXPECT_FALSE(BuildLiveryParams(CObjectId("V_Kestrel"), custom, none));
}

TEST_F(Dressed, AnUnlistedNationalityFailsTheGlassAndTheMenuCarRequestsNoGlass)
{
    ResourceParams glass;
    ASSERT_TRUE(BuildCustomGlassParams(CObjectId("V_Kestrel"), CObjectId("Gorge"), custom, glass));
    EXPECT_EQ(Key(glass, "DriverNationality"), "46");
    EXPECT_EQ(Key(glass, "CodriverNationality"), "56");
    EXPECT_EQ(Key(glass, "DriverName"), "Åsa");
    EXPECT_EQ(Key(glass, "CodriverName"), "Bo");

    SetParameterList list;
    BuildMenuCarRequest(CObjectId("V_Kestrel"), kCustomDriverId, CObjectId("Rally"), &custom, list);
    // The menu car comes first and the car parts second; the glass is a sub-request of the first.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Subs(list[0].params, "GlassData").size(), 1u);
    EXPECT_EQ(Subs(list[0].params, "GlassMaskData").size(), 1u);

    // One unknown flag is enough: the driver's nationality is still listed, yet the glass as a
    // whole is refused.
    custom.m_crewLivery.m_codriverNationality = CObjectId("N_Nowhere");
    ResourceParams refused;
    EXPECT_FALSE(BuildCustomGlassParams(CObjectId("V_Kestrel"), CObjectId("Gorge"), custom, refused));
    // Without this, the count and the first element below could still be those of the request made
    // before the nationality changed.
    list.clear();
    BuildMenuCarRequest(CObjectId("V_Kestrel"), kCustomDriverId, CObjectId("Rally"), &custom, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(Subs(list[0].params, "GlassData").empty());
    EXPECT_TRUE(Subs(list[0].params, "GlassMaskData").empty());
    // The refusal stays with the glass: the menu car is still requested, and its details with it.
    EXPECT_EQ(Subs(list[0].params, "DetailData").size(), 1u);
}

TEST_F(Dressed, MenuCarsNameTheirTexturesAndEveryTyreSurface)
{
    struct Case {
        const char* title;
        CObjectId pilot;
        bool withCustom;
        int32_t teamFlag;
        const char* type;
        std::vector<std::string> surfaces;
        const char* texturesKey;
        const char* texturesValue;
    };
    // Mora's brand "D" needs one tarmac texture and so three surfaces; the custom car's "P" tyres
    // need dry and wet tarmac and so four. A null key means that no "CarTextures" request is
    // expected.
    const Case cases[] = {
        {"database driver", CObjectId("P_Mora"), false, 0, "MenuCar", {"ASPH", "GRAV", "SNOW"}, "CrewId", "Mora"},
        {"custom team driver", kCustomDriverId, true, 1, "CustomMenuCar", {"ASPHD", "ASPHW", "GRAV", "SNOW"}, "TeamId",
         "Vega"},
        {"custom driver", kCustomDriverId, true, 0, "CustomMenuCar", {"ASPHD", "ASPHW", "GRAV", "SNOW"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        custom.m_crewLivery.m_iTeamFlag = c.teamFlag;
        SetParameterList list;
        BuildMenuCarRequest(CObjectId("V_Kestrel"), c.pilot, CObjectId("Rally"), c.withCustom ? &custom : nullptr,
                            list);
        ASSERT_EQ(list.size(), 2u) << c.title;
        EXPECT_EQ(list[0].typeId, CObjectId(c.type)) << c.title;
        EXPECT_EQ(list[1].typeId, CObjectId("CarParts")) << c.title;
        EXPECT_EQ(Key(list[1].params, "CarId"), "Kestrel");
        const ResourceParams& menu = list[0].params;
        // Compared as a whole, so the order of the tyre requests matters as well as their number.
        std::vector<std::string> surfaces;
        for (const ResourceParams* t : Subs(menu, "TyreTexture")) surfaces.push_back(Key(*t, "TerranType"));
        EXPECT_EQ(surfaces, c.surfaces) << c.title;
        EXPECT_EQ(Subs(menu, "Car").size(), 1u) << c.title;
        const auto textures = Subs(menu, "CarTextures");
        ASSERT_EQ(textures.size(), c.texturesKey ? 1u : 0u) << c.title;
        if (c.texturesKey) {
            EXPECT_EQ(Key(*textures[0], c.texturesKey), c.texturesValue) << c.title;
            EXPECT_EQ(Key(*textures[0], "CarId"), "Kestrel") << c.title;
        }
        EXPECT_EQ(Subs(menu, "DetailData").size(), c.withCustom ? 1u : 0u) << c.title;
    }
}

TEST_F(Dressed, CrewRequestsNameTheTeamForTeamCrewsAndTheDriverWithItsPlaceOtherwise)
{
    // With the team flag set, the crew is named by the team alone: neither the driver "P_Lind" nor
    // the place 4 appears in the request.
    custom.m_crewLivery.m_iTeamFlag = 1;
    ResourceParams team;
    ASSERT_TRUE(BuildCrewParams(CObjectId("P_Lind"), CObjectId("Rally"), 4, &custom, team));
    EXPECT_EQ(Key(team, "CustomCrewId"), "Vega");
    EXPECT_FALSE(Has(team, "CrewId"));
    EXPECT_FALSE(Has(team, "ParticipantId"));
    // A team that is not listed does not fail the build; "000" stands in for its name.
    custom.m_teamId = CObjectId("Team_Nobody");
    ResourceParams lost;
    ASSERT_TRUE(BuildCrewParams(CObjectId("P_Lind"), CObjectId("Rally"), 4, &custom, lost));
    EXPECT_EQ(Key(lost, "CustomCrewId"), "000");
    ResourceParams driver;
    ASSERT_TRUE(BuildCrewParams(CObjectId("P_Nobody"), CObjectId("Rally"), 4, nullptr, driver));
    EXPECT_EQ(Key(driver, "CrewId"), "RallyCrew");
    EXPECT_EQ(Key(driver, "ParticipantId"), "4");
    EXPECT_NE(dynamic_cast<const PilotConfigParam*>(driver.GetCustomParam()), nullptr);
}

TEST_F(Dressed, TheTrackRequestNamesTheScenesGeometryFile)
{
    SetParameterList list;
    std::string error;
    ASSERT_TRUE(AddTrackRequest(CObjectId("Gorge"), list, &error)) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].typeId, CObjectId("Track"));
    // The track is registered with "Gorge.scn", but the request names the ".bin" file beside it,
    // so the scene description must be readable in the test data.
    EXPECT_EQ(Key(list[0].params, "TrackPathAndFileName"), kData + "/Tracks/Gorge.bin");
    EXPECT_FALSE(AddTrackRequest(CObjectId("Fjord"), list, &error)) << "its scene description cannot be read";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AddTrackRequest(CObjectId("Nowhere"), list, &error));
    EXPECT_NE(error.find("track graphics"), std::string::npos);
    // The two failed calls added nothing: the request for "Gorge" is still alone in the list.
    EXPECT_EQ(list.size(), 1u);

    WorldViewSettings view;
    view.m_iMode = 3;
    ResourceParams world;
    ASSERT_TRUE(BuildMenuWorldParams(view, world));
    const auto* settings = dynamic_cast<const MenuWorldSettingParam*>(world.GetCustomParam());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_settings.m_iMode, 3);
    // The view settings travel in the attached object alone, with no text parameter beside it.
    EXPECT_EQ(world.GetParamCount(), 0u);
}

} // namespace
