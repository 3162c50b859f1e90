// The game configuration files: defaults, the damage conversions, pace-note tables, rewind
// records and their metadata, the vehicle gauge table, the shipped files and damaged ones.
#include "game3d/graphic_component/dressing/GameFileMng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DressingTestFiles.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/xmllib/XmlMng.h"

namespace {

using DressingTest::XmlFiles;

// Reads a configuration text into a fresh manager; whether the read succeeded.
bool ReadConfig(CXR_GameFileMng& files, const std::string& sections, ZUN::TString* error = nullptr)
{
    // The guard has to live until the load returns: it sets the install root to "/" so that the
    // absolute temporary path opens, and it turns on parsing from text. Its end restores the XML
    // options and clears the root.
    XmlFiles disk;
    // Callers give only the sections, which are wrapped here in the root element. The name is the
    // same for every call, so each one overwrites the text of the last; the manager has already
    // read it by then.
    const std::string path = XmlFiles::Write("GameConfig.xml", "<GameConfig>" + sections + "</GameConfig>");
    return files.LoadGameConfig(path.c_str(), error);
}

// One degree in radians, pi / 180, for the std::cos calls that work out the expected angle values.
constexpr float kDeg = 0.017453292f;

} // namespace

TEST(GameFileMng, AbsentFilesLeaveEveryDefaultAndSayWhichFileFailed)
{
    XmlFiles disk;
    CXR_GameFileMng files;
    ZUN::TString error;
    // The path lies in the temporary folder but nothing is written there, so the load fails on
    // opening the file and not on its contents.
    const std::string missing = QelTest::TempFolder() + "NoSuchConfig.xml";
    EXPECT_FALSE(files.LoadGameConfig(missing.c_str(), &error));
    EXPECT_NE(error.find("NoSuchConfig.xml"), std::string::npos) << error;

    // The failed load must leave the configuration usable, so the defaults are read from the same
    // manager and not from a new one.
    const CXR_GameConfig& c = *files.GetGameConfig();
    EXPECT_EQ(c.m_uiNotesSpecialDistance, 100u);
    EXPECT_FLOAT_EQ(c.m_fHideDistanceFromEnd, 50.0f);
    EXPECT_FLOAT_EQ(c.m_Threshold.m_fPowerSlideThreshold, 1.3f);
    EXPECT_FLOAT_EQ(c.m_Threshold.m_fHeadToHeadSeconds, 1.0f);
    EXPECT_FLOAT_EQ(c.m_Damage.m_fHiAngleCollisionSpeed, 30.0f) << "no DamageHard: not converted";
    // Still in degrees. Once a DamageHard section has been read, the same member holds a cosine,
    // about 0.819 for 35 degrees.
    EXPECT_FLOAT_EQ(c.m_Damage.m_fSceneCollisionAngle, 35.0f);
    EXPECT_FLOAT_EQ(c.m_fSplineWidth, 0.5f);
    EXPECT_FLOAT_EQ(c.m_fSkipBtnTimeout, 1.0f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_fPlayForwardFadeSpeed, 0.05f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_Audio.m_fDecreaseEngineSoundFactor, 5.0f);
    EXPECT_EQ(c.m_uiRaceCameraHash, 0u);
    EXPECT_FALSE(c.m_bOffsetStartingGrid);
    EXPECT_TRUE(c.m_PaceNoteIcons.empty());
}

