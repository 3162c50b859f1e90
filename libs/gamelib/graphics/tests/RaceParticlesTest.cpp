// The race's particle systems loaded from the shipped particle configuration: which set-ups
// apply under the weather and on the race's ground, the race's own effects on a dry and a
// wet race, the track's fixed emitters and the pairs of records shared by a type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/gamelib/graphics/ExhaustParticleAffector.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/SparksParticleAffector.h"
#include "libs/gamelib/graphics/WaterParticleAffector.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// The same path reaches the loader in two ways: through settings.trackParticlesFile for
// LoadParticles, and as a direct argument where a test loads collection 2 by itself.
constexpr const char* kTrackParticles = "Data\\Tracks\\TestStage\\TestStageParticles.xml";

// The fixture changes process-wide state, the XML manager's options and the install root, so each
// test must leave it fit for the next. The destructor body runs before the members are destroyed,
// so graphics is torn down after the options and root have been put back.
struct RaceParticles : testing::Test {
    RaceParticles()
    {
        // The options are saved before the parse flag is added, because the destructor restores
        // this exact value.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        // Emitter counts below follow from these two numbers: with 2 cars, a per-wheel effect gets
        // 2 x 4 = 8 emitters and a per-car effect gets 2, while skid smoke takes the budget of 8.
        settings.entryCount = 2;
        settings.budget = 8;
        // The collision materials a race on the test stage and the forest stage meets.
        settings.terrains = {ZUN::CObjectId("GRAVEL").Get64(), ZUN::CObjectId("TARMAC").Get64()};
        settings.materialGroups = {ZUN::CObjectId("Metal").Get64()};
        settings.trackParticlesFile = kTrackParticles;
    }
    ~RaceParticles() override
    {
        GetXmlManager()->SetOptions(m_options);
        // Unlike the options, the root is not saved beforehand; it is set to a fixed value.
        ZUN::SetInstallRoot("/");
    }
    // Yields null for a slot without a system, which the wet race test relies on, so assert the
    // result before using it.
    ZUN::CParticleSystem* System(int slot) { return graphics.GetParticleManager().GetSystem(slot); }

    uint32_t m_options = 0;
    CXR_GraphicsManager graphics;
    CXR_GraphicsManager::ParticleLoadSettings settings;
};

// Collection 2 is loaded before collection 1, so the name following the later load cannot be
// mistaken for the higher index winning. The inner block ends the manager's life before the last
// check.
TEST_F(RaceParticles, TheCollectionLoadedLastAnswersToItsNameUntilTheCollectionsGo)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    // Looks the name up afresh at each call, since the binding changes between the checks. A
    // missing binding and one without an object both give null.
    auto published = [&]() -> void* {
        const ZUN::RegistryBinding* b = registry->Find(CXR_GraphicsManager::kParticleSystemsName);
        return b ? b->pObject : nullptr;
    };
    {
        CXR_GraphicsManager race;
        ASSERT_TRUE(race.LoadParticleCollection(2, settings, 1, kTrackParticles));
        ASSERT_NE(race.GetParticleCollection(2), nullptr);
        EXPECT_EQ(published(), race.GetParticleCollection(2));
        ASSERT_TRUE(race.LoadParticleCollection(1, settings, 1, CXR_GraphicsManager::kVehicleParticleFile));
        EXPECT_EQ(published(), race.GetParticleCollection(1)) << "the later collection takes the name";
    }
    EXPECT_EQ(published(), nullptr) << "the name goes with the collections";
}

