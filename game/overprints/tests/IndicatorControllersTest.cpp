// The HUD's indicators: the damage outline's colours by level (also from the sample's damage
// configuration), the rewind count and its dimming, and the ghost switch notice's two seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudRaceSupport.h"
#include "game/components/DamageComponent.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/overprints/CareerHiddenObjectivesController.h"
#include "game/overprints/DamageStatus.h"
#include "game/overprints/DamageStatusController.h"
#include "game/overprints/PhantomVisibilityController.h"
#include "game/overprints/RewindOverprintController.h"
#include "game/overprints/RaceControllerLink.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr uint32_t kGreen = 0xFF00FF00u, kYellow = 0xFFFFFF00u, kRed = 0xFFFF0000u;

// The colour an image shows, as the transform a plain widget gets for it.
bool HasColour(const Widgets::Widget& image, uint32_t colour)
{
    Widgets::Image reference("REF");
    reference.SetColor(colour);
    const auto& a = image.GetColorTransform();
    const auto& b = reference.GetColorTransform();
    for (int i = 0; i < 4; ++i)
        if (a.mul[i] != b.mul[i] || a.add[i] != b.add[i]) return false;
    return image.IsColorOverridden();
}

TEST(DamageStatus, APartTakesTheColourOfTheHighestLevelItsDamageReached)
{
    const struct {
        float damage;
        uint32_t colour;
    } cases[] = {{0.0f, kGreen}, {0.29f, kGreen}, {0.3f, kYellow}, {0.5f, kYellow}, {0.7f, kRed}, {1.0f, kRed}};
    const uint64_t engine = ZUN::Hash64("IMG_engine");
    for (const auto& c : cases) {
        DamageStatus status("MOV_repair");
        status.AddDamageLevel(0.0f, kGreen);
        status.AddDamageLevel(0.3f, kYellow);
        status.AddDamageLevel(0.7f, kRed);
        status.SetPartDamage(engine, c.damage);
        EXPECT_TRUE(HasColour(*status.FindPart(engine), c.colour)) << c.damage;
        EXPECT_FALSE(status.FindPart(ZUN::Hash64("IMG_chassis"))->IsColorOverridden()) << "only the part named";
    }
}

TEST(DamageStatus, DamageBelowEveryLevelOrAnUnknownPartChangesNothingAndARepairTurnsTheLowestColour)
{
    DamageStatus status("MOV_repair");
    status.AddDamageLevel(0.0f, kGreen);
    status.AddDamageLevel(0.3f, kYellow);
    const uint64_t brake = ZUN::Hash64("IMG_brake_F_sx");
    status.SetPartDamage(brake, 0.4f);
    status.SetPartDamage(brake, -0.5f);
    EXPECT_TRUE(HasColour(*status.FindPart(brake), kYellow)) << "below every threshold: as it was";
    status.SetPartDamage(ZUN::Hash64("IMG_wing"), 0.9f);
    EXPECT_EQ(status.FindPart(ZUN::Hash64("IMG_wing")), nullptr);
    status.SetPartDamage(brake, 0.0f); // repaired
    EXPECT_TRUE(HasColour(*status.FindPart(brake), kGreen));
    int parts = 0;
    for (const char* name : DamageStatus::kPartNames) parts += status.FindPart(ZUN::Hash64(name)) != nullptr;
    EXPECT_EQ(parts, 18);
}

