// Ghost cars: bound to the race's ghosts, faded by depth, five at most, tinted, handed over.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "game/phantom/DrawablePhantomSpline.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"

using GraphicModule::PhantomModule;

namespace {

// Gives "Ghost0", "Ghost1" and so on. The exclusion test writes "Ghost3" into its XML and depends
// on this spelling.
ParticipantId Ghost(int i) { return ParticipantId(ZUN::CObjectId(("Ghost" + std::to_string(i)).c_str())); }

// A race with ghost cars on the camera's axis.
struct GhostRace {
    // The module gets its world and manager before it is attached to the register, so it is
    // complete when the first ghost is announced.
    GhostRace()
    {
        module.SetWorld(scene.world);
        module.SetGraphicsManager(&graphics);
        graphics.SetPhantomsVisible(true);
        module.AttachToPhantoms(&list);
    }
    // A ghost with graphics and a place in the register, `depth` metres ahead.
    PhantomObject& Add(int i, float depth, uint32_t colour = 0xFF808080u)
    {
        auto& car = cars.emplace_back();
        // The graphics are recorded before the register entry is added, so the module already has
        // a record for this participant when it hears of the entry.
        module.AddPhantom(Ghost(i), ZUN::CObjectId("Car"), &car, nullptr);
        auto& entry = entries.emplace_back();
        entry.SetParticipant(Ghost(i));
        entry.SetColour(colour);
        entry.SetActive(true);
        // With the camera at the origin looking along +z, the z coordinate is the depth itself.
        entry.SetPose(ZUN::GVector3{0.0f, 0.0f, depth}, ZUN::GQuaternion::IDENTITY);
        // Added last, after participant, colour, activity and pose are set, since adding is what
        // makes the entry known to the module.
        list.Add(&entry);
        return entry;
    }
    // Indexed by the order of the Add calls, not by the ghost's number: after Add(3) the first car
    // is Input(0). The input is the one AddPhantom put on the component, which starts without any.
    GCLib::BehaviourInputVehicle* Input(int i) { return static_cast<GCLib::BehaviourInputVehicle*>(cars[size_t(i)].GetInput()); }
    bool Shown(int i) { return !Input(i)->m_bHidden; }
    void Frame() { module.Update(0.0f, 0.04f); }

    moduletest::CameraWorld scene;
    CXR_GraphicsManager graphics;
    PhantomsRegister list;
    // Deques, because growing at the end leaves existing elements where they are; the module and
    // the register keep pointers to them.
    std::deque<moduletest::Component> cars;
    std::deque<PhantomObject> entries;
    PhantomModule module; // last: it leaves the list and the components first
};

} // namespace