// The presence of the section starts the conversion, not the values inside it. Only FallDuration
// is given, yet the default speeds, angles and multipliers all come out converted.
TEST(GameFileMng, DamageHardConvertsEveryValueEvenThoseItDoesNotSet)
{
    CXR_GameFileMng files;
    ASSERT_TRUE(ReadConfig(files, "<DamageHard><FallDuration>4</FallDuration></DamageHard>"));
    const CXR_GameConfig::SXR_Damage& d = files.GetDamageConfig();
    // Speeds go from km/h to m/s by a division by 3.6: the default 30 becomes 30 / 3.6 = 8.333.
    // The next two follow the same rule, 27 giving 7.5 and 40 giving 11.111.
    EXPECT_NEAR(d.m_fHiAngleCollisionSpeed, 8.333333f, 1e-4f);
    EXPECT_NEAR(d.m_fBikeBikeCollisionDiffSpeed, 7.5f, 1e-4f);
    EXPECT_NEAR(d.m_fVisualSpeedThreshold, 11.111111f, 1e-4f);
    // Angles are stored as cosines, so a wider angle is a smaller number: 35 degrees gives about
    // 0.819 and 50 degrees about 0.643. A comparison against these members runs the opposite way
    // to one in degrees.
    EXPECT_NEAR(d.m_fSceneCollisionAngle, std::cos(35.0f * kDeg), 1e-6f);
    EXPECT_NEAR(d.m_fBikeCollisionAngle, std::cos(50.0f * kDeg), 1e-6f);
    EXPECT_NEAR(d.m_fVehicleDamageSpeedMultiplier, 0.012f, 1e-7f);
    EXPECT_NEAR(d.m_fDriverDamageSpeedMultiplier, 0.012f, 1e-7f);
    EXPECT_NEAR(d.m_fOutOfTrackDamageMult, 0.024f, 1e-7f);
    EXPECT_FLOAT_EQ(d.m_fBikeBikeCollisionImpulse, 1.7f) << "kept as read";
    EXPECT_FLOAT_EQ(d.m_fFallDuration, 4.0f);
}