// A bike's outline has one picture where the car's has two (its one front wheel stands for
// both of the car's): the picture takes the highest level either part reached, and a repair of
// the worse part leaves it the other's. The car's pictures keep their own parts' levels.
TEST(DamageStatus, ABikesPictureTakesTheHighestLevelOfTheCarPartsItStandsFor)
{
    DamageStatus status("MOV_repair");
    status.AddDamageLevel(0.0f, kGreen);
    status.AddDamageLevel(0.3f, kYellow);
    status.AddDamageLevel(0.7f, kRed);
    const uint64_t left = ZUN::Hash64("IMG_wheel_F_sx"), right = ZUN::Hash64("IMG_wheel_F_dx");
    const Widgets::Image* wheel = status.FindBikeImage(ZUN::Hash64("IMG_bike_wheel_F"));
    ASSERT_NE(wheel, nullptr);
    const struct {
        uint64_t part;
        float damage;
        uint32_t bike;
    } steps[] = {{left, 0.4f, kYellow}, {right, 0.8f, kRed}, {left, 0.0f, kRed}, {right, 0.1f, kGreen},
                 {left, 0.5f, kYellow}};
    for (const auto& step : steps) {
        status.SetPartDamage(step.part, step.damage);
        EXPECT_TRUE(HasColour(*wheel, step.bike)) << (step.part == left ? "left " : "right ") << step.damage;
    }
    EXPECT_TRUE(HasColour(*status.FindPart(left), kYellow)) << "the car's left front wheel its own";
    EXPECT_TRUE(HasColour(*status.FindPart(right), kGreen)) << "the car's right front wheel its own";
    status.SetPartDamage(ZUN::Hash64("IMG_engine"), 0.9f);
    EXPECT_TRUE(HasColour(*status.FindBikeImage(ZUN::Hash64("IMG_bike_engine")), kRed)) << "one part, one picture";
    EXPECT_FALSE(status.FindBikeImage(ZUN::Hash64("IMG_bike_chassis"))->IsColorOverridden()) << "only those named";
    int images = 0;
    for (const DamageStatus::BikePart& b : DamageStatus::kBikeParts) {
        images += status.FindBikeImage(ZUN::Hash64(b.image)) != nullptr;
        for (const char* part : b.parts)
            if (part) EXPECT_NE(status.FindPart(ZUN::Hash64(part)), nullptr) << b.image << " stands for " << part;
    }
    EXPECT_EQ(images, DamageStatus::kBikePartCount);
}

// The sample's vehicle catalogue read from its text while one lives.
struct OutlineSampleCatalogue {
    uint32_t options = GetXmlManager()->GetOptions();
    std::string root = ZUN::GetInstallRoot();
    bool loaded = false;
    OutlineSampleCatalogue()
    {
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        loaded = ZUN::SetInstallRoot(QEL_SAMPLE_FILES) &&
                 Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
    }
    ~OutlineSampleCatalogue()
    {
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(root.c_str());
    }
};

// The indicator shows the outline of its vehicle's kind, read from the vehicle's data: the
// sample's bikes (two wheels) the bike's, the sample car (four) and a vehicle without physics
// the car's; a new target changes it.
TEST(DamageStatusController, ABikeShowsTheBikesOutlineAndACarTheCars)
{
    OutlineSampleCatalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    DamageStatus status("MOV_repair");
    DamageStatusController controller;
    controller.SetWidget(&status);
    EXPECT_FALSE(status.ShowsBikeOutline()) << "the car's until a target says otherwise";
    const struct {
        const char* vehicle;
        bool bike;
    } cases[] = {{"BIKE_ARDENA_M1", true}, {"TestCar", false}, {"BIKE_BOREAL_X2", true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle ? c.vehicle : "no physics");
        CXR_BaseVehicle vehicle("NoComponentsForHudTests.xml");
        CXR_PhysicsComponent physics{ZUN::CObjectId(c.vehicle ? c.vehicle : "")};
        if (c.vehicle) vehicle.SetPhysicsComponent(&physics);
        controller.SetTarget(&vehicle);
        EXPECT_EQ(status.ShowsBikeOutline(), c.bike);
        EXPECT_EQ(status.GetOutline(true).IsVisible(), c.bike) << "the bike's outline";
        EXPECT_EQ(status.GetOutline(false).IsVisible(), !c.bike) << "the car's outline";
        controller.SetTarget(nullptr);
        vehicle.SetPhysicsComponent(nullptr);
    }
}

class CountingDamages : public IVehicleDamages {
public:
    void UpdateDamages() override { ++updates; }
    float GetDamage(const char*) const override { return 0.0f; }
    int updates = 0;
};

TEST(DamageStatusController, TwoNoticesInAFrameCauseOneRefresh)
{
    HudTest::HudRace race;
    DamageStatus status("MOV_repair");
    CountingDamages damages;
    DamageStatusController controller;
    controller.SetWidget(&status);
    controller.SetTarget(race.Car(0));
    controller.SetDamageSource(&damages);
    controller.Update(0.02f);
    EXPECT_EQ(damages.updates, 0);
    controller.OnCollisionDamage();
    controller.OnDamagesReset();
    controller.OnScratch();
    controller.Update(0.02f);
    controller.Update(0.02f);
    EXPECT_EQ(damages.updates, 1);
    // The race's start and restart states refresh at once; others do not.
    race.Send(RaceEvent_StateChanged, 2);
    EXPECT_EQ(damages.updates, 2);
    race.Send(RaceEvent_StateChanged, 3);
    EXPECT_EQ(damages.updates, 2);
    controller.SetEnabled(false);
    controller.OnCollisionDamage();
    controller.Update(0.02f);
    EXPECT_EQ(damages.updates, 3) << "disabling does not stop refreshes";
}