TEST(PhantomModule, FadeFactorOverTheBand)
{
    // A bare module is enough: the fade depends only on the depth and the default configuration.
    PhantomModule module;
    const struct {
        // The fade rises from 15 to 20 and falls from 200 to 210. At 17.5 it is (17.5 - 15) / 5 =
        // 0.5, at 205 it is (210 - 205) / 10 = 0.5. Both outer ends give 0, and so does a ghost
        // behind the camera.
        float depth, fade;
    } cases[] = {{10.0f, 0.0f}, {15.0f, 0.0f}, {17.5f, 0.5f}, {20.0f, 1.0f}, {100.0f, 1.0f},
                 {200.0f, 1.0f}, {205.0f, 0.5f}, {210.0f, 0.0f}, {215.0f, 0.0f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(module.FadeFactor(c.depth), c.fade) << c.depth;
}

TEST(PhantomModule, GhostsInTheBandShowFadedOthersAreHiddenWithoutASlot)
{
    GhostRace race;
    EXPECT_TRUE(race.module.IsReady());
    // The first three lie inside the band; the others are too near, too far and behind the camera.
    const float depths[] = {17.5f, 100.0f, 205.0f, 10.0f, 215.0f, -20.0f};
    for (int i = 0; i < 6; ++i) race.Add(i, depths[i]);
    race.Frame();
    const bool shown[] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(race.Shown(i), shown[i]) << depths[i];
        // Slots are keyed by the address of the ghost's component, so a hidden ghost must not be
        // found under its car's address.
        EXPECT_EQ(race.module.GetGhostPool().FindByKey(reinterpret_cast<uintptr_t>(&race.cars[size_t(i)])) != nullptr,
                  shown[i])
            << depths[i];
    }
    // The fade ends up in the diffuse alpha. The default colour has alpha FF, that is 1.0, so the
    // value read is the fade alone.
    EXPECT_FLOAT_EQ(race.Input(0)->DiffuseColor[3], 0.5f);
    EXPECT_FLOAT_EQ(race.Input(1)->DiffuseColor[3], 1.0f);
    EXPECT_FLOAT_EQ(race.Input(2)->DiffuseColor[3], 0.5f);
    // Row 3 of the world matrix holds the translation, so element [3][2] is the ghost's z.
    EXPECT_FLOAT_EQ(race.Input(1)->m_mWorld.m[3][2], 100.0f);
    EXPECT_FLOAT_EQ(race.Input(1)->EnvReflectivity, 1.0f) << "the construction value";
}

TEST(PhantomModule, OfSevenGhostsTheFiveNearestShowAndALeavingOneFreesItsSlotAtOnce)
{
    GhostRace race;
    // Depths run from 90 for ghost 0 down to 30 for ghost 6, so the order of adding is the reverse
    // of the order by distance. The five nearest, at 30 to 70, are ghosts 6 to 2.
    for (int i = 0; i < 7; ++i) race.Add(i, 30.0f + 10.0f * float(6 - i)); // ghost 6 nearest
    race.Frame();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(race.Shown(i), i >= 2) << i;
    // A second frame with nothing moved must not pass a slot on to a ghost that was left out.
    race.Frame();
    EXPECT_FALSE(race.Shown(1));
    // 5 is below the band's near end of 15, so ghost 6 loses its slot. Ghost 1 at 80 is nearer
    // than ghost 0 at 90 and takes it.
    race.entries[6].GetState().position.z = 5.0f; // leaves the band
    race.Frame();
    EXPECT_FALSE(race.Shown(6));
    EXPECT_TRUE(race.Shown(1)) << "takes the freed slot in the same frame";
    EXPECT_FALSE(race.Shown(0));
}

TEST(PhantomModule, AFadeWithinAThousandthOfTheLimitStillShows)
{
    GhostRace race;
    // The depths are worked back from the wanted fades over the 5 m rise: 15.1995 gives 0.0399 and
    // 15.15 gives 0.03. The smallest fade that shows, tolerance included, lies between the two.
    race.Add(0, 15.0f + 0.0399f * 5.0f);
    race.Add(1, 15.0f + 0.03f * 5.0f);
    race.Frame();
    EXPECT_TRUE(race.Shown(0));
    EXPECT_FALSE(race.Shown(1));
}

TEST(PhantomModule, DisabledGhostsHideButKeepTheirSlots)
{
    GhostRace race;
    race.Add(0, 50.0f);
    // The switch is read during the frame, so it takes effect with the next update and not with
    // this call.
    race.graphics.SetPhantomsVisible(false);
    race.Frame();
    EXPECT_FALSE(race.Shown(0));
    // Unlike a ghost outside the band, one that is switched off still owns its slot and comes back
    // with it.
    EXPECT_NE(race.module.GetGhostPool().FindByKey(reinterpret_cast<uintptr_t>(&race.cars[0])), nullptr);
    race.graphics.SetPhantomsVisible(true);
    race.Frame();
    EXPECT_TRUE(race.Shown(0));
}

TEST(PhantomModule, TheGhostColourAndItsHueShiftedCopy)
{
    float colour[4], shifted[4];
    // The top byte is alpha: 0x80 is 128, giving 128/255, and the red byte FF gives 1.0. A shift
    // of 0 must make the copy equal to the colour, alpha included.
    PhantomModule::ColourFromARGB(0x80FF0000u, 0.0f, colour, shifted);
    const float expected[4] = {1.0f, 0.0f, 0.0f, 128.0f / 255.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(colour[i], expected[i]) << i;
        EXPECT_FLOAT_EQ(shifted[i], expected[i]) << i;
    }
    // The shift is a fraction of the full hue circle: a third of the way on from red is green.
    PhantomModule::ColourFromARGB(0xFFFF0000u, 1.0f / 3.0f, colour, shifted); // red to green
    EXPECT_FLOAT_EQ(shifted[0], 0.0f);
    EXPECT_FLOAT_EQ(shifted[1], 1.0f);
    EXPECT_FLOAT_EQ(shifted[2], 0.0f);

    GhostRace race;
    race.Add(0, 50.0f, 0x80FF0000u);
    race.Frame();
    // With the colour's red at 1.0, the ambient red comes out as 0.1 and the specular red as 1.0.
    EXPECT_FLOAT_EQ(race.Input(0)->AmbientColor[0], 0.1f);
    EXPECT_FLOAT_EQ(race.Input(0)->SpecularColor[0], 1.0f);
    // At 50 m the fade is 1, so the alpha is the colour's own 128/255.
    EXPECT_FLOAT_EQ(race.Input(0)->DiffuseColor[3], 128.0f / 255.0f);
}

TEST(PhantomModule, TheExcludedParticipantIsNeverBound)
{
    GhostRace race;
    GraphicModule::PhantomModule::Config config = race.module.GetConfig();
    // Nobody is excluded by default, so the exclusion seen below comes from the element.
    ASSERT_TRUE(config.m_ExcludedPhanthom.IsEmpty());
    moduletest::Document doc(R"(<Module ClassId="GraphicModule::PhantomModule" m_ExcludedPhanthom="Ghost3"
                                       m_Reflectivity="0.25" m_SlotPhantomNumber="1"/>)",
                             "Excluded.xml");
    ASSERT_NE(doc.Root(), nullptr) << doc.Error();
    // Configured before the ghosts are added, so the exclusion is in force when the register
    // announces them.
    race.module.Configure(doc.Root());
    EXPECT_FLOAT_EQ(race.module.GetConfig().m_fadeInMinDistance, 15.0f) << "kept when the element lacks it";
    EXPECT_EQ(race.module.GetGhostPool().GetCapacity(0), 1) << "sized from the configured count";
    race.Add(3, 50.0f);
    race.Add(4, 60.0f);
    race.Add(5, 70.0f);
    race.Frame();
    // The excluded ghost still has its record from AddPhantom; what it lacks is the tie to a
    // register entry.
    EXPECT_EQ(race.module.FindRecord(Ghost(3))->entry, nullptr);
    EXPECT_FALSE(race.Shown(0));
    // Ghost 3 at 50 m would be nearest but is not bound, so the single slot goes to ghost 4 at 60
    // m and ghost 5 at 70 m is left out.
    EXPECT_TRUE(race.Shown(1));
    EXPECT_FALSE(race.Shown(2)) << "one ghost slot only";
    EXPECT_FLOAT_EQ(race.Input(1)->EnvReflectivity, 0.25f);
}