// The three minimum fractions share one whole. When their sum exceeds 1, each is divided by the
// sum, which keeps their proportions; otherwise they stay as read.
TEST(GameFileMng, MinFractionsOverTheWholeAreScaledToIt)
{
    // The rows cover both sides of the limit. 0.5 three times sums to 1.5, so each becomes 0.5 /
    // 1.5 = 1/3; 0.2, 0.3 and 0.4 sum to 0.9 and stay; 0.6 and 0.4 reach exactly 1 and stay; 2, 1
    // and 1 sum to 4 and become 0.5, 0.25 and 0.25.
    struct Case {
        const char* engine;
        const char* brake;
        const char* damper;
        float expected[3];
    } cases[] = {
        {"0.5", "0.5", "0.5", {1.0f / 3, 1.0f / 3, 1.0f / 3}},
        {"0.2", "0.3", "0.4", {0.2f, 0.3f, 0.4f}},
        {"0.6", "0.4", "0", {0.6f, 0.4f, 0.0f}},
        {"2", "1", "1", {0.5f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        CXR_GameFileMng files;
        ASSERT_TRUE(ReadConfig(files, std::string("<DamageHard><EngineDamageMinFraction>") + c.engine +
                                          "</EngineDamageMinFraction><BrakeDamageMinFraction>" + c.brake +
                                          "</BrakeDamageMinFraction><DamperDamageMinFraction>" + c.damper +
                                          "</DamperDamageMinFraction></DamageHard>"));
        const CXR_GameConfig::SXR_Damage& d = files.GetDamageConfig();
        // The engine text differs in every row, so printing it is enough to tell which case
        // failed.
        EXPECT_NEAR(d.m_fEngineDamageMinFraction, c.expected[0], 1e-6f) << c.engine;
        EXPECT_NEAR(d.m_fBrakeDamageMinFraction, c.expected[1], 1e-6f) << c.engine;
        EXPECT_NEAR(d.m_fDamperDamageMinFraction, c.expected[2], 1e-6f) << c.engine;
    }
}

TEST(GameFileMng, PaceNoteTablesKeepTheFirstEntryOfAKey)
{
    CXR_GameFileMng files;
    // Longer than kBitmapMaxBytes, to show that a long file name is cut and its entry kept. If
    // that limit is ever raised beyond 300, this name has to grow with it.
    const std::string longName(300, 'b');
    ASSERT_TRUE(ReadConfig(files, "<PaceNoteIconConfig>"
                                  "<PaceNote type='3' Bitmap='Left3.dds'/><PaceNote type='3' Bitmap='Other.dds'/>"
                                  "<PaceNote type='4' Bitmap='" + longName + "'/>"
                                  "<ToIndex type='7' key='LEFT_3'/><ToIndex type='9' key=''/>"
                                  "<NoteDelay key='3' delay='250'/><Unknown key='1' delay='2'/>"
                                  "<NotesSpecialDistance>140</NotesSpecialDistance>"
                                  "<HideDistanceFromEnd>75.5</HideDistanceFromEnd>"
                                  "</PaceNoteIconConfig>"));
    const CXR_GameConfig& c = *files.GetGameConfig();
    // Three PaceNote elements leave two icons, because the second one of type 3 does not replace
    // the first.
    ASSERT_EQ(c.m_PaceNoteIcons.size(), 2u);
    EXPECT_EQ(c.m_PaceNoteIcons.at(3), "Left3.dds");
    EXPECT_EQ(c.m_PaceNoteIcons.at(4).size(), CXR_GameConfig::kBitmapMaxBytes);
    EXPECT_EQ(c.m_PaceNoteKeyIndices.at(ZUN::CObjectId("LEFT_3")), 7);
    EXPECT_EQ(c.m_PaceNoteKeyIndices.at(ZUN::CObjectId()), 9) << "an empty key is the empty id";
    EXPECT_EQ(files.GetNoteDelay(3), 250);
    // The Unknown element carries the same attributes as a NoteDelay but is passed over for its
    // name. A type without a delay reads as 0, so callers can add the result without a check.
    EXPECT_EQ(files.GetNoteDelay(1), 0);
    EXPECT_EQ(c.m_uiNotesSpecialDistance, 140u);
    EXPECT_FLOAT_EQ(c.m_fHideDistanceFromEnd, 75.5f);
}

TEST(GameFileMng, SectionsNamesIgnoreLetterCaseAndTheGridFlagReadsOnlyTrue)
{
    // Only the word "true", in either letter case, sets the flag. Other texts, the empty one
    // included, give false and do not make the read fail.
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"TRUE", true}, {"false", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        CXR_GameFileMng files;
        // The section names are written in odd case on purpose and still match. Inside the section
        // the match is exact, so the lower-case splinewidth with its 9 is ignored and 0.75 stays.
        ASSERT_TRUE(ReadConfig(files, std::string("<offsetstartinggrid>") + c.text +
                                          "</offsetstartinggrid><splineCONFIG><SplineWidth>0.75</SplineWidth>"
                                          "<splinewidth>9</splinewidth></splineCONFIG>"));
        EXPECT_EQ(files.GetGameConfig()->m_bOffsetStartingGrid, c.expected) << c.text;
        EXPECT_FLOAT_EQ(files.GetGameConfig()->m_fSplineWidth, 0.75f) << "value names are exact";
    }
}

TEST(GameFileMng, RewindReadsItsAudioChildAndItsOwnValues)
{
    CXR_GameFileMng files;
    // Rewind mixes values of its own with a nested Audio element that fills a separate record.
    // Replay and Threshold follow it, to show that the nested element does not end the reading of
    // later sections.
    ASSERT_TRUE(ReadConfig(files, "<Rewind><EnteringTimeout>2</EnteringTimeout><ExitFadeSpeed>0.3</ExitFadeSpeed>"
                                  "<Audio><EngineMaxPitch>1.6</EngineMaxPitch>"
                                  "<LoopAttenutaorMaxSpeed>0.7</LoopAttenutaorMaxSpeed></Audio></Rewind>"
                                  "<Replay><SkipBtnTimeout>2.5</SkipBtnTimeout></Replay>"
                                  "<Threshold><HeadToHead_seconds>3</HeadToHead_seconds></Threshold>"));
    const CXR_GameConfig& c = *files.GetGameConfig();
    EXPECT_FLOAT_EQ(c.m_Rewind.m_fEnteringTimeout, 2.0f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_fExitFadeSpeed, 0.3f);
    // Not given in the text: a section that sets some of its values leaves the others at their
    // defaults. The engine's minimum pitch below checks the same for the nested record.
    EXPECT_FLOAT_EQ(c.m_Rewind.m_fOpeningSpeed, 0.5f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_Audio.m_fEngineMaxPitch, 1.6f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_Audio.m_fLoopAttenutaorMaxSpeed, 0.7f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_Audio.m_fEngineMinPitch, 0.01f);
    EXPECT_FLOAT_EQ(c.m_fSkipBtnTimeout, 2.5f);
    EXPECT_FLOAT_EQ(c.m_Threshold.m_fHeadToHeadSeconds, 3.0f);
}

// Both the names and their positions are fixed here, so adding, renaming or reordering a
// registered member means changing these lists too.
TEST(GameFileMng, RewindRecordsRegisterTheirMetadataMembersInOrder)
{
    const ZUN::Metadata::Class* rewind = ZUN::Metadata::FindClass("SXR_Rewind");
    ASSERT_NE(rewind, nullptr);
    // The registered names carry an RW_ prefix which the XML elements do not: the file says
    // EnteringTimeout, the metadata RW_EnteringTimeout.
    const char* rewindNames[] = {"RW_EnteringTimeout",   "RW_OpeningSpeed",   "RW_PlayForwardFadeSpeed",
                                 "RW_PauseFadeSpeed",    "RW_EnterFadeSpeed", "RW_ExitFadeSpeed"};
    // Asserted rather than expected, so that the loop below never asks for a property beyond the
    // end.
    ASSERT_EQ(rewind->GetPropertyCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(rewind->GetPropertyAt(i)->szName, rewindNames[i]) << i;

    const ZUN::Metadata::Class* audio = ZUN::Metadata::FindClass("SXR_RewindAudio");
    ASSERT_NE(audio, nullptr);
    // The names are compared letter by letter, including the two spellings used among the Loop
    // entries, so they must stay just as registered.
    const char* audioNames[] = {"EngineMaxPitch",         "EngineNormalPitch",         "EngineMinPitch",
                                "MoveAttenuatorMinSpeed", "MoveAttenuatorNormalSpeed", "MoveAttenuatorMaxSpeed",
                                "MovePitchShift",         "LoopAttenutaorMaxSpeed",    "LoopAttenutaorNormalSpeed",
                                "LoopAttenuatorMinSpeed", "DecreaseEngineSoundFactor"};
    ASSERT_EQ(audio->GetPropertyCount(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(audio->GetPropertyAt(i)->szName, audioNames[i]) << i;
}

TEST(GameFileMng, VehicleTableGivesListedRangesAndDefaultsOtherwise)
{
    XmlFiles disk;
    // One vehicle with a full cockpit, one with a key alone, and one element of another name whose
    // key must not enter the table.
    const std::string path = XmlFiles::Write("Vehicles.xml",
                                             "<Vehicles><Vehicle key='Rally4'><Cockpit><FloorRPM>900</FloorRPM>"
                                             "<MaxRPM>7500</MaxRPM><FloorAngle>-10</FloorAngle><MaxAngle>250</MaxAngle>"
                                             "</Cockpit></Vehicle><Vehicle key='Bare'/><Other key='Skip'/></Vehicles>");
    CXR_GameFileMng files;
    ASSERT_TRUE(files.LoadVehicles(path.c_str()));
    EXPECT_EQ(files.GetVehicleCount(), 2u);

    // The entry is held by value, so the look-up further down that adds to the table cannot
    // disturb it.
    const CXR_GameFileMng::SXR_VehicleEntry rally = files.FindVehicleEntry(ZUN::CObjectId("Rally4"));
    EXPECT_EQ(rally.m_uiKeyHash, ZUN::Hash32("Rally4"));
    EXPECT_EQ(rally.m_iFloorRPM, 900);
    EXPECT_EQ(rally.m_iMaxRPM, 7500);
    EXPECT_EQ(rally.m_iFloorAngle, -10);
    EXPECT_EQ(rally.m_iMaxAngle, 250);

    // Listed without a Cockpit: the key hash is set, while both ranges fall back to 0 up to 1.
    const CXR_GameFileMng::SXR_VehicleEntry bare = files.FindVehicleEntry(ZUN::CObjectId("Bare"));
    EXPECT_EQ(bare.m_uiKeyHash, ZUN::Hash32("Bare"));
    EXPECT_EQ(bare.m_iMaxRPM, 1);
    EXPECT_EQ(bare.m_iFloorRPM, 0);
    EXPECT_EQ(bare.m_iMaxAngle, 1);
    EXPECT_EQ(bare.m_iFloorAngle, 0);

    // The ranges are the same as for a listed vehicle without a cockpit; only the zero key hash
    // shows that the table had no such vehicle.
    const CXR_GameFileMng::SXR_VehicleEntry unlisted = files.FindVehicleEntry(ZUN::CObjectId("Skip"));
    EXPECT_EQ(unlisted.m_uiKeyHash, 0u);
    EXPECT_EQ(unlisted.m_iMaxRPM, 1);
    EXPECT_EQ(unlisted.m_iMaxAngle, 1);
    EXPECT_EQ(files.GetVehicleCount(), 3u) << "a look-up of an unlisted vehicle adds its entry";
}

TEST(GameFileMng, TheShippedFilesLoadThroughTheFixedNames)
{
    // Load takes no path, so the root must point at the sample installation before the call for
    // its fixed names to be found there.
    XmlFiles installation(QEL_SAMPLE_FILES);
    CXR_GameFileMng files;
    ZUN::TString error;
    ASSERT_TRUE(files.Load(&error)) << error;
    const CXR_GameConfig& c = *files.GetGameConfig();
    // None, the left and right arrows and the caution sign.
    EXPECT_EQ(c.m_PaceNoteIcons.size(), 4u);
    EXPECT_EQ(c.m_PaceNoteIcons.at(1), "PaceNoteLeft.dds");
    EXPECT_EQ(c.m_PaceNoteKeyIndices.at(ZUN::CObjectId("Right3")), 2) << "the test stage's second curve";
    EXPECT_EQ(files.GetNoteDelay(2), 10) << "the normal co-driver timing calls 10 m later";
    // The sign gives the direction: a positive delay calls the note later along the stage, a
    // negative one earlier, here by 20 m.
    EXPECT_EQ(files.GetNoteDelay(4), -20);
    EXPECT_EQ(files.GetNoteDelay(3), 0) << "the players' first timing keeps the stage's call points";
    EXPECT_NEAR(c.m_Damage.m_fHiAngleCollisionSpeed, 10.0f, 1e-4f) << "36 km/h, not the easy or normal value";
    // The cosine of 60 degrees, as this section's angles are converted on reading.
    EXPECT_NEAR(c.m_Damage.m_fSceneCollisionAngle, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(c.m_Damage.m_vBikeBikeCollisionArmMultiplier.y, 0.5f);
    EXPECT_FLOAT_EQ(c.m_Rewind.m_fEnteringTimeout, 1.2f);
    const CXR_GameFileMng::SXR_VehicleEntry car = files.FindVehicleEntry(ZUN::CObjectId("TestCar"));
    EXPECT_EQ(car.m_iFloorRPM, 1000);
    EXPECT_EQ(car.m_iMaxRPM, 8000);
}

TEST(GameFileMng, DamagedFilesKeepWhatWasThereAndGiveAReason)
{
    CXR_GameFileMng files;
    // 0.8 differs from the default 0.5, so the checks below can tell a value that was kept from
    // one that was reset.
    ASSERT_TRUE(ReadConfig(files, "<SplineConfig><SplineWidth>0.8</SplineWidth></SplineConfig>"));
    ZUN::TString error;
    {
        // The block ends this guard before ReadConfig makes its own. Guards should not overlap,
        // since the end of an inner one clears the install root under the outer one.
        XmlFiles disk;
        // The SplineConfig section is complete and only the root is left open. The 3 could be
        // read, but must not be taken over from a document that fails to parse.
        const std::string path = XmlFiles::Write("Broken.xml", "<GameConfig><SplineConfig><SplineWidth>3</SplineWidth>");
        EXPECT_FALSE(files.LoadGameConfig(path.c_str(), &error));
    }
    EXPECT_NE(error.find("Broken.xml"), std::string::npos) << error;
    EXPECT_FLOAT_EQ(files.GetGameConfig()->m_fSplineWidth, 0.8f);

    // Values that are not finite numbers leave their members.
    ASSERT_TRUE(ReadConfig(files, "<SplineConfig><SplineWidth>nan</SplineWidth><SplineTrackOffset>inf"
                                  "</SplineTrackOffset></SplineConfig><Threshold><LeadingThreshold>fast"
                                  "</LeadingThreshold></Threshold><DamageHard><FallDuration>1e40</FallDuration>"
                                  "</DamageHard>"));
    // The read above succeeded although none of its values could be used: a bad value costs only
    // its own member, not the file.
    const CXR_GameConfig& c = *files.GetGameConfig();
    EXPECT_FLOAT_EQ(c.m_fSplineWidth, 0.8f);
    EXPECT_FLOAT_EQ(c.m_fSplineTrackOffset, 0.1f);
    EXPECT_FLOAT_EQ(c.m_Threshold.m_fLeadingThreshold, 1.0f);
    // 1e40 is beyond the largest float, about 3.4e38, so it counts as not finite and the default
    // stays.
    EXPECT_FLOAT_EQ(c.m_Damage.m_fFallDuration, 3.5f);
}

TEST(GameFileMng, TrackExtraGameDataReadsCameraRespawnAndClock)
{
    XmlFiles disk;
    const std::string path = XmlFiles::Write("Extra.xml",
                                             "<Game><ResultBackgroundCamera><Position>1, 2, 3</Position>"
                                             "<Interest>4, 5, 6</Interest><Up>0, 1, 0</Up><Focal>40</Focal>"
                                             "</ResultBackgroundCamera><RespawnData><RespawnDistance>30"
                                             "</RespawnDistance></RespawnData><StartClockData><StartClockHour>17"
                                             "</StartClockHour></StartClockData></Game>");
    // The document must stay alive while its root element is being read. Declared after the guard,
    // it is also destroyed before the guard puts the XML options back.
    ScopedXmlDocument doc(path.c_str());
    ASSERT_TRUE(doc.IsLoaded());
    CXR_GameFileMng::SXR_TrackExtraGameData extra;
    // Needs no manager: the caller supplies both the record to fill and the element to read from.
    CXR_GameFileMng::ReadTrackExtraGameData(&extra, doc.GetRoot());
    // Each vector is checked in a different component, which also shows that the spaces after the
    // commas are accepted.
    EXPECT_FLOAT_EQ(extra.m_vResultCameraPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(extra.m_vResultCameraInterest.x, 4.0f);
    EXPECT_FLOAT_EQ(extra.m_vResultCameraUp.y, 1.0f);
    EXPECT_FLOAT_EQ(extra.m_fResultCameraFocal, 40.0f);
    EXPECT_FLOAT_EQ(extra.m_fRespawnDistance, 30.0f);
    EXPECT_EQ(extra.m_iStartClockHour, 17);
}

// The other tests build their own managers, so no values reach them through this shared one.
TEST(GameFileMng, TheManagerIsOnePerRun)
{
    CXR_GameFileMng* first = CXR_GameFileMng::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CXR_GameFileMng::GetInstance(), first);
}