// The race announces its first state before its HUD is loaded and passes the states before
// the start silently: a controller that joins it follows the car's damage all the same.
TEST(DamageStatusController, JoiningARaceAlreadyUnderWayFollowsTheCarsDamage)
{
    HudTest::HudRace race;
    DamageComponent damage;
    race.Car(0)->SetDamageComponent(&damage);
    DamageStatus status("MOV_repair");
    CountingDamages damages;
    {
        DamageStatusController controller;
        controller.SetWidget(&status);
        controller.SetTarget(race.Car(0));
        controller.SetDamageSource(&damages);
        damage.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
        controller.Update(0.02f);
        EXPECT_EQ(damages.updates, 0) << "not following the car before it joins";
        controller.JoinRace();
        EXPECT_TRUE(controller.IsLinked());
        damage.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
        controller.Update(0.02f);
        EXPECT_EQ(damages.updates, 1) << "the car's hit refreshes in the next frame";
    }
    race.Car(0)->SetDamageComponent(nullptr);
}

// The car's damage read per damage of the configuration: the damages that cover the named
// repair part are at the level given, the others undamaged.
class OnePartDamaged : public IVehicleDamages {
public:
    OnePartDamaged(const DB::VehicleDamageConfig& c, const char* part, float level) : config(c), part(part), level(level) {}
    void UpdateDamages() override {}
    float GetDamage(const char* name) const override
    {
        const DB::VehicleDamage* const* damage = config.m_aDamages.Get(ZUN::CObjectId(name));
        if (!damage || !*damage) return 0.0f;
        for (const ZUN::CObjectId& component : (*damage)->m_aRepairComponents)
            if (component.IsEqual(part)) return level;
        return 0.0f;
    }
    const DB::VehicleDamageConfig& config;
    ZUN::CObjectId part;
    float level;
};

// The sample's database read as the game reads it (text files inside the installation),
// and the installation root and XML options put back as they were when the scope ends.
class SampleDatabaseScope {
public:
    SampleDatabaseScope() : m_root(ZUN::GetInstallRoot()), m_options(GetXmlManager()->GetOptions())
    {
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        if (ZUN::SetInstallRoot(QEL_SAMPLE_FILES))
            db = DB::CreateDatabase(QEL_SAMPLE_FILES "/Data/DB/", QEL_SAMPLE_FILES "/");
    }
    ~SampleDatabaseScope()
    {
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot(m_root.c_str());
    }
    DB::Database* db = nullptr;

private:
    std::string m_root;
    uint32_t m_options;
};

// The sample's damage configuration names the damage picture's parts: a damaged engine
// tints the engine's picture with its level's colour, the undamaged parts the first level's.
TEST(DamageStatusController, TheSamplesDamagedEngineTintsTheEnginePictureWithItsLevelsColour)
{
    SampleDatabaseScope sample;
    DB::Database* db = sample.db;
    ASSERT_NE(db, nullptr);
    db->LoadDamageConfig();
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    const DB::VehicleDamageConfig* config = DB::GetDamageConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->m_aDamageLevels.Count(), 2u);
    HudTest::HudRace race;
    DamageStatus status("MOV_repair");
    // Each level its own colour, registered as the base overprint registers them.
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < config->m_aDamageLevels.Count(); ++i) {
        colours.push_back(0xFF000000u | uint32_t(0x10 * (i + 1)));
        status.AddDamageLevel(config->m_aDamageLevels[i].DamageStart, colours.back());
    }
    const size_t top = config->m_aDamageLevels.Count() - 1;
    OnePartDamaged damages(*config, "Engine", config->m_aDamageLevels[top].DamageStart);
    DamageStatusController controller;
    controller.SetWidget(&status);
    controller.SetTarget(race.Car(0));
    controller.SetDamageSource(&damages);
    race.Send(RaceEvent_StateChanged, 1);
    const Widgets::Image* engine = status.FindPart(ZUN::Hash64("IMG_engine"));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(HasColour(*engine, colours[top])) << "the engine at the last level's threshold";
    EXPECT_TRUE(HasColour(*status.FindPart(ZUN::Hash64("IMG_gearsbox")), colours[0])) << "an undamaged part";
    EXPECT_FALSE(status.FindPart(ZUN::Hash64("IMG_electronics"))->IsColorOverridden())
        << "a picture no damage names keeps its own colours";
}