TEST(PhantomModule, RemovalUnbindsHidesAndStopsTheSpline)
{
    GhostRace race;
    auto* spline = new DrawablePhantomSpline();
    race.module.SetSpline(spline);
    PhantomObject& entry = race.Add(0, 50.0f);
    auto* path = reinterpret_cast<PhantomSplineBuilder*>(&race); // only its address is kept
    entry.AttachTrail(path);
    // A trail attached to a bound entry reaches the spline within the call; no frame has run yet.
    EXPECT_TRUE(spline->IsActive());
    EXPECT_TRUE(spline->IsVisible());
    EXPECT_EQ(spline->GetPath(), path);
    EXPECT_FLOAT_EQ(spline->GetEdgeLength(), 2.0f);
    race.Frame();
    EXPECT_TRUE(race.Shown(0));
    // Leaving the register also acts at once: the path stops and the car hides before the next
    // update.
    race.list.Remove(Ghost(0));
    EXPECT_FALSE(spline->IsActive());
    EXPECT_FALSE(race.Shown(0));
    // The record outlives the removal, with a null entry and the unbound depth, ready to be bound
    // again.
    EXPECT_EQ(race.module.FindRecord(Ghost(0))->entry, nullptr);
    EXPECT_FLOAT_EQ(race.module.FindRecord(Ghost(0))->depth, PhantomModule::kUnboundDepth);
    entry.AttachTrail(path); // no longer listened to
    EXPECT_FALSE(spline->IsActive());
    race.graphics.SetPhantomSplineVisible(false);
    // The spline's visibility is copied from the manager during the update, so the frame is needed
    // to see the change.
    race.Frame();
    EXPECT_FALSE(spline->IsVisible());
}

