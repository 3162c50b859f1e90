// The ids the construction code compares type ids, file labels, request keys and sets with:
// each is our 64-bit hash of its name, which data files and saved requests carry.
#include <gtest/gtest.h>

#include <cstring>

#include "game3d/resources/ResourceNames.h"
#include "platform/engine/Hash.h"

using namespace ResourceManagement;

// The table pairs each constant with the text it must hash from, and the loop recomputes every
// hash at run time. A constant that is mistyped, or a name that is changed on one side only, fails
// here before data files stop matching.
TEST(ConstructionNameIds, EveryIdIsTheHashOfItsNameAndNoneIsTheEmptyName)
{
    // The id is held by value and the name points at a string literal, so a row stays valid for
    // the whole test.
    struct Row {
        ZUN::CObjectId id;
        const char* name;
    };
    // A new constant is covered only once it has a row here, since nothing lists the names
    // automatically. The text must be spelled exactly as the data spells it, as the hash is taken
    // from these characters; "ATTACHED" and "UPLOAD_COMPLETE" are upper case for that reason. The
    // last row's constant lives outside Names but follows the same rule.
    const Row rows[] = {
        {Names::kTextureResource, "TextureResource"},
        {Names::kWorldResource, "WorldResource"},
        {Names::kGraphicComponentResource, "GraphicComponentResource"},
        {Names::kComposedTextureResource, "ComposedTextureResource"},
        {Names::kParticleSystemResource, "ParticleSystemResource"},
        {Names::kParticleTypeResource, "ParticleTypeResource"},
        {Names::kGraphicConfig, "GraphicConfig"},
        {Names::kBehaviourConfig, "BehaviourConfig"},
        {Names::kCloned, "Cloned"},
        {Names::kSLegacyPSystem, "SLegacyPSystem"},
        {Names::kSLegacyPType, "SLegacyPType"},
        {Names::kGfxZunPilotsXml, "GfxZunPilotsXml"},
        {Names::kGfxZunVehiclesXml, "GfxZunVehiclesXml"},
        {Names::kGfxZunTeamXml, "GfxZunTeamXml"},
        {Names::kGfxZunTracksXml, "GfxZunTracksXml"},
        {Names::kGfxZunTyresXml, "GfxZunTyresXml"},
        {Names::kGfxZunLiveriesXml, "GfxZunLiveriesXml"},
        {Names::kGfxZunSponsorsXml, "GfxZunSponsorsXml"},
        {Names::kGfxZunNationalityFlagsXml, "GfxZunNationalityFlagsXml"},
        {Names::kPhantomSplineTexture, "PhantomSplineTexture"},
        {Names::kMenuWorldSceneFile, "MenuWorldSceneFile"},
        {Names::kTrackBin, "TrackBin"},
        {Names::kTrackSignBin, "TrackSignBin"},
        {Names::kPhantomCarBin, "PhantomCarBin"},
        {Names::kCrewIndividualBin, "CrewIndividualBin"},
        {Names::kCrewAnimationsBin, "CrewAnimationsBin"},
        {Names::kAnimationList, "AnimationList"},
        {Names::kTextureConfig, "TextureConfig"},
        {Names::kTexturePath, "TexturePath"},
        {Names::kBigSponsorTexture, "BigSponsorTexture"},
        {Names::kSmallSponsorTexture, "SmallSponsorTexture"},
        {Names::kRallyPlateBonnetTexture, "RallyPlateBonnetTexture"},
        {Names::kRallyPlateGlassTexture, "RallyPlateGlassTexture"},
        {Names::kRallyPlateLDoorTexture, "RallyPlateLDoorTexture"},
        {Names::kRallyPlateRDoorTexture, "RallyPlateRDoorTexture"},
        {Names::kRallyPlateRoofTexture, "RallyPlateRoofTexture"},
        {Names::kRaceCarBin, "RaceCarBin"},
        {Names::kWheelOcclusionConfig, "WheelOcclusionConfig"},
        {Names::kCockpitBin, "CockpitBin"},
        {Names::kHandsBin, "HandsBin"},
        {Names::kNationalityFlagsBin, "NationalityFlagsBin"},
        {Names::kFontFile, "FontFile"},
        {Names::kIconBin, "IconBin"},
        {Names::kBaseTexture, "BaseTexture"},
        {Names::kTrackPathAndFileName, "TrackPathAndFileName"},
        {Names::kBasePath, "BasePath"},
        {Names::kTerranType, "TerranType"},
        {Names::kCarId, "CarId"},
        {Names::kCrewId, "CrewId"},
        {Names::kCustomCrewId, "CustomCrewId"},
        {Names::kBrand, "Brand"},
        {Names::kDirtSet, "DirtSet"},
        {Names::kCockpitId, "CockpitId"},
        {Names::kParticipantId, "ParticipantId"},
        {Names::kLiveryId, "LiveryId"},
        {Names::kBigSponsor, "BigSponsor"},
        {Names::kSmallSponsor, "SmallSponsor"},
        {Names::kColor1, "Color1"},
        {Names::kColor2, "Color2"},
        {Names::kColor3, "Color3"},
        {Names::kDriverNationality, "DriverNationality"},
        {Names::kCodriverNationality, "CodriverNationality"},
        {Names::kDriverName, "DriverName"},
        {Names::kCodriverName, "CodriverName"},
        {Names::kLicensePlate, "LicensePlate"},
        {Names::kNumber, "Number"},
        {Names::kQEL, "QEL"},
        {Names::kGame, "Game"},
        {Names::kMenu, "Menu"},
        {Names::kCustomizationMenu, "CustomizationMenu"},
        {Names::kPreLoading, "PreLoading"},
        {Names::kATTACHED, "ATTACHED"},
        {Names::kSWINGING, "SWINGING"},
        {Names::kUPLOAD_COMPLETE, "UPLOAD_COMPLETE"},
        {Names::kDisableFocusAction, "DisableFocusAction"},
        {Names::kEnableFocusAction, "EnableFocusAction"},
        {Names::kPlayAction, "PlayAction"},
        {Names::kGoToLabelAction, "GoToLabelAction"},
        {Names::kGoToFrameAction, "GoToFrameAction"},
        {Names::kDirectLoadTextureLib, "DirectLoadTextureLib"},
        {Names::kDirectLoadTexture, "DirectLoadTexture"},
        {Names::kDirectUnloadTexture, "DirectUnloadTexture"},
        {Names::kCareerCalendarContent, "CareerCalendarContent"},
        {Names::kStatistic, "Statistic"},
        {Names::kGlobalStats, "GlobalStats"},
        {Names::kCustomTexturePool, "CustomTexturePool"},
        {g_driverNameTextureNamePoolId, "DriverNameTextureNamePool"},
    };
    // The checks are non-fatal, so one run reports every wrong row, and the streamed name tells
    // which one failed.
    for (const Row& row : rows) {
        // Compared as plain 64-bit numbers, so a failure prints both values.
        EXPECT_EQ(row.id.Get64(), ZUN::Hash64(row.name)) << row.name;
        // Emptiness is tested through the method and, on the next line, against the constant
        // itself, so the two must agree. An id equal to the empty value could not be told from an
        // id that was never set.
        EXPECT_FALSE(row.id.IsEmpty()) << row.name;
        EXPECT_NE(row.id.Get64(), ZUN::CObjectId::kEmpty) << row.name;
    }
}

// The size and the text are checked separately, because either could change without the other.
TEST(ConstructionNameIds, LightPrefixesAreFixedFieldsHoldingTheirText)
{
    // sizeof gives the whole field only because the prefix is an array; a pointer to the same text
    // would give the size of a pointer. The 64 bytes include the terminator, so the text can be at
    // most 63 characters long.
    EXPECT_EQ(sizeof(Names::kLeftLightPrefix), 64u);
    EXPECT_EQ(sizeof(Names::kRightLightPrefix), 64u);
    // The comparison stops at the first terminator: "L_Light@" takes 8 characters plus the
    // terminator, 9 bytes in all, and the other 55 bytes of the field are not looked at.
    EXPECT_STREQ(Names::kLeftLightPrefix, "L_Light@");
    EXPECT_STREQ(Names::kRightLightPrefix, "R_Light@");
}