TEST_F(RaceParticles, ADryRaceLoadsTheVehiclesTheTracksAndItsOwnEffects)
{
    std::string report;
    graphics.LoadParticles(settings, &report);
    EXPECT_EQ(report, "");
    struct Case {
        int slot;
        size_t emitters;
        const char* effect;
        const char* technique;
    } cases[] = {{15, 8, "GenericParticle.fx", "DefaultZTest"}, // dust: 2 cars x 4 wheels
                 {10, 2, "GenericParticle.fx", "Sparks"},
                 {3, 8, "GenericParticle.fx", "DefaultZTest"}, // skid smoke: the budget
                 {52, 8, "NGParticle.fx", "Default"},           // "splash3d"
                 {55, 8, "NGParticle.fx", "Default"},
                 {9, 8, "GenericParticle.fx", "DefaultZTest"}, // exhaust: 4 per car
                 {1, 2, "GenericParticle.fx", "DefaultZTest"},
                 {42, 2, "GenericParticle.fx", "DefaultZTest"}};
    for (const Case& c : cases) {
        ZUN::CParticleSystem* s = System(c.slot);
        // This must stop the test rather than only record a failure, as the following lines
        // dereference the system.
        ASSERT_NE(s, nullptr) << c.slot;
        EXPECT_EQ(s->GetEmitterCount(), c.emitters) << c.slot;
        EXPECT_EQ(s->GetEffectFile(), c.effect) << c.slot;
        EXPECT_EQ(s->GetTechnique(), c.technique) << c.slot;
        EXPECT_EQ(s->GetAffectorCount(), 1u) << c.slot;
    }
    EXPECT_EQ(System(15)->GetName(), "DustLightSystem");
    EXPECT_EQ(System(15)->GetEmitter(0)->GetName(), "Dust_LightType");
    // Integer division: 800 / 3 gives 266, and the dust affector's end further down must equal
    // that same capacity.
    EXPECT_EQ(System(15)->GetCapacity(), 800u / 3);
    // The loop has already found one affector in each of these systems, so index 0 exists. The
    // casts then check its concrete class, which the effect and technique names do not reveal:
    // exhaust and dust share both.
    EXPECT_NE(dynamic_cast<ZUN::ZUN_SparksParticleAffector*>(System(10)->GetAffector(0)), nullptr);
    EXPECT_NE(dynamic_cast<ZUN::ZUN_ExhaustParticleAffector*>(System(9)->GetAffector(0)), nullptr);
    auto* dust = dynamic_cast<ZUN::ZUN_SmokeAffector*>(System(15)->GetAffector(0));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetKind(), ZUN::ZUN_SmokeAffector::kKindSmoke); // world-space dust
    EXPECT_FLOAT_EQ(dust->GetParams().ageLimit, 2.5f);
    EXPECT_EQ(dust->GetEnd(), System(15)->GetCapacity());

    // The vehicles' set-ups: dust on gravel in the sun, sparks on metal, no rain spray.
    ParticleSystems::ParticleSystemsCollection* vehicles = graphics.GetParticleCollection(1);
    ASSERT_NE(vehicles, nullptr);
    // Mud's clods and snow's powder stay unmade on a ground with neither.
    ASSERT_EQ(vehicles->ParticleSystems.Count(), 5u);
    // A record keeps the slot of the system it made, or -1 when it made none. Here two of the five
    // records have a slot; the last one gets slot 19 in the wet race test.
    EXPECT_EQ(vehicles->ParticleSystems[0].m_iSlot, 15);
    EXPECT_EQ(vehicles->ParticleSystems[0].m_terrains, std::vector<uint64_t>{ZUN::CObjectId("GRAVEL").Get64()});
    EXPECT_EQ(vehicles->ParticleSystems[1].m_iSlot, -1);
    EXPECT_EQ(vehicles->ParticleSystems[2].m_iSlot, -1);
    EXPECT_EQ(vehicles->ParticleSystems[3].m_iSlot, 10);
    EXPECT_EQ(vehicles->ParticleSystems[4].m_iSlot, -1);

    // The track's bonfires stand at their places, running near the camera only.
    ZUN::CParticleSystem* fires = System(42);
    EXPECT_EQ(graphics.GetEmitterEntryCount(), 2u);
    // The fires are on straight after loading, with no call to SwitchOn, whereas the reset test
    // has to switch on the exhaust emitter it acquires.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(fires->GetEmitter(i)->IsSwitchedOn()) << i;
    EXPECT_FLOAT_EQ(fires->GetEmitter(1)->GetLocalMatrix().m[3][2], 420.0f);
    // Index 2 is the track's collection, as index 1 is the vehicles'. The distance comes back as a
    // pointer, so it is checked before it is read.
    const float* range = graphics.GetParticleSetups(2).FindCameraDistance(42);
    ASSERT_NE(range, nullptr);
    EXPECT_FLOAT_EQ(*range, 120.0f);
    // Acquiring hands out an emitter only while one is free. Slot 42 has 2 and the track's 2
    // entries hold them, so a third request gets null.
    EXPECT_EQ(graphics.GetParticleManager().AcquireEmitter(42), nullptr) << "both taken by the track";
}

