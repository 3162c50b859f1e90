// The race's particle table: slots of the effect types, system sizes, emitter pools handed
// out by slot, the registry look-ups and the comma lists of the configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/gamelib/ParticleParameters.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "libs/gamelib/graphics/ParticleSystemRecords.h"
#include "platform/engine/Hash.h"

namespace {

TEST(ParticleManager, SystemCapacityKeepsAllForFewOrSmallEmittersAndAThirdOrAFifthForMany)
{
    // The rows sit on both sides of each limit. A first count up to 15, or a second up to 3, keeps
    // the whole product: 15 x 100 = 1500 and 16 x 3 = 48. Past both limits the product is divided
    // by three and cut down, so 16 x 4 = 64 gives 21. From a second count of 24 the divisor is
    // five: 16 x 24 = 384 gives 76, less than the 122 of 16 x 23. A change to a limit has to move
    // its pair of rows.
    struct Case {
        uint32_t m, n;
        uint64_t expected;
    } cases[] = {{15, 100, 1500}, {16, 3, 48}, {16, 4, 21}, {16, 23, 122}, {16, 24, 76}, {100, 23, 766}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(SystemCapacity(c.m, c.n), c.expected) << c.m << " x " << c.n;
    // Two large counts do not wrap round 32 bits.
    EXPECT_EQ(SystemCapacity(0xFFFFFFFFu, 2), 2ull * 0xFFFFFFFFull);
}

TEST(ParticleManager, TypeSlotsFollowTheListAndAnUnknownNameHasNone)
{
    // The match is exact and minds the case: "sparksType" and the bare "Sparks" both miss,
    // although "SparksType" is slot 10. A miss, the empty name included, gives 56, one past the
    // highest slot listed here, so a caller has to test for it before using the result as an
    // index.
    struct Case {
        const char* name;
        int slot;
    } cases[] = {{"SmokeType", 0},           {"skidSmokeType", 3},          {"ExhaustType", 9},
                 {"SparksType", 10},         {"Generic_Surface_06Type", 31}, {"C_CementType", 41},
                 {"S_TrackEmitter_01Type", 42}, {"S_TrackEmitter_10Type", 51}, {"WaterFordRRType", 55},
                 {"sparksType", 56},         {"Sparks", 56},                {"", 56}};
    for (const Case& c : cases) EXPECT_EQ(ParticleManager::TypeSlot(c.name), c.slot) << c.name;
    EXPECT_EQ(ParticleManager::TypeSlot(nullptr), ParticleManager::kNoSlot);
    // Going from slot to name and back also proves the names unique. If two slots shared a name,
    // the look-up would give one slot for both and the other would fail here.
    for (int slot = 0; slot < ParticleManager::kSlotCount; ++slot)
        EXPECT_EQ(ParticleManager::TypeSlot(ParticleManager::SlotName(slot)), slot);
}

TEST(ParticleManager, SplitFirstItemTrimsTheItemAndLeavesTheRestAsItStands)
{
    // The item loses its blanks but the rest keeps them, so " Rain,, Snow" still has its leading
    // space and its empty item for the next call. An empty item still returns true, as in ",Rain",
    // so a loop over a list must expect empty names. A trailing comma leaves an empty rest, and
    // the split after it returns false.
    struct Case {
        const char* list;
        bool result;
        const char* item;
        const char* rest;
    } cases[] = {{"  Sunny , Rain,, Snow", true, "Sunny", " Rain,, Snow"},
                 {"\tOvercast  ", true, "Overcast", ""},
                 {",Rain", true, "", "Rain"},
                 {"Dry,", true, "Dry", ""},
                 {"", false, "kept", ""}};
    for (const Case& c : cases) {
        // Both strings are changed by the call. The item starts as "kept" so that the empty list
        // can show that a false result leaves it untouched.
        std::string list = c.list, item = "kept";
        EXPECT_EQ(SplitFirstItem(list, item), c.result) << c.list;
        EXPECT_EQ(item, c.item) << c.list;
        EXPECT_EQ(list, c.rest) << c.list;
    }
}

ZUN::SPointEmissionParams SomeParams()
{
    // Two recognisable values on top of the defaults; the velocity is read back from each emitter
    // to show that the parameters reach it. The sizes are left alone, so the test that emits
    // particles sets its own.
    ZUN::SPointEmissionParams p;
    p.velocity = 3.0f;
    p.colourStart = 0x80FF0000u;
    return p;
}

// A table with one filled slot, built afresh for each test. The slots are prepared first, the
// emitters need the system they are made in, and the system is then put in the same slot as their
// pool. The raw system pointer is the one the manager returns for that slot.
struct ManagerWithSparks : testing::Test {
    ManagerWithSparks()
    {
        manager.PrepareSlots();
        system = manager.CreateParticleSystem("SparksSystem", "GenericParticle.fx", nullptr, 30, 4, 7, 0.25f, 12.0f);
        manager.CreateEmitters("SparksType", 4, 20.0f, 0.5f, 30, system, SomeParams(), kSparks);
        manager.SetSystem(kSparks, system);
    }
    // This has to agree with the slot of "SparksType" in the type list, which the name table above
    // gives as 10.
    static constexpr int kSparks = 10;
    ParticleManager manager;
    ZUN::CParticleSystem* system = nullptr;
};

TEST_F(ManagerWithSparks, TheSystemIsSetUpWithItsCapacityNameAndLook)
{
    ASSERT_NE(system, nullptr);
    // Asked for as 30 and 4, both past the limits for keeping the whole product, so 30 x 4 / 3 =
    // 40.
    EXPECT_EQ(system->GetCapacity(), 40u); // four emitters of 30: a third of 120
    EXPECT_EQ(system->GetName(), "SparksSystem");
    EXPECT_EQ(system->GetInitMode(), 1);
    EXPECT_EQ(system->GetFlag(), 7);
    EXPECT_FLOAT_EQ(system->GetUvSize(), 0.25f);
    EXPECT_FLOAT_EQ(system->GetFrameRate(), 12.0f);
    // The flag, UV size and frame rate above are arguments of the fixture's call. These levels,
    // the smoothing, the segment length and the bounding radius are not passed in: the manager
    // gives them to the system itself.
    EXPECT_FLOAT_EQ(system->GetDiffuseLevelLow(), 0.6f);
    EXPECT_FLOAT_EQ(system->GetDiffuseLevelHigh(), 1.2f);
    EXPECT_FLOAT_EQ(system->GetNormalSmoothingStrength(), 0.4f);
    EXPECT_FLOAT_EQ(system->GetInternalSegmentNormalizedLength(), 0.95f);
    EXPECT_FLOAT_EQ(system->GetLocalBoundingRadius(), 1000000.0f);
    EXPECT_EQ(manager.GetSystem(kSparks), system);
    // The count is that of the table's slots, not of the systems made: one slot is filled here and
    // 56 are reported. A loop up to this count must expect slots without a system.
    EXPECT_EQ(manager.GetSystemCount(), 56u);
}

TEST_F(ManagerWithSparks, EmittersAreMadeDisabledWithTheirPeriodAndAreHandedOutInOrderUntilNoneIsFree)
{
    // Fatal checks, because the loop below reads through GetEmitter(0) to GetEmitter(3) without
    // testing the pointers.
    ASSERT_EQ(manager.GetPoolSize(kSparks), 4u);
    ASSERT_EQ(system->GetEmitterCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const ZUN::CPointEmitter* e = system->GetEmitter(i);
        EXPECT_FALSE(e->IsSwitchedOn());
        // The rate of 20 per second is turned into a period: 1 / 20 = 0.05 s. The bias of 0.5 is
        // passed on as it is.
        EXPECT_FLOAT_EQ(e->GetEmissionInterval(), 0.05f);
        EXPECT_FLOAT_EQ(e->GetRateBias(), 0.5f);
        EXPECT_EQ(e->GetName(), "SparksType");
        EXPECT_EQ(e->GetCapacity(), 30u);
        EXPECT_FLOAT_EQ(e->GetEmissionParams().velocity, 3.0f);
    }
    // The pool hands emitters out in the order they were made, one per call, so the fifth request
    // to a pool of four gets null. Callers have to cope with that, and the same null answers a
    // slot without a pool or an index past the table.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(manager.AcquireEmitter(kSparks), system->GetEmitter(i));
    EXPECT_EQ(manager.AcquireEmitter(kSparks), nullptr);
    EXPECT_EQ(manager.AcquireEmitter(9), nullptr); // no system in that slot
    EXPECT_EQ(manager.AcquireEmitter(56), nullptr);
}

TEST_F(ManagerWithSparks, ATinyRateGivesAPeriodOfZeroAndNothingIsMadeWithoutASystemOrACount)
{
    // Dividing by these rates would give periods of 2000 s and about -1111 s. A rate this close to
    // zero on either side gives a period of zero instead.
    manager.CreateEmitters("SparksType", 1, 0.0005f, 0.0f, 30, system, SomeParams(), kSparks);
    manager.CreateEmitters("SparksType", 1, -0.0009f, 0.0f, 30, system, SomeParams(), kSparks);
    // New emitters are appended to those of the slot: four from the fixture and two here, so the
    // new ones are at indices 4 and 5.
    ASSERT_EQ(system->GetEmitterCount(), 6u);
    EXPECT_EQ(system->GetEmitter(4)->GetEmissionInterval(), 0.0f);
    EXPECT_EQ(system->GetEmitter(5)->GetEmissionInterval(), 0.0f);
    // A count of zero and a missing system are both accepted without effect. The system and the
    // slot's pool are checked separately because each keeps its own list of the emitters, and the
    // two must not drift apart.
    manager.CreateEmitters("SparksType", 0, 10.0f, 0.0f, 30, system, SomeParams(), kSparks);
    manager.CreateEmitters("SparksType", 3, 10.0f, 0.0f, 30, nullptr, SomeParams(), kSparks);
    EXPECT_EQ(system->GetEmitterCount(), 6u);
    EXPECT_EQ(manager.GetPoolSize(kSparks), 6u);
}

TEST_F(ManagerWithSparks, ResetAllRemovesTheParticlesAndKeepsSystemsAndEmitters)
{
    ZUN::CPointEmitter* e = manager.AcquireEmitter(kSparks);
    ZUN::SPointEmissionParams p = SomeParams();
    p.sizeStartX = p.sizeStartY = 1.0f;
    e->SetEmissionParams(p);
    // Emitters are made switched off, so without this call the update would emit nothing and the
    // reset would have nothing to remove.
    e->SwitchOn();
    // 0.52 / 0.05 = 10.4, so ten whole periods have passed. The extra 0.02 s keeps the sum off the
    // boundary, where float rounding could decide between nine and ten.
    system->Update(0.52f); // ten periods of 0.05 s
    EXPECT_EQ(system->CountAliveParticles(), 10u);
    manager.ResetAll();
    EXPECT_EQ(system->CountAliveParticles(), 0u);
    EXPECT_EQ(manager.GetSystem(kSparks), system);
    EXPECT_EQ(system->GetEmitterCount(), 4u);
}

TEST_F(ManagerWithSparks, AnEmittersKeysAreItsSlotsRecordsInRegistryOrderAndFreeEmittersAreCounted)
{
    // The control points differ so that the order can be read back. The high one is registered
    // first and must come out first: the keys follow registration and are not sorted.
    ZUN_SLegacyPSystem low, high;
    low.m_fControlPoint = 0.0f;
    high.m_fControlPoint = 1.0f;
    ZUN_SLegacyPType type;
    type.m_fControlPoint = 0.5f;
    ZUN::CPointEmitter* emitter = manager.AcquireEmitter(kSparks);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(manager.GetEmitterKeys(emitter), nullptr) << "a slot without records";
    manager.RegisterEntry(kSparks, &high, &type);
    manager.RegisterEntry(kSparks, &low, &type);
    manager.RegisterEntry(kSparks, nullptr, &type); // half an entry gives no key
    // The fourth emitter has not been handed out, yet it has keys: the look-up goes by the slot
    // whose pool holds the emitter, not by whether it is in use.
    const std::vector<ParticleManager::Key>* keys = manager.GetEmitterKeys(system->GetEmitter(3));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 2u);
    // The pair's order is the reverse of RegisterEntry's arguments: the type is first and the
    // system second.
    EXPECT_EQ((*keys)[0].second.m_fControlPoint, 1.0f);
    EXPECT_EQ((*keys)[1].second.m_fControlPoint, 0.0f);
    EXPECT_EQ((*keys)[0].first.m_fControlPoint, 0.5f);
    // An emitter that belongs to no pool has no slot and so no keys. It gets null, as a null
    // pointer does.
    ZUN::CPointEmitter stranger;
    EXPECT_EQ(manager.GetEmitterKeys(&stranger), nullptr);
    EXPECT_EQ(manager.GetEmitterKeys(nullptr), nullptr);

    // Four in the pool less the one acquired above. Reaching an emitter through the system, as
    // with GetEmitter(3), does not use it up. Empty and negative slots count as zero.
    EXPECT_EQ(manager.CountFreeEmitters(kSparks), 3u);
    EXPECT_EQ(manager.CountFreeEmitters(9), 0u);
    EXPECT_EQ(manager.CountFreeEmitters(-1), 0u);
    // A new race's table starts without the last race's records.
    manager.PrepareSlots();
    system = manager.CreateParticleSystem("SparksSystem", "GenericParticle.fx", nullptr, 30, 1, 7, 0.25f, 12.0f);
    manager.CreateEmitters("SparksType", 1, 20.0f, 0.5f, 30, system, SomeParams(), kSparks);
    ASSERT_TRUE(manager.SetSystem(kSparks, system));
    // The slot has a new emitter and system but no records, so null here shows that PrepareSlots
    // dropped the earlier entries too.
    EXPECT_EQ(manager.GetEmitterKeys(manager.AcquireEmitter(kSparks)), nullptr);
}

TEST(ParticleManager, EightVehiclesRunEffectsUntilTheRaceSetsItsOwnCount)
{
    ParticleManager manager;
    // The effects reach the slots through this interface, so the count set on the manager has to
    // show up here.
    ParticleEmitterSource& source = manager;
    EXPECT_EQ(source.GetEffectSlots().GetLevelCount(), 1);
    EXPECT_EQ(source.GetEffectSlots().GetCapacity(0), 8);
    EXPECT_FLOAT_EQ(source.GetEffectSlots().GetReleaseAge(), 1.0f);
    manager.SetEffectSlotCount(3, 2.5f);
    EXPECT_FLOAT_EQ(source.GetEffectSlots().GetReleaseAge(), 2.5f);
    int level = -1;
    size_t taken = 0;
    // Refresh marks each slot as used with a rising, non-zero stamp, and Allocate ends the loop
    // with null once all three are taken. The limit of 100 stops the test if slots were handed out
    // without end; the macro evaluates its argument once, so the increment counts once.
    while (SlotPool::Slot* slot = source.GetEffectSlots().Allocate(&level)) {
        SlotPool::Refresh(slot, taken + 1);
        ASSERT_LE(++taken, 100u);
    }
    EXPECT_EQ(taken, 3u);
}

TEST(ParticleManager, ACapacityThatCannotBeHeldIsRefusedWithItsReason)
{
    ParticleManager manager;
    std::string reason;
    // A second count of 3 keeps the whole product: 4294967295 x 3 = 12884901885, which does not
    // fit in 32 bits. The call returns null and writes the system's name and the unwrapped product
    // into the reason.
    EXPECT_EQ(manager.CreateParticleSystem("Huge", "", nullptr, 0xFFFFFFFFu, 3, 0, 0.0f, 0.0f, &reason), nullptr);
    EXPECT_NE(reason.find("Huge"), std::string::npos) << reason;
    EXPECT_NE(reason.find("12884901885"), std::string::npos) << reason;
}

TEST(ParticleManager, TexturesLoadFromTheFolderByKindAndNeverWithoutAnEngine)
{
    ParticleManager manager;
    std::vector<std::string> asked;
    // The loader notes each request and returns null, so the results of the calls say nothing
    // about whether a load was tried. The list of requests does.
    manager.SetTextureLoader([&](const std::string& path, int a, int b) -> ZUN::ITexture* {
        asked.push_back(path + " " + std::to_string(a) + " " + std::to_string(b));
        return nullptr;
    });
    EXPECT_EQ(manager.LoadParticleTexture("dust", "gfx\\careffects\\pictures\\", 0), nullptr);
    EXPECT_TRUE(asked.empty()) << "no engine: nothing loads";
    manager.SetEngine(reinterpret_cast<ZUN::CEngine*>(&asked)); // only tested for presence
    manager.LoadParticleTexture("dust", "gfx\\careffects\\pictures\\", 0);
    manager.LoadParticleTexture("smoke3d", "gfx\\careffects\\pictures\\", 1);
    // Kind 2 asks for nothing, and neither does a missing name or folder. Those calls must
    // therefore leave no trace in the list compared at the end.
    EXPECT_EQ(manager.LoadParticleTexture("dust", "gfx\\careffects\\pictures\\", 2), nullptr);
    EXPECT_EQ(manager.LoadParticleTexture(nullptr, "x", 0), nullptr);
    EXPECT_EQ(manager.LoadParticleTexture("dust", nullptr, 0), nullptr);
    // Folder and name are joined as they stand and ".tga" is added, so the folder must bring its
    // own closing backslash. The kind picks the second number: 4 for kind 0 and 3 for kind 1.
    const std::vector<std::string> expected = {"gfx\\careffects\\pictures\\dust.tga 4 4",
                                               "gfx\\careffects\\pictures\\smoke3d.tga 4 3"};
    EXPECT_EQ(asked, expected);
}

TEST(ParticleManager, TheRegistryFindsASlotsEntriesBySystemNameOrByTheEmittersTypeName)
{
    ParticleManager manager;
    ZUN_SLegacyPSystem dust, dust2;
    std::snprintf(dust.m_szSystemName, sizeof dust.m_szSystemName, "DustSystem");
    std::snprintf(dust2.m_szSystemName, sizeof dust2.m_szSystemName, "OtherDust");
    ZUN_SLegacyPType type, type2;
    std::snprintf(type.m_szPTypeName, sizeof type.m_szPTypeName, "Dust_LightType");
    std::snprintf(type2.m_szPTypeName, sizeof type2.m_szPTypeName, "Dust_MediumType");
    // The entries are crossed on purpose: each system name and type name occurs more than once,
    // and slot 16 repeats a pair of slot 15. A look-up that ignored the slot or compared the wrong
    // name would return a wrong set.
    manager.RegisterEntry(15, &dust, &type);
    manager.RegisterEntry(15, &dust2, &type2);
    manager.RegisterEntry(15, &dust, &type2);
    manager.RegisterEntry(16, &dust, &type);

    // The vector starts with three entries to show that a look-up replaces its contents instead of
    // adding to them.
    std::vector<ParticleManager::Entry> out(3);
    manager.FindEmittersBySystemName(15, "DustSystem", out);
    ASSERT_EQ(out.size(), 2u);
    // The entries hold the caller's own record pointers, so the records have to outlive their use
    // through the registry.
    EXPECT_EQ(out[0].type, &type);
    EXPECT_EQ(out[1].type, &type2);

    ZUN::CPointEmitter emitter;
    // This emitter is in no pool. Its name alone is compared with the type names, and the answer
    // keeps the order of registration.
    emitter.SetName("Dust_MediumType");
    manager.FindEmittersByEmitter(15, &emitter, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].system, &dust2);
    EXPECT_EQ(out[1].system, &dust);

