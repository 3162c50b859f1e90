// Every race graphics class of the start-up list resolves by its id, and the camera library
// makes cameras and behaviours through the game's factories.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game3d/graphic_component/registration/RaceGraphicsRegistrations.h"
#include "libs/genericlib/Metadata.h"

// Walks the whole table and makes each entry once. The fixed count catches a row added or lost
// without this test being changed along with it.
TEST(RaceGraphicsRegistrations, EveryListedClassIsMadeByItsId)
{
    size_t count = 0;
    const RaceGraphics::RegisteredClass* classes = RaceGraphics::GetRegisteredClasses(count);
    ASSERT_EQ(count, 39u);
    // Keyed by registry and id together, because an id has to be unique only within its registry.
    std::set<std::pair<int, uint64_t>> seen;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(RaceGraphics::Resolves(classes[i])) << classes[i].className << " " << std::hex << classes[i].id;
        // `insert` reports false in `second` when the pair is already there, which is how a
        // duplicate row shows.
        EXPECT_TRUE(seen.insert({int(classes[i].registry), classes[i].id}).second) << "twice: " << classes[i].className;
    }
}

// Guards against a check that would accept anything: unknown ids must fail with both key widths,
// and a real id must fail when it is asked of another registry.
TEST(RaceGraphicsRegistrations, AnIdNoSourceRegisteredMakesNothing)
{
    const RaceGraphics::RegisteredClass unknown{0xEFBDCEB16FA234A2ull, RaceGraphics::Registry::Module, "none", -1};
    EXPECT_FALSE(RaceGraphics::Resolves(unknown));
    const RaceGraphics::RegisteredClass behaviour{0x12345678u, RaceGraphics::Registry::Behaviour, "none", -1};
    EXPECT_FALSE(RaceGraphics::Resolves(behaviour));
    // A behaviour's id asked of the component registry.
    const RaceGraphics::RegisteredClass misfiled{0x8BD1E4A2u, RaceGraphics::Registry::Component, "GCLib::AntennaBehaviour", -1};
    EXPECT_FALSE(RaceGraphics::Resolves(misfiled));
}

TEST(RaceGraphicsRegistrations, TheGameCameraFactoriesAreCurrent)
{
    EXPECT_TRUE(RaceGraphics::GameCameraFactoriesInstalled());
}

TEST(RaceGraphicsRegistrations, StartupRecordsAreFoundByNameBeforeAnyoneAsks)
{
    size_t count = 0;
    const char* const* names = RaceGraphics::GetStartupMetaClasses(count);
    ASSERT_EQ(count, 16u);
    // FindClass goes by name alone and does not call a record's GetMetaClass, so it finds only
    // what something else has already built.
    for (size_t i = 0; i < count; ++i) EXPECT_NE(ZUN::Metadata::FindClass(names[i]), nullptr) << names[i];
    // The members the modules' data files name, on the right one of the records.
    const std::pair<const char*, const char*> members[] = {
        {"Config", "lod0UsedSlot"},
        {"Config", "lod2Slot"},
        {"BenderVolumeModule::Config", "m_WidthScale"},
        {"PhantomModule::Config", "m_SplineYOffset"},
        {"SemaphoreCamera", "m_iPhaseGrouping"},
        {"PhotoModeExtraEffectBehaviour", "m_VignetingPresets"},
        {"OverprintDataSource::NearVehicleInfo", "DistFromCamera"},
        {"OverprintDataSource", "NearVehicles"},
    };
    for (const auto& [record, member] : members) {
        const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass(record);
        // Asserted, since the next line dereferences the class.
        ASSERT_NE(cls, nullptr) << record;
        EXPECT_NE(cls->FindProperty(member), nullptr) << record << "." << member;
    }
    // An unknown name gives null, so the non-null results above do mean that the records exist.
    EXPECT_EQ(ZUN::Metadata::FindClass("NoSuchStartupRecord"), nullptr);
}