// Slots 3, 52 and 55 exist in the dry race test with otherwise equal settings, so their absence
// here comes from the wet flag and the weather.
TEST_F(RaceParticles, AWetRaceMakesNoSkidSmokeNorFordsButExhaustAndEngineSmoke)
{
    // The wet flag and the weather are separate settings, and both have to be in place before
    // LoadParticles reads them. This test does not tell which of the two withholds which system.
    settings.wetCondition = true;
    settings.weather = ZUN::CObjectId("Rain");
    graphics.LoadParticles(settings);
    for (int slot : {3, 52, 53, 54, 55}) EXPECT_EQ(System(slot), nullptr) << slot;
    for (int slot : {9, 1}) EXPECT_NE(System(slot), nullptr) << slot;
    EXPECT_EQ(System(15), nullptr) << "no dust in the rain";
    ParticleSystems::ParticleSystemsCollection* vehicles = graphics.GetParticleCollection(1);
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->ParticleSystems[4].m_iSlot, 19) << "the rain spray's set-up makes its system";
    // One emitter for each of the 2 cars, against 8 for dust, which has one per wheel.
    EXPECT_EQ(System(19)->GetEmitterCount(), 2u);
}

// A group set-up describes one car's share of a system: dust lists 4 emitters here while its
// system holds 8 for two cars. The expected thresholds come from the sample configuration, so a
// change to those files has to be matched here.
TEST_F(RaceParticles, EachCarTakesTheTerrainAndContactEffectsOfTheVehiclesCollectionUnderTheRacesWeather)
{
    graphics.LoadParticles(settings);
    // In the sun: dust from gravel (the sparks' kind is neither a terrain nor a contact one).
    const std::vector<EmitterGroupSetup>& dry = graphics.GetEmitterGroupSetups();
    ASSERT_EQ(dry.size(), 1u);
    const EmitterGroupSetup& dust = dry[0];
    EXPECT_EQ(dust.kind, 15);
    EXPECT_EQ(dust.terrains, std::vector<uint64_t>{ZUN::CObjectId("GRAVEL").Get64()});
    EXPECT_TRUE(dust.collisions.empty());
    EXPECT_EQ(dust.emitters.size(), 4u) << "one per wheel";
    EXPECT_FLOAT_EQ(dust.persistency, 0.5f);
    EXPECT_TRUE(dust.rateBySpeed);
    EXPECT_FLOAT_EQ(dust.minVehicleSpeed, 5.0f);
    EXPECT_FLOAT_EQ(dust.maxVehicleSpeed, 40.0f);
    EXPECT_TRUE(dust.rateBySlip);
    EXPECT_FLOAT_EQ(dust.minSlipThreshold, 0.1f);
    EXPECT_FLOAT_EQ(dust.maxSlipThreshold, 0.6f);
    EXPECT_FLOAT_EQ(dust.slipMaxVehicleSpeed, 30.0f);
    EXPECT_FALSE(dust.rateByImpulse);
    EXPECT_FLOAT_EQ(dust.maxWaterHeight, 0.0f);

    // In the rain: the spray from tarmac instead.
    settings.wetCondition = true;
    settings.weather = ZUN::CObjectId("Rain");
    // Loading again on the same manager needs no reset in between. The list still has one entry
    // afterwards, now of kind 19, so a load replaces the earlier set-ups instead of adding to
    // them.
    graphics.LoadParticles(settings);
    const std::vector<EmitterGroupSetup>& wet = graphics.GetEmitterGroupSetups();
    ASSERT_EQ(wet.size(), 1u);
    EXPECT_EQ(wet[0].kind, 19);
    EXPECT_EQ(wet[0].terrains, std::vector<uint64_t>{ZUN::CObjectId("TARMAC").Get64()});
    EXPECT_EQ(wet[0].emitters.size(), 1u);
}

TEST_F(RaceParticles, AResetRemovesTheParticlesAndKeepsTheSystems)
{
    graphics.LoadParticles(settings);
    ZUN::CParticleSystem* exhaust = System(9);
    ASSERT_NE(exhaust, nullptr);
    ZUN::CPointEmitter* pipe = graphics.GetParticleManager().AcquireEmitter(9);
    ASSERT_NE(pipe, nullptr);
    pipe->SwitchOn();
    exhaust->Update(0.1f);
    // Without living particles at this point, the zero expected after the reset would prove
    // nothing.
    ASSERT_GT(exhaust->CountAliveParticles(), 0u);
    graphics.Reset();
    EXPECT_EQ(exhaust->CountAliveParticles(), 0u);
    // The same pointer, not merely some system in the slot: pointers to a system taken before a
    // reset stay usable after it.
    EXPECT_EQ(System(9), exhaust);
}