    // The hashed form for a slot without entries: the two results of the look-up before must be
    // cleared away.
    manager.FindEmitters(3, ZUN::Hash64("DustSystem"), 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(ParticleSetupList, TheFirstSetUpOfASlotGivesItsFixedEmittersAndCameraDistance)
{
    ZUN::CGrowableArray<ParticleSystems::ParticleSystemSetup> setups;
    // The list is made while the array is still empty and finds the set-ups added later, so it
    // reads the array through the pointer at each look-up.
    ParticleSetupList list(&setups);
    EXPECT_EQ(list.FindFromObjects(42), nullptr);
    EXPECT_EQ(list.FindCameraDistance(42), nullptr);
    // All three are added before any address is taken, since a growing array may move its
    // elements.
    for (int i = 0; i < 3; ++i) setups.EmplaceBack();
    setups[0].m_iSlot = 5;
    setups[1].m_iSlot = 42;
    setups[1].OnEmitterCameraDistance = 80.0f;
    // A second set-up for slot 42, which must stay hidden behind the first.
    setups[2].m_iSlot = 42;
    EXPECT_EQ(list.FindFromObjects(42), &setups[1].m_Params);
    EXPECT_EQ(list.FindCameraDistance(42), &setups[1].OnEmitterCameraDistance);
    EXPECT_EQ(list.FindFromObjects(43), nullptr);
    EXPECT_FLOAT_EQ(setups[0].OnEmitterCameraDistance, -1.0f);
}

} // namespace