TEST(PhantomModule, AGhostGivenItsTrailBeforeItWasBoundBuildsThePathWhenBound)
{
    GhostRace race;
    auto* spline = new DrawablePhantomSpline();
    race.module.SetSpline(spline);
    // Makes a record for graphics that have no register entry yet, the reverse of a ghost without
    // graphics.
    race.module.AddPhantom(Ghost(0), ZUN::CObjectId("Car"), &race.cars.emplace_back(), nullptr);
    PhantomObject early;
    early.SetParticipant(Ghost(0));
    auto* path = reinterpret_cast<PhantomSplineBuilder*>(&race); // only its address is kept
    early.AttachTrail(path); // nobody bound yet
    EXPECT_FALSE(spline->IsActive());
    // Binding must look at what the entry already carries, because its trail was attached when
    // nobody listened and is not announced again.
    race.list.Add(&early);
    EXPECT_TRUE(spline->IsActive()) << "the trail it already had reaches the path";
    EXPECT_EQ(spline->GetPath(), path);
    // Exactly one build: the catch-up on binding must not come on top of another.
    EXPECT_EQ(spline->GetBuildCount(), 1);
    // The entry is a local that ends before the race does, so it has to leave the register first.
    race.list.Remove(&early);
}

TEST(PhantomModule, TheGamesGhostTogglesReachTheCarsAndThePath)
{
    GhostRace race;
    race.Add(0, 50.0f);
    // The car toggle answers the race's ghost module, null in a race without one.
    CXR_GraphicsManager bare;
    // Without a ghost module in the list there is nothing to switch, and null says so.
    EXPECT_EQ(bare.SetGhostModuleFlag(true), nullptr);
    race.graphics.GetModules().Append(&race.module); // lent: taken out below
    // The returned pointer is the module found in the list, which is why it had to be appended
    // first.
    EXPECT_EQ(race.graphics.SetGhostModuleFlag(false), &race.module);
    race.Frame();
    EXPECT_FALSE(race.Shown(0));
    EXPECT_EQ(race.graphics.SetGhostModuleFlag(true), &race.module);
    race.Frame();
    EXPECT_TRUE(race.Shown(0));
    // The module is a member of the race and not an allocation of the manager's, so it must be out
    // of the list before the manager ends.
    race.graphics.GetModules().Remove(PhantomModule::kClassId);

    // The path toggle: focused shows the part around the ghost, unfocused all of it; a
    // spline set later takes the focus in force.
    auto* spline = new DrawablePhantomSpline();
    race.module.SetSpline(spline);
    // Focus is off at first, so the whole path shows without any frame having run.
    EXPECT_TRUE(spline->IsShowAll());
    race.graphics.SetGhostPathFocus(true);
    // A change of focus reaches the current spline through the update.
    race.Frame();
    EXPECT_FALSE(spline->IsShowAll());
    auto* later = new DrawablePhantomSpline();
    race.module.SetSpline(later);
    // No frame in between: SetSpline itself passes the focus on to the new spline.
    EXPECT_FALSE(later->IsShowAll());
    race.graphics.SetGhostPathFocus(false);
    race.Frame();
    EXPECT_TRUE(later->IsShowAll());
}