TEST_F(RaceParticles, AConditionOfTwoWeathersAppliesToEitherAndAllAlways)
{
    const ZUN::CObjectId sunny("Sunny"), overcast("Overcast"), rain("Rain");
    struct Case {
        const char* condition;
        // A reference member, so the weathers it is bound to are declared as locals ahead of the
        // table and outlive it.
        const ZUN::CObjectId& weather;
        bool applies;
    } cases[] = {{"Sunny, Overcast", sunny, true}, {"Sunny, Overcast", overcast, true},
                 {"Sunny, Overcast", rain, false}, {"_All_", rain, true},
                 {" Rain ", rain, true},           {"", rain, true},
                 {"Snow,", rain, false}};
    // The cases show a comma-separated list whose entries match with surrounding blanks ignored:
    // \"Sunny, Overcast\" takes Overcast despite the space, and \" Rain \" takes Rain. The
    // trailing comma in \"Snow,\" does not make the condition apply to rain.
    for (const Case& c : cases)
        EXPECT_EQ(CXR_GraphicsManager::ConditionApplies(c.condition, c.weather), c.applies) << c.condition;
}

TEST_F(RaceParticles, TwoTypesOfOneNameShareOneEntryAndTheFirstPairStays)
{
    // LoadParticles is not used here, so the slots are prepared by hand before the first pair is
    // loaded.
    graphics.GetParticleManager().PrepareSlots();
    const ParticleManager::Pair* first = graphics.LoadParticlePair(
        "gfx\\careffects\\SkidSmokeSystemCfg.xml", "gfx\\careffects\\SkidSmokeTypeCfg.xml", nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    // Only the system file differs from the first call. The type is already known, so the existing
    // pair comes back and the engine smoke's system settings are not taken up; a different system
    // needs a type with a name of its own.
    const ParticleManager::Pair* second = graphics.LoadParticlePair(
        "gfx\\careffects\\EngineSmokeSystemCfg.xml", "gfx\\careffects\\SkidSmokeTypeCfg.xml", nullptr, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_STREQ(second->system.m_szSystemName, "SkidSmokeSystem");
    EXPECT_EQ(graphics.GetParticleManager().GetPairCount(), 1u);
}

TEST_F(RaceParticles, MissingFilesFallBackOrAreRefusedWithTheirName)
{
    graphics.GetParticleManager().PrepareSlots();
    // The last two arguments are the fallback files. Both first choices are missing, and the
    // pair's type name shows that the exhaust files were read instead.
    const ParticleManager::Pair* pair = graphics.LoadParticlePair(
        "gfx\\careffects\\NoSuchSystemCfg.xml", "gfx\\careffects\\NoSuchTypeCfg.xml",
        "gfx\\careffects\\ExhaustSystemCfg.xml", "gfx\\careffects\\ExhaustTypeCfg.xml");
    ASSERT_NE(pair, nullptr);
    EXPECT_STREQ(pair->type.m_szPTypeName, "ExhaustType");
    std::string reason;
    // With null in place of the fallbacks there is nothing left to try, so creation returns -1 and
    // the reason names the missing system file.
    EXPECT_EQ(graphics.CreateParticleSystem(4, "gfx\\careffects\\NoSuchSystemCfg.xml",
                                            "gfx\\careffects\\NoSuchTypeCfg.xml", nullptr, nullptr, &reason),
              -1);
    EXPECT_NE(reason.find("NoSuchSystemCfg.xml"), std::string::npos) << reason;
    // Cleared so that the text checked next can only come from the collection load.
    reason.clear();
    EXPECT_FALSE(graphics.LoadParticleCollection(2, settings, 1, "Data\\NoParticles.xml", &reason));
    EXPECT_NE(reason.find("NoParticles.xml"), std::string::npos) << reason;
    // A refused load leaves no half-filled collection behind: its index still answers null.
    EXPECT_EQ(graphics.GetParticleCollection(2), nullptr);
}

} // namespace