// The race controller as the HUD sees it through the link.
class FakeRaceController : public IObject, public RaceRewindState {
public:
    FakeRaceController() { RaceControllerLink::Publish(this, this); }
    ~FakeRaceController() override { RaceControllerLink::Withdraw(this); }
    bool HasRewindStep() const override { return true; }
    bool IsRewindPossible() const override { return possible; }
    bool possible = true;
};

TEST(RewindOverprintController, TwoRewindsShowTwoThenOneAndARestartRestoresTheCount)
{
    HudTest::HudRace race;
    race.rig.settings.NumRewind = 3;
    FakeRaceController raceController;
    Widgets::Racing::Rewind indicator("MOV_rewind");
    RewindOverprintController controller;
    controller.SetWidget(&indicator);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 3u);
    std::vector<uint32_t> shown;
    for (int i = 0; i < 2; ++i) {
        raceController.Notify(RaceEvent_RewindUsed, uintptr_t(i + 1));
        shown.push_back(indicator.GetCount()->GetNumber());
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{2, 1}));
    race.Send(RaceEvent_RewindUsed);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 1u) << "the race's own notice is not the controller's";
    controller.Update(0.02f);
    EXPECT_EQ(indicator.GetAlpha(), 255);
    raceController.possible = false;
    controller.Update(0.02f);
    EXPECT_EQ(indicator.GetAlpha(), 127);
    race.Send(RaceEvent_StateChanged, 1);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 3u);
}

TEST(RewindOverprintController, NoRewindsShowZeroAndStayDimmed)
{
    HudTest::HudRace race;
    race.rig.settings.NumRewind = 0;
    FakeRaceController raceController;
    Widgets::Racing::Rewind indicator("MOV_rewind");
    RewindOverprintController controller;
    controller.SetWidget(&indicator);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 0u);
    controller.Update(0.02f);
    EXPECT_EQ(indicator.GetAlpha(), 127);
    raceController.Notify(RaceEvent_RewindUsed, 1);
    EXPECT_EQ(controller.GetRewindsLeft(), 0u);
    controller.Update(0.02f);
    EXPECT_EQ(indicator.GetAlpha(), 127);
}

TEST(PhantomVisibilityController, TwoSwitchesWithinTwoSecondsStayUntilTwoSecondsAfterTheSecond)
{
    ScopedManualClock clock;
    FakeRaceController raceController;
    PhantomVisibilityWidget notice("MOV_ghost");
    PhantomVisibilityController controller;
    controller.SetWidget(&notice);
    EXPECT_FALSE(notice.IsVisible());
    raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 0);
    EXPECT_TRUE(notice.IsVisible());
    EXPECT_FALSE(notice.GetState());
    clock.AdvanceMs(1500);
    raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 1);
    EXPECT_TRUE(notice.GetState());
    clock.AdvanceMs(1999);
    controller.Update(0.02f);
    EXPECT_TRUE(notice.IsVisible());
    clock.AdvanceMs(1);
    controller.Update(0.02f);
    EXPECT_FALSE(notice.IsVisible());
    EXPECT_FALSE(controller.IsShowing());
}