TEST(PhantomModule, RemovingAGhostsGraphicsTakesThemOutOfTheManagerAndTheirInput)
{
    GhostRace race;
    race.Add(0, 50.0f);
    // AddPhantom also enters the component among those the manager updates, under the ghosts'
    // kind.
    EXPECT_EQ(race.graphics.FindUpdatedComponentKind(&race.cars[0]), PhantomModule::kGhostComponentKind);
    race.module.RemovePhantom(&race.cars[0]);
    // -1 means the manager does not know the component. Removal has to undo three things: this
    // entry, the input on the component and the record.
    EXPECT_EQ(race.graphics.FindUpdatedComponentKind(&race.cars[0]), -1);
    EXPECT_EQ(race.cars[0].GetInput(), nullptr);
    EXPECT_EQ(race.module.GetRecordCount(), 0u);
    race.module.RemovePhantom(&race.cars[0]); // nothing left: no change
}

TEST(PhantomModule, Replacements)
{
    const ZUN::CObjectId car("Car"), other("Other");
    const struct Case {
        const char* what;
        bool receiverHasRecord;
        ZUN::CObjectId receiverModel;
        ZUN::CObjectId replacementModel;
        // A hand-over needs the replacement to name the giver's model, "Car", and a receiver that
        // does not have that model yet. The four rows meet or miss these conditions one at a time.
        bool handedOver;
    } cases[] = {
        {"a receiver without a record gets one", false, {}, car, true},
        {"a receiver with another car swaps", true, other, car, true},
        {"another model id changes nothing", false, {}, other, false},
        {"a receiver with that car already changes nothing", true, car, car, false},
    };
    for (const Case& c : cases) {
        // The receiver's graphics outlive the race whose module holds them.
        moduletest::Component receiverCar;
        GhostRace race;
        race.Add(0, 50.0f); // the recorded ghost
        // The receiver gets graphics but no register entry, so the exchange depends on records
        // alone.
        if (c.receiverHasRecord) race.module.AddPhantom(Ghost(1), c.receiverModel, &receiverCar, nullptr);
        // Kept to show later that the input moves along with the car and is not made anew.
        GCLib::BehaviourInput* giverInput = race.cars[0].GetInput();
        race.list.NotifyReplaced(PhantomReplacement{Ghost(0), Ghost(1), c.replacementModel});
        const PhantomModule::Record* giver = race.module.FindRecord(Ghost(0));
        const PhantomModule::Record* receiver = race.module.FindRecord(Ghost(1));
        // In a refused case the giver must keep its car and no record may appear for a receiver
        // that had none. The early continue leaves the receiver's graphics in the module, which is
        // fine because they are declared before the race.
        if (!c.handedOver) {
            EXPECT_EQ(giver->vehicle, &race.cars[0]) << c.what;
            EXPECT_EQ(receiver != nullptr, c.receiverHasRecord) << c.what;
            continue;
        }
        ASSERT_NE(receiver, nullptr) << c.what;
        EXPECT_EQ(receiver->vehicle, &race.cars[0]) << c.what;
        EXPECT_EQ(race.cars[0].GetInput(), giverInput) << c.what;
        EXPECT_TRUE(receiver->modelId.IsEqual(car)) << c.what;
        // The giver's depth belonged to the car it gave away, so it falls back to the unbound
        // value.
        EXPECT_FLOAT_EQ(giver->depth, PhantomModule::kUnboundDepth) << c.what;
        if (c.receiverHasRecord) {
            // A swap goes both ways: the giver takes the receiver's car and model id, and that car
            // is hidden until a frame decides about it.
            EXPECT_EQ(giver->vehicle, &receiverCar) << c.what;
            EXPECT_TRUE(giver->modelId.IsEqual(other)) << c.what;
            EXPECT_TRUE(giver->vehicleInput->m_bHidden) << c.what;
        } else {
            // With nothing to give in return, the giver's record stays but has no car.
            EXPECT_EQ(giver->vehicle, nullptr) << c.what;
        }
        EXPECT_NE(giver->entry, nullptr) << "entries stay with their records";
        // When the receiver had no record, this component was never added and the call changes
        // nothing.
        race.module.RemovePhantom(&receiverCar);
    }
}
