/*
 * Runs cars through the sound manager, from the car script to the members that play engine,
 * turbine, wheels and collisions. Most tests write scripts and banks to disk, bind cars to them
 * and let SetupRace build the members. They then put data into a car's input and call the
 * manager's Update, which copies it into the car and passes gains, view and events on to the
 * members. The focused car gets the player's treatment and the others the AI's, so the focus has
 * to be set before the race is set up.
 */
#include "game/audio/SoundComponent.h"

#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/DamageSound.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/TurbineSound.h"
#include "game/audio/tests/AudioTestSupport.h"

namespace {

// The helpers write the smallest scripts that still load. Members that need a library get a bank
// and a pack with one wave, because a script whose library cannot be opened would fail as a whole.
class SoundComponentTest : public AudioTest::Fixture {
protected:
    // A member script: any struct script that opens.
    void WriteMember(const std::string& rel) { WriteText(rel, "TXT1\nfVolume 1\nEndStruct\n"); }
    // A wheels script: its library must load, so it names one (with one rolling sound).
    void WriteWheels(const std::string& rel)
    {
        WriteBank("Sfx/Wheels/Wheels.xwb", {SoundTest::Entry("Roll")});
        WritePack("Sfx/Wheels/Wheels.xml", Wave("Roll", "r.wav", 4, true));
        WriteText(rel, "TXT1\nszFileName Sfx\\Wheels\\Wheels.xml\niTerrains 0\niWaveforms 0\nEndStruct\n");
    }
    // An engine script: its library must load, so it names one (with one loop).
    void WriteEngine(const std::string& rel)
    {
        WriteBank("Sfx/Engine/Engine.xwb", {SoundTest::Entry("Idle")});
        WritePack("Sfx/Engine/Engine.xml", Wave("Idle", "i.wav", 4, true));
        WriteText(rel, "TXT1\nszFileName Sfx\\Engine\\Engine.xml\nuiWaveForms 0\nEndStruct\nEndStruct\n");
    }
    // A turbine script: its library must load, so it names one (with one whistle).
    void WriteTurbine(const std::string& rel)
    {
        WriteBank("Sfx/Turbo/Turbo.xwb", {SoundTest::Entry("Whistle")});
        WritePack("Sfx/Turbo/Turbo.xml", Wave("Whistle", "w.wav", 4, true));
        WriteText(rel, "TXT1\nszDictionaryName Sfx\\Turbo\\Turbo.xml\nuiWaveForms 0\nEndStruct\n");
    }
    // Two cars bound to the given car scripts, the first focused, set up for a race.
    std::vector<CXR_SoundComponent*> Race(CXR_SoundManager* manager, const std::vector<std::string>& scripts,
                                          const char* environment = "")
    {
        std::string entries;
        std::vector<uint64_t> ids;
        std::vector<CXR_SoundComponent*> cars;
        for (size_t i = 0; i < scripts.size(); ++i) {
            // The key ties three things together: the entry in the binding file, the id given to
            // SetupRace and the car at the same index. The three lists have to stay in the same
            // order.
            const std::string key = "Car" + std::to_string(i);
            entries += Vehicle(key, scripts[i]);
            ids.push_back(Id(key.c_str()));
            cars.push_back(manager->CreateVehicleSound(4));
        }
        // The binding has to be on disk before SetupRace looks up the ids, and the focus must be
        // known by then, because it decides whether a car gets player or AI wheels.
        WriteBinding(entries);
        manager->SetFocusVehicleSound(cars[0], false);
        manager->StartRaceSounds();
        manager->SetupRace(environment, ids, nullptr, false, 1);
        return cars;
    }
};

TEST_F(SoundComponentTest, ACarScriptNamingNoneEverywhereRunsWholeWithoutMembers)
{
    // The word is written in several cases on purpose, since the comparison must ignore case. A
    // script that names nothing is still a valid script.
    WriteText("Sfx/Cars/Quiet.car",
              "TXT1\nszEngineScript none\nszAIEngineScript NONE\nszTurbineScript None\nszWheelsScript NONE\n"
              "szAIWheelsScript NONE\nszCollisionsScript NONE\nszDamageScript nOnE\nEndStruct\n");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\Quiet.car", "Sfx\\Cars\\Quiet.car"});
    for (CXR_SoundComponent* car : cars) {
        EXPECT_EQ(car->m_poEngine, nullptr);
        EXPECT_EQ(car->GetWheels(), nullptr);
        EXPECT_EQ(car->GetAIWheels(), nullptr);
        EXPECT_EQ(car->GetCollisions(), nullptr);
        // Having no members is not a failure: reading returns true, and the car still gets its
        // compressor slot.
        EXPECT_TRUE(car->ReadScripts());
    }
    EXPECT_EQ(manager->GetCompressor().GetSlot(0), cars[0]);
    manager->SetRaceActive(true);
    // Only the focused car is given a camera mode. The second car must end up with the same view
    // without having one in its own input.
    cars[0]->GetInput()->SetCameraMode(10);
    VehicleSound::Transform t;
    t.position[0] = 3.0f;
    cars[0]->GetInput()->SetTransform(t);
    // 0.0169 s is 16.9 ms, which rounding would make 17; the frame time is cut to 16.
    manager->Update(0.0169f, false);
    EXPECT_EQ(cars[0]->GetLastFrameMs(), 16) << "milliseconds by truncation";
    EXPECT_EQ(cars[0]->m_iView, 10);
    EXPECT_FLOAT_EQ(cars[0]->GetTransform().position[0], 3.0f) << "the input was copied";
    EXPECT_EQ(cars[1]->m_iView, 10) << "other cars follow the focused car's view";
}

TEST_F(SoundComponentTest, AnUnboundCarGetsNoScriptsAndNoCompressorSlot)
{
    WriteCarScript("Sfx/Cars/A.car", "NONE", "NONE");
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* bound = manager->CreateVehicleSound(4);
    CXR_SoundComponent* unbound = manager->CreateVehicleSound(4);
    // Only one of the two cars has an entry in the binding. The other is given an id that the file
    // does not know.
    WriteBinding(Vehicle("Bound", "Sfx\\Cars\\A.car"));
    manager->StartRaceSounds();
    // The race is set up as wet, yet the unknown car stays dry and without a script name. It is
    // skipped entirely and not half set up.
    manager->SetupRace("", {Id("Bound"), Id("Stranger")}, nullptr, true, 1);
    EXPECT_STREQ(bound->m_szCarScriptFile, "Sfx\\Cars\\A.car");
    EXPECT_TRUE(bound->isWet);
    EXPECT_STREQ(unbound->m_szCarScriptFile, "");
    EXPECT_FALSE(unbound->isWet);
    EXPECT_EQ(manager->GetCompressor().GetSlot(0), bound);
    EXPECT_EQ(manager->GetCompressor().GetSlot(1), nullptr);
}

TEST_F(SoundComponentTest, WheelsScriptsGetTheirWetTwin)
{
    struct Case {
        const char* wheels;
        const char* wet; // null: no wet member
    };
    // "Wet" goes in front of the four-character extension: Rally.whl becomes RallyWet.whl. A name
    // that already ends in Wet before its extension is used as it is, even Wet.whl alone. W.x is
    // too short to hold such an extension and is refused.
    const Case cases[] = {{"Wheels.whl", "WheelsWet.whl"},
                          {"WheelsWet.whl", "WheelsWet.whl"},
                          {"Gravel.whl", "GravelWet.whl"},
                          {"W.x", nullptr},
                          {"Wet.whl", "Wet.whl"}, {"Rally.whl", "RallyWet.whl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheels);
        // The buffer holds the longest allowed name and its terminator. It starts as zeros, so
        // nothing is left over from an earlier case.
        char wet[SoundScripts::kMaxName + 1] = {};
        ASSERT_EQ(SoundScripts::WetWheelsName(c.wheels, wet), c.wet != nullptr);
        if (c.wet) EXPECT_STREQ(wet, c.wet);
    }
    // A wet name past 127 characters is refused; the dry name of 127 stays usable.
    const std::string longest(123, 'a');
    // The dry name is 123 + 4 = 127 characters and would grow to 130, so it is refused. With 120
    // letters the result is 120 + 3 + 4 = 127, which just fits.
    char wet[SoundScripts::kMaxName + 1] = {};
    EXPECT_FALSE(SoundScripts::WetWheelsName((longest + ".whl").c_str(), wet));
    EXPECT_TRUE(SoundScripts::WetWheelsName((std::string(120, 'a') + ".whl").c_str(), wet));
    EXPECT_EQ(std::strlen(wet), 127u);

    // Both the dry script and its twin must exist, because the wet name is derived and then loaded
    // like any other.
    WriteWheels("Sfx/Wheels/Wheels.whl");
    WriteWheels("Sfx/Wheels/WheelsWet.whl");
    WriteCarScript("Sfx/Cars/A.car", "NONE", "Sfx\\Wheels\\Wheels.whl");
    WriteCarScript("Sfx/Cars/B.car", "NONE", "Sfx\\Wheels\\WheelsWet.whl");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\B.car"});
    ASSERT_NE(cars[0]->GetWheels(), nullptr);
    ASSERT_NE(cars[0]->GetWetWheels(), nullptr);
    // The kinds run 0 for the player's dry wheels, 1 for the AI's dry ones, 2 for the player's wet
    // ones and 3 for the AI's wet ones.
    EXPECT_EQ(cars[0]->GetWheels()->GetKind(), 0);
    EXPECT_EQ(cars[0]->GetWetWheels()->GetKind(), 2);
    EXPECT_EQ(cars[0]->GetWetWheels()->GetScriptFile(), "Sfx\\Wheels\\WheelsWet.whl");
    // After loading, this field holds the wet twin's name and no longer the one written in the car
    // script.
    EXPECT_STREQ(cars[0]->m_szWheelsScriptFile, "Sfx\\Wheels\\WheelsWet.whl");
    EXPECT_EQ(cars[0]->GetAIWheels(), nullptr) << "the focused car has the player's wheels";
    ASSERT_NE(cars[1]->GetAIWheels(), nullptr);
    ASSERT_NE(cars[1]->GetAIWetWheels(), nullptr);
    EXPECT_EQ(cars[1]->GetAIWheels()->GetKind(), 1);
    EXPECT_EQ(cars[1]->GetAIWetWheels()->GetKind(), 3);
    // Car B names a script that is already wet, so its dry and its wet member come from the same
    // file but remain two objects.
    EXPECT_EQ(cars[1]->GetAIWetWheels()->GetScriptFile(), "Sfx\\Wheels\\WheelsWet.whl");
    EXPECT_EQ(cars[1]->GetWheels(), nullptr);
}

TEST_F(SoundComponentTest, ScriptGainsAreReadAndWithoutExhaustKeysTheExhaustIsWhole)
{
    // The keys touch several views and groups but no exhaust, so the exhaust default can be
    // checked in all five views.
    WriteCarScript("Sfx/Cars/A.car", "NONE", "NONE",
                   "fBonnetAIAttenuator 0.33\nfTVTurbineAttenuator 0.2\nfExternalPopOffAttenuator 0.7\n"
                   "fCockpitAntilagAttenuator 0.1\n");
    WriteCarScript("Sfx/Cars/B.car", "NONE", "NONE", "fBackNearExhaustAttenuator 0.6\n");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\B.car"});
    const auto& a = cars[0]->m_sAttenuators;
    // Reading a script sets an exhaust gain without a key to 1.0. Other groups differ: a missing
    // key leaves the value from construction, as with the 0.8 of backNear.engine below.
    for (float exhaust : {a.cockpit.exhaust, a.backNear.exhaust, a.backFar.exhaust, a.bonnet.exhaust, a.tv.exhaust})
        EXPECT_FLOAT_EQ(exhaust, 1.0f);
    EXPECT_FLOAT_EQ(a.bonnet.ai, 0.33f);
    EXPECT_FLOAT_EQ(a.tv.turbine, 0.2f);
    EXPECT_FLOAT_EQ(a.fExternalPopOffAttenuator, 0.7f);
    EXPECT_FLOAT_EQ(a.cockpit.antilag, 0.1f);
    EXPECT_FLOAT_EQ(a.backNear.engine, 0.8f) << "absent keys keep the construction value";
    const auto& b = cars[1]->m_sAttenuators;
    // One exhaust key affects only its own view: backNear takes 0.6 while backFar still becomes
    // 1.0.
    EXPECT_FLOAT_EQ(b.backNear.exhaust, 0.6f);
    EXPECT_FLOAT_EQ(b.backFar.exhaust, 1.0f);
}

TEST_F(SoundComponentTest, MissingOrEmptyCarScriptsMakeNoMembersAndFail)
{
    WriteEngine("Sfx/Engine/E.eng");
    CXR_SoundManager* manager = StartManager();
    // The car is used directly, without a race, so that the result of ReadScripts itself can be
    // checked.
    CXR_SoundComponent* car = manager->CreateVehicleSound(4);
    EXPECT_FALSE(car->ReadScripts()) << "no car script name";
    car->SetCarScriptFile("Sfx\\Cars\\Missing.car");
    EXPECT_FALSE(car->ReadScripts());
    EXPECT_EQ(car->m_poEngine, nullptr);
    // An engine named in the script but not readable is an error, unlike the word NONE. The failed
    // object must not stay in the cache either, or a later car could clone it.
    WriteCarScript("Sfx/Cars/BadEngine.car", "Sfx\\Engine\\Nowhere.eng", "NONE");
    car->SetCarScriptFile("Sfx\\Cars\\BadEngine.car");
    EXPECT_FALSE(car->ReadScripts()) << "a named engine that cannot be read fails the load";
    EXPECT_EQ(car->m_poEngine, nullptr);
    EXPECT_EQ(manager->GetEngineSlot(0), nullptr) << "no half-made object in the cache";
}

TEST_F(SoundComponentTest, OneEngineScriptForTwoCarsIsTheReadObjectAndALaterClone)
{
    WriteEngine("Sfx/Engine/E.eng");
    WriteCarScript("Sfx/Cars/A.car", "Sfx\\Engine\\E.eng", "NONE");
    CXR_SoundManager* manager = StartManager();
    // Both cars name the same engine. The first is read from disk into slot 0, and the second is
    // cloned from it into the next slot.
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\A.car"});
    ASSERT_NE(cars[0]->m_poEngine, nullptr);
    ASSERT_NE(cars[1]->m_poEngine, nullptr);
    EXPECT_NE(cars[0]->m_poEngine, cars[1]->m_poEngine);
    EXPECT_EQ(manager->GetEngineSlot(0), cars[0]->m_poEngine);
    EXPECT_EQ(manager->GetEngineSlot(1), cars[1]->m_poEngine);
    EXPECT_EQ(cars[0]->m_poEngine->GetName(), "Engine");
    EXPECT_EQ(cars[1]->m_poEngine->GetName(), "Cloned Engine");
    EXPECT_EQ(cars[1]->m_poEngine->GetScriptFile(), "Sfx\\Engine\\E.eng");
    // A clone must not keep the original's ties: it is enabled, belongs to its own car and has the
    // manager's wind settings.
    EXPECT_TRUE(cars[1]->m_poEngine->IsEnabled());
    EXPECT_EQ(cars[1]->m_poEngine->GetOwner(), cars[1]);
    EXPECT_FLOAT_EQ(cars[1]->m_poEngine->GetWindSettings().minTolerance, manager->GetWindSettings().minTolerance);
}

TEST_F(SoundComponentTest, EngineCacheHoldsSeventyAndAClonePlacesAfterItsOriginal)
{
    WriteEngine("Sfx/Engine/E.eng");
    WriteEngine("Sfx/Engine/F.eng");
    CXR_SoundManager* manager = StartManager();
    // The first call reads the script and each later one fills another slot with a clone, until
    // all kEngineSlots are taken.
    for (int i = 0; i < CXR_SoundManager::kEngineSlots; ++i)
        ASSERT_NE(manager->CreateEngineSound("Sfx\\Engine\\E.eng", false), nullptr) << i;
    // With no slot left, a script that is already loaded and one never seen both give null, and
    // the caller has to expect that.
    EXPECT_EQ(manager->CreateEngineSound("sfx\\engine\\e.ENG", false), nullptr) << "the 71st is null";
    EXPECT_EQ(manager->CreateEngineSound("Sfx\\Engine\\F.eng", false), nullptr);
    // ClearAll empties the cache, so the slots can be filled again from the start.
    manager->ClearAll();
    EXPECT_EQ(manager->GetEngineSlot(0), nullptr);
    // Only a slot before the original is free: no clone.
    for (int i = 0; i < CXR_SoundManager::kEngineSlots; ++i)
        ASSERT_NE(manager->CreateEngineSound(i == 1 ? "Sfx\\Engine\\F.eng" : "Sfx\\Engine\\E.eng", false), nullptr);
    manager->ClearAll();
}

TEST_F(SoundComponentTest, ViewsHandTheirGroupsAndTvSilencesTransmissionGearShiftAndPopOff)
{
    WriteEngine("Sfx/Engine/E.eng");
    WriteTurbine("Sfx/Turbo/T.tur");
    WriteText("Sfx/Cars/A.car", "TXT1\nszEngineScript Sfx\\Engine\\E.eng\nszTurbineScript Sfx\\Turbo\\T.tur\n"
                                "szWheelsScript NONE\nszAIWheelsScript NONE\nszCollisionsScript NONE\n"
                                "szDamageScript NONE\nEndStruct\n");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\A.car"});
    manager->SetRaceActive(true);
    // The index column is the view handed to the engine, and it is not always the camera mode: 3
    // becomes 4, 8 and 11 share 2 with view 2, and 0 is treated as 1 with the same gains.
    struct Case {
        int view;
        float engine, exhaust, transmission, gearShift, popOff, ai;
        int index;
    };
    // Construction gains; exhaust is whole after reading a script without exhaust keys.
    const Case cases[] = {
        {5, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5},   {10, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10},
        {1, 0.8f, 1.0f, 0.5f, 0.5f, 0.5f, 0.8f, 1},   {3, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, 4},
        {8, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 2},   {2, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 2},
        {11, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 2},  {0, 0.8f, 1.0f, 0.5f, 0.5f, 0.5f, 0.8f, 1},
    };
    // The TV engine gain is set by hand to match the first row. Changing it after the race setup
    // is enough, because the gains are read again in each Update.
    cars[0]->m_sAttenuators.tv.engine = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        cars[0]->GetInput()->SetCameraMode(c.view);
        // The camera mode only sits in the input until Update copies it and hands the gains on, so
        // the checks have to come after this call.
        manager->Update(0.02f, false);
        const DUN_CarEngineSound* engine = cars[0]->m_poEngine;
        // The engine's gains are an array: 0 is the engine, 1 the exhaust, 2 the transmission and
        // 4 the gear shift. Index 3 is not checked here.
        EXPECT_FLOAT_EQ(engine->GetAttenuation()[0], c.engine);
        EXPECT_FLOAT_EQ(engine->GetAttenuation()[1], c.exhaust);
        EXPECT_FLOAT_EQ(engine->GetAttenuation()[2], c.transmission);
        EXPECT_FLOAT_EQ(engine->GetAttenuation()[4], c.gearShift);
        EXPECT_FLOAT_EQ(cars[0]->GetTurbine()->GetPopOffAttenuator(), c.popOff);
        EXPECT_EQ(engine->GetView(), c.index);
        // This value is static and shared by all cars. It follows the focused car's view, and the
        // other car's engine takes it as its gain in the same Update.
        EXPECT_FLOAT_EQ(CXR_SoundComponent::AIAttenuatorOfView, c.ai);
        // The other car takes the AI gain and the outside view index.
        const DUN_CarEngineSound* other = cars[1]->m_poEngine;
        EXPECT_FLOAT_EQ(other->GetAttenuation()[0], c.ai);
        // An AI car knows only two views: 5 when the focused car is seen by TV and 1 for
        // everything else, even the cockpit.
        EXPECT_EQ(other->GetView(), c.view == 5 ? 5 : 1);
        EXPECT_FLOAT_EQ(other->GetLevel(), 0.5f);
    }
    EXPECT_FLOAT_EQ(cars[0]->m_poEngine->GetLevel(), 0.9f);
}

TEST_F(SoundComponentTest, CockpitViewLeavesTheTurbineFlagAlone)
{
    WriteTurbine("Sfx/Turbo/T.tur");
    WriteText("Sfx/Cars/A.car", "TXT1\nszTurbineScript Sfx\\Turbo\\T.tur\nEndStruct\n");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car"});
    manager->SetRaceActive(true);
    ASSERT_NE(cars[0]->GetTurbine(), nullptr);
    // The flag is cleared by hand to see who writes it. An Update in view 10 leaves it false,
    // while one in view 1 sets it back to true.
    cars[0]->GetTurbine()->enabled = false;
    cars[0]->GetInput()->SetCameraMode(10);
    manager->Update(0.02f, false);
    EXPECT_FALSE(cars[0]->GetTurbine()->enabled);
    cars[0]->GetInput()->SetCameraMode(1);
    manager->Update(0.02f, false);
    EXPECT_TRUE(cars[0]->GetTurbine()->enabled);
}

TEST_F(SoundComponentTest, ACulledCarOnlyTakesTheLimiter)
{
    WriteEngine("Sfx/Engine/E.eng");
    WriteWheels("Sfx/Wheels/Wheels.whl");
    WriteWheels("Sfx/Wheels/WheelsWet.whl");
    WriteCarScript("Sfx/Cars/A.car", "Sfx\\Engine\\E.eng", "Sfx\\Wheels\\Wheels.whl");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\A.car"});
    manager->SetRaceActive(true);
    // A distance of 500 is far enough to have the second car culled, while the focused car at its
    // place keeps being updated.
    Place(cars[1], 500, 0, 0);
    manager->Update(0.02f, false);
    ASSERT_TRUE(cars[1]->m_bCulled);
    EXPECT_TRUE(cars[1]->m_poEngine->IsCulled());
    EXPECT_TRUE(cars[1]->GetAIWheels()->IsCulled());
    // Being culled reaches the members as a flag, and their counters stay at 0: neither engine nor
    // wheels did any work in that frame.
    EXPECT_EQ(cars[1]->m_poEngine->GetUpdateCount(), 0);
    EXPECT_EQ(cars[1]->GetAIWheels()->GetProcessCount(), 0);
    EXPECT_EQ(cars[0]->m_poEngine->GetUpdateCount(), 1);
    // The limiter value is set and the car updated directly, not through the manager, so the value
    // under test comes straight from this line.
    cars[1]->m_fLimiterAttenuator = 0.3f;
    cars[1]->Update(0.02f, false);
    EXPECT_FLOAT_EQ(cars[1]->m_poEngine->GetLimiterAttenuator(), 0.3f);
    EXPECT_FLOAT_EQ(cars[1]->GetAIWheels()->GetLimiterAttenuator(), 0.3f);
    EXPECT_EQ(cars[1]->m_poEngine->GetUpdateCount(), 0);
    // The camera mode is still at its starting value of -1, which shows that a culled car skips
    // copying its input and takes nothing but the limiter.
    EXPECT_EQ(cars[1]->m_SoundCameraMode, -1) << "the input was not read";
}

TEST_F(SoundComponentTest, EventsAreAcknowledgedAndAGlassBreakWithoutAHitStillPasses)
{
    WriteBank("Sfx/Coll/Coll.xwb", {SoundTest::Entry("Bang")});
    WritePack("Sfx/Coll/Coll.xml", Wave("Bang", "b.wav", 4, true));
    WriteText("Sfx/Coll/C.col", "TXT1\nm_szFilename Sfx\\Coll\\Coll.xml\nm_iSurfaces 0\nEndStruct\n");
    WriteText("Sfx/Cars/A.car", "TXT1\nszCollisionsScript Sfx\\Coll\\C.col\nEndStruct\n");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car"});
    manager->SetRaceActive(true);
    DUN_CarCollisionSoundsManager* collisions = cars[0]->GetCollisions();
    ASSERT_NE(collisions, nullptr);
    // The script has no glass sounds, so the flag is set by hand to let glass events through.
    collisions->SetHasGlassSounds(true);
    IVehicleSoundInput* input = cars[0]->GetSoundInput();

    // A collision: the weak one is not handed over, both are acknowledged.
    VehicleSound::Collision hit;
    hit.impactVelocity[0] = 0.5f;
    hit.intensity = 50.0f;
    input->SetCollision(0, hit);
    input->SetCollisionCount(1);
    // The flag works the other way round from what one may expect: false means an event is
    // waiting, true that it was taken. The collision and the count are filled in first, so they
    // are complete when it is posted.
    input->SetEventFlag(VehicleSound::kEventCollision, false);
    manager->Update(0.02f, false);
    // An intensity of 50 is too weak to be handed on, and 150 below is enough. The weak hit is
    // acknowledged all the same, otherwise it would wait for ever.
    EXPECT_EQ(collisions->GetCollisionCount(), 0);
    EXPECT_TRUE(input->GetEventFlags()[0]);
    hit.intensity = 150.0f;
    input->SetCollision(0, hit);
    input->SetEventFlag(VehicleSound::kEventCollision, false);
    manager->Update(0.02f, false);
    EXPECT_EQ(collisions->GetCollisionCount(), 1);

    // A glass break posted in a frame with no collision reaches the glass sounds.
    input->SetCollisionCount(0);
    // The collision count is 0 in this frame, so the glass break must have its own way through and
    // not depend on a hit.
    input->SetDamageEvent(VehicleSound::DamageEvent{3, true}, 0);
    input->SetEventFlag(VehicleSound::kEventDamage0, false);
    manager->Update(0.02f, false);
    EXPECT_EQ(collisions->GetGlassEventCount(), 1);
    EXPECT_EQ(collisions->GetGlassEvent(0).kind, 3);
    EXPECT_TRUE(input->GetEventFlags()[1]);
    // Clearing pending is what keeps the event from being handed over again: the next Update
    // leaves the count at 1.
    EXPECT_FALSE(input->GetDamageEvent(0)->pending);
    manager->Update(0.02f, false);
    EXPECT_EQ(collisions->GetGlassEventCount(), 1) << "handed over once";
}

TEST_F(SoundComponentTest, ClearingTheRaceFreesEveryMemberAndComponent)
{
    WriteEngine("Sfx/Engine/E.eng");
    WriteMember("Sfx/Env/Forest.env");
    WriteCarScript("Sfx/Cars/A.car", "Sfx\\Engine\\E.eng", "NONE");
    CXR_SoundManager* manager = StartManager();
    auto cars = Race(manager, {"Sfx\\Cars\\A.car", "Sfx\\Cars\\A.car"}, "Sfx\\Env\\Forest.env");
    ASSERT_NE(manager->GetEnvironment(), nullptr) << "the focused car asked for the environment";
    // The car and the manager point to the same environment object. There is one for the whole
    // race, not one per car.
    EXPECT_EQ(cars[0]->GetEnvironment(), manager->GetEnvironment());
    manager->SetRaceActive(true);
    manager->Update(0.02f, false);
    EXPECT_TRUE(manager->GetEnvironment()->IsActive());
    EXPECT_EQ(manager->GetEnvironment()->GetOwner(), cars[0]);
    // Changing the focus does not move the surroundings at once. The next Update gives them to the
    // new car and takes them from the old one, whose pointer becomes null.
    manager->SetFocusVehicleSound(cars[1], false);
    manager->Update(0.02f, false);
    EXPECT_EQ(manager->GetEnvironment()->GetOwner(), cars[1]) << "the surroundings follow the focus";
    EXPECT_EQ(cars[0]->GetEnvironment(), nullptr);
    // From here on the pointers in cars must not be used, since the manager has dropped all its
    // components. The checks ask only the manager.
    manager->ClearAll();
    EXPECT_TRUE(manager->GetRegisteredComponents().Empty());
    EXPECT_EQ(manager->GetEnvironment(), nullptr);
    EXPECT_EQ(manager->GetEngineSlot(0), nullptr);
    EXPECT_FALSE(CXR_SoundManager::AreRaceSoundsStarted());
}

} // namespace

namespace {

TEST(SoundScripts, NoneInAnyCaseOrAnEmptyNameNamesNoScript)
{
    // The whole name is compared, not its beginning, so NONE.eng is a real script. A null pointer
    // is allowed and names nothing, just like an empty name.
    const std::pair<const char*, bool> cases[] = {{"NONE", false}, {"none", false}, {"NoNe", false}, {"", false},
                                                  {nullptr, false}, {"NONE.eng", true}, {"E.eng", true}};
    // The message swaps a null name for a word, because a null string must not be written to the
    // output.
    for (const auto& [name, names] : cases) EXPECT_EQ(SoundScripts::NamesScript(name), names) << (name ? name : "null");
}

} // namespace