// A view attaches its widget again (a new camera target) or another one while a notice shows:
// the attached widget starts hidden, no notice is left on the one let go of, and the
// controller no longer counts a notice as showing.
TEST(PhantomVisibilityController, AttachingAWidgetEndsTheNoticeOnScreenAndInTheFlag)
{
    for (bool sameWidget : {true, false}) {
        SCOPED_TRACE(sameWidget ? "the same widget again" : "another widget");
        ScopedManualClock clock;
        FakeRaceController raceController;
        PhantomVisibilityWidget first("MOV_ghost");
        PhantomVisibilityWidget second("MOV_ghost");
        PhantomVisibilityController controller;
        controller.SetWidget(&first);
        raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 1);
        ASSERT_TRUE(first.IsVisible());
        ASSERT_TRUE(controller.IsShowing());
        clock.AdvanceMs(500);
        PhantomVisibilityWidget& attached = sameWidget ? first : second;
        controller.SetWidget(&attached);
        EXPECT_FALSE(attached.IsVisible());
        EXPECT_FALSE(first.IsVisible()) << "no notice left on screen";
        EXPECT_EQ(controller.IsShowing(), attached.IsVisible()) << "the flag says what the widget shows";
        // A switch after the attach shows the notice for its full two seconds.
        raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 0);
        EXPECT_TRUE(attached.IsVisible());
        EXPECT_TRUE(controller.IsShowing());
        clock.AdvanceMs(1999);
        controller.Update(0.02f);
        EXPECT_TRUE(attached.IsVisible());
        clock.AdvanceMs(1);
        controller.Update(0.02f);
        EXPECT_FALSE(attached.IsVisible());
        EXPECT_FALSE(controller.IsShowing());
    }
}

TEST(PhantomVisibilityController, DisablingHidesAtOnceAndOtherSendersAreIgnored)
{
    ScopedManualClock clock;
    FakeRaceController raceController;
    IObject stranger;
    PhantomVisibilityWidget notice("MOV_ghost");
    PhantomVisibilityController controller;
    controller.SetWidget(&notice);
    controller.OnNotify(&stranger, PhantomVisibilityController::kEventGhostsSwitched, 1);
    EXPECT_FALSE(notice.IsVisible());
    raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 1);
    ASSERT_TRUE(notice.IsVisible());
    controller.SetEnabled(false);
    EXPECT_FALSE(notice.IsVisible());
    raceController.Notify(PhantomVisibilityController::kEventGhostsSwitched, 1);
    EXPECT_FALSE(notice.IsVisible()) << "a disabled controller ignores switches";
}

} // namespace

// The hidden objectives' pop-up hears the career's stage statistics: an objective the
// sample's database knows pops up with the HUD's own words and plays out when its stretch is
// left; an id the database does not know, or the empty id, changes nothing.
TEST(CareerHiddenObjectivesController, TheSamplesObjectivePopsUpWithItsHudWordsAndPlaysOut)
{
    SampleDatabaseScope sample;
    DB::Database* db = sample.db;
    ASSERT_NE(db, nullptr);
    db->LoadCareer();
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;

    Widgets::Widget popup("MOV_objective");
    popup.SetVisible(false);
    Widgets::Label text;
    CareerHiddenObjectivesController controller;
    controller.SetWidgets(&popup, &text);
    GameData::CareerStageStats stats;
    controller.Subscribe(&stats);
    ASSERT_TRUE(controller.IsSubscribed());
    using S = GameData::ICareerHiddenObjectiveSubscriber;
    for (const ZUN::CObjectId& unknown : {ZUN::CObjectId("HIDDEN_NOT_IN_THE_DATABASE"), ZUN::CObjectId()}) {
        stats.m_HiddenObjectiveListeners.NotifyAll(&S::OnHiddenObjectiveEntered, unknown);
        stats.m_HiddenObjectiveListeners.NotifyAll(&S::OnHiddenObjectiveLeft, unknown);
    }
    EXPECT_EQ(controller.GetShownCount(), 0);
    EXPECT_EQ(controller.GetLeftCount(), 0);
    EXPECT_FALSE(popup.IsVisible());

    const ZUN::CObjectId drift("HIDDEN_LONG_DRIFT");
    stats.m_HiddenObjectiveListeners.NotifyAll(&S::OnHiddenObjectiveEntered, drift);
    EXPECT_EQ(controller.GetShownCount(), 1);
    EXPECT_TRUE(controller.GetLastShown().IsEqual(drift));
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_TRUE(text.GetText().GetId().IsEqual(ZUN::CObjectId("DB_HIDDEN_LONG_DRIFT_HUD"))) << "the HUD's own words";
    stats.m_HiddenObjectiveListeners.NotifyAll(&S::OnHiddenObjectiveLeft, drift);
    EXPECT_EQ(controller.GetLeftCount(), 1);

    controller.Subscribe(nullptr);
    stats.m_HiddenObjectiveListeners.NotifyAll(&S::OnHiddenObjectiveEntered, drift);
    EXPECT_EQ(controller.GetShownCount(), 1) << "no longer listening";
}
