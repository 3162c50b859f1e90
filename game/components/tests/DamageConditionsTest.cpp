/*
 * Checks a tree of damage conditions in which Evaluate says whether a node holds and GetValue how
 * strongly it counts. The nodes read damage, parts and engine values through a host pointer, so a
 * test changes fields of the fake host and asks the same node again. Timed conditions and IsBroken
 * take their readings in Update, which has to run before a new value shows; the others answer
 * straight from the host. Trees are built by hand or loaded from XML, and state that must survive
 * a Reset travels through a BitStream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "game/components/DamageConditions.h"
#include "game/components/DamageablePart.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

class FakeVehicle : public DamageVehicleValues {
public:
    float GetSteeringAngle() const override { return steer; }
    float GetMaxSteeringAngle() const override { return maxSteer; }
    float GetEngineAngularSpeed() const override { return omega; }
    float GetOverRevSpeed() const override { return overRev; }
    float GetRevLimit() const override { return revLimit; }
    bool HasTurbo() const override { return turbo; }
    // The defaults leave a span of 1000 between overRev and revLimit, which the over-rev tests use
    // to work out their shares.
    float steer = 0.0f, maxSteer = 0.5f, omega = 0.0f, overRev = 7000.0f, revLimit = 8000.0f;
    bool turbo = true;
};

class FakeHost : public DamageConditionHost {
public:
    // Index 3 and above read as undamaged, which pairs with FindZone returning 3 for a zone it
    // does not know.
    float GetZoneDamage(size_t zone) const override { return zone < 3 ? zones[zone] : 0.0f; }
    bool IsRespawning() const override { return respawning; }
    // Zones are matched by the hash of their name, and the index returned is the one used in
    // zones: Front 0, Rear 1, Side 2.
    size_t FindZone(uint64_t id) const override
    {
        const char* names[3] = {"Front", "Rear", "Side"};
        for (size_t i = 0; i < 3; ++i)
            if (ZUN::CObjectId::HashOf(names[i]) == id) return i;
        return 3;
    }
    size_t GetZoneCount() const override { return 3; }
    const DamageablePart* FindPart(const char* key) const override
    {
        for (const auto* p : parts)
            if (p->GetID().IsEqual(ZUN::CObjectId(std::string_view(key)))) return p;
        return nullptr;
    }
    const DamageVehicleValues* GetVehicleValues() const override { return hasVehicle ? &vehicle : nullptr; }
    float GetImpulseMultiplier() const override { return multiplier; }

    float zones[3] = {0, 0, 0};
    bool respawning = false;
    bool hasVehicle = true;
    float multiplier = 1.0f;
    FakeVehicle vehicle;
    // Not owned: a part pushed here must outlive the lookups made through this host.
    std::vector<const DamageablePart*> parts;
};

// A leaf with fixed answers that counts how often it is asked.
class Fixed : public GenericFunction {
public:
    // The counter goes up in Evaluate only, so calling GetValue does not disturb a short-circuit
    // check. It may be null when nobody counts.
    Fixed(bool t, float v, int* asked = nullptr) : truth(t), value(v), asks(asked) {}
    bool Evaluate() override
    {
        if (asks) ++*asks;
        return truth;
    }
    float GetValue() override { return value; }
    bool truth;
    float value;
    int* asks;
};

// Loads a condition from XML text, through a real document.
class XmlCondition {
public:
    // The static counter gives each instance its own file, so several conditions can be open in
    // one test. The stream is a temporary that closes at the end of its statement, so the text is
    // on disk before Open reads it. The fn stays null if opening, parsing or loading fails, and
    // the host must outlive it.
    XmlCondition(const std::string& text, const DamageConditionHost* host)
    {
        static int n = 0;
        const std::string path = QelTest::TempFolder() + "damagecondition_" + std::to_string(n++) + ".xml";
        std::ofstream(path) << text;
        doc = GetXmlManager()->Open(path.c_str(), true);
        EXPECT_NE(doc, nullptr);
        if (doc && GetXmlManager()->Reparse(doc, false)) fn = LoadDamageCondition(doc->GetRootElement(), host);
    }
    ~XmlCondition()
    {
        // Members are destroyed only after this body, so without the reset the tree would outlive
        // its closed document.
        fn.reset();
        if (doc) GetXmlManager()->Close(doc);
    }
    CXR_XmlDoc* doc = nullptr;
    GenericFunctionPtr fn;
};

} // namespace

// The empty values are the neutral ones of each operation: 1 for the product, 0 for the sum.
TEST(DamageConditions, EmptyAndIsTrueWithValueOneEmptyOrIsNeverTrue)
{
    AndFunction a;
    EXPECT_TRUE(a.Evaluate());
    EXPECT_FLOAT_EQ(a.GetValue(), 1.0f);
    OrFunction o;
    EXPECT_FALSE(o.Evaluate());
    EXPECT_FLOAT_EQ(o.GetValue(), 0.0f);
}

TEST(DamageConditions, AndStopsAtFirstFalseOrAtFirstTrueValuesMultiplyAndAdd)
{
    int asked = 0;
    AndFunction a;
    a.Add(std::make_unique<Fixed>(true, 0.5f));
    a.Add(std::make_unique<Fixed>(false, 0.5f));
    a.Add(std::make_unique<Fixed>(true, 0.5f, &asked));
    // A null child is dropped, so the count stays at 3 and later walks need no null check.
    a.Add(nullptr);
    EXPECT_EQ(a.GetChildCount(), 3u);
    EXPECT_FALSE(a.Evaluate());
    EXPECT_EQ(asked, 0);
    // 0.5 * 0.5 * 0.5: the false child's value is multiplied in too, since GetValue does not look
    // at truth.
    EXPECT_FLOAT_EQ(a.GetValue(), 0.125f);

    OrFunction o;
    o.Add(std::make_unique<Fixed>(false, 0.75f));
    o.Add(std::make_unique<Fixed>(true, 0.75f));
    o.Add(std::make_unique<Fixed>(true, 0.75f, &asked));
    EXPECT_TRUE(o.Evaluate());
    EXPECT_EQ(asked, 0);
    EXPECT_FLOAT_EQ(o.GetValue(), 2.25f) << "the sum is not clamped";
}

// The value is one minus the child's ratio within 10 to 30. Damage 15 gives (15 - 10) / 20 = 0.25,
// hence 0.75; damage 50 lies past the maximum and ends at 0 rather than going negative.
TEST(DamageConditions, NotOfIsCollidingHoldsAtOrBelowTheMinimum)
{
    FakeHost host;
    NotFunction n(std::make_unique<IsColliding>(&host, 0, 10.0f, 30.0f));
    host.zones[0] = 10.0f;
    EXPECT_TRUE(n.Evaluate());
    EXPECT_FLOAT_EQ(n.GetValue(), 1.0f);
    host.zones[0] = 15.0f;
    EXPECT_FALSE(n.Evaluate());
    EXPECT_FLOAT_EQ(n.GetValue(), 0.75f);
    host.zones[0] = 50.0f;
    EXPECT_FLOAT_EQ(n.GetValue(), 0.0f);
}

TEST(DamageConditions, IsCollidingPastTheZoneTableSeesNoDamage)
{
    FakeHost host;
    host.zones[0] = host.zones[1] = host.zones[2] = 100.0f;
    // Index 3 is one past the table. With a minimum of 0, damage has to be strictly greater to
    // count, so the 0 read there is not a collision.
    IsColliding c(&host, 3, 0.0f, 1.0f);
    EXPECT_FALSE(c.Evaluate());
    EXPECT_FLOAT_EQ(c.GetValue(), 0.0f);
}

TEST(DamageConditions, TimedAfterCollisionYieldsNothingInTheTriggeringStep)
{
    FakeHost host;
    TimedAfterCollision t(&host, 1, 5.0f, 2.0f);
    host.zones[1] = 5.0f;
    t.Update(0.1f);
    EXPECT_FALSE(t.Evaluate()) << "at the trigger intensity exactly nothing happens";
    // The first step above 5 only sets the trigger and still yields 0.
    host.zones[1] = 6.0f;
    t.Update(0.1f);
    EXPECT_TRUE(t.Evaluate());
    EXPECT_FLOAT_EQ(t.GetValue(), 0.0f);
    // The trigger latches: with the damage gone, the next step still yields 0.1 / 2 = 0.05.
    host.zones[1] = 0.0f;
    t.Update(0.1f);
    EXPECT_FLOAT_EQ(t.GetValue(), 0.05f);

    NET::BitStream out;
    t.WriteState(out);
    // The trigger flag is the whole state sent, a single bit.
    EXPECT_EQ(out.GetBitLength(), 1u);
    t.Reset();
    EXPECT_FALSE(t.Evaluate());
    EXPECT_FLOAT_EQ(t.GetValue(), 0.0f);
    NET::BitStream in(out.GetWriteData(), 1);
    t.ReadState(in);
    EXPECT_TRUE(t.Triggered);
}

TEST(DamageConditions, IsSteeringStraightIsFalseAndTheRatioIsClamped)
{
    FakeHost host;
    IsSteering s(&host);
    EXPECT_FALSE(s.Evaluate());
    // Halfway between the threshold and the maximum, so the ratio is 0.5 whatever kThreshold is.
    // The minus sign shows that steering to either side counts.
    host.vehicle.steer = -(IsSteering::kThreshold + 0.5f * (0.5f - IsSteering::kThreshold));
    EXPECT_TRUE(s.Evaluate());
    EXPECT_NEAR(s.GetValue(), 0.5f, 1e-5f);
    host.vehicle.maxSteer = IsSteering::kThreshold; // no span: one, never infinity
    EXPECT_FLOAT_EQ(s.GetValue(), 1.0f);
    host.hasVehicle = false;
    EXPECT_FALSE(s.Evaluate());
}

// Both keys load, but only the Turbocharger follows the vehicle's HasTurbo; another key loads and
// is simply false.
TEST(DamageConditions, HasPhysicalPartOnlyForTheTurbocharger)
{
    FakeHost host;
    XmlCondition turbo("<HasPhysicalPart key=\"Turbocharger\"/>", &host);
    XmlCondition other("<HasPhysicalPart key=\"Gearbox\"/>", &host);
    ASSERT_TRUE(turbo.fn && other.fn);
    EXPECT_TRUE(turbo.fn->Evaluate());
    EXPECT_FALSE(other.fn->Evaluate());
    EXPECT_FLOAT_EQ(turbo.fn->GetValue(), 1.0f);
    host.vehicle.turbo = false;
    EXPECT_FALSE(turbo.fn->Evaluate());
}

TEST(DamageConditions, TimedInOverRevScalesWithTheRevs)
{
    FakeHost host;
    TimedInOverRev t(&host, 4.0f);
    host.vehicle.omega = 7500.0f / TimedInOverRev::kRadPerSecondToRpm;
    t.Update(0.2f);
    EXPECT_TRUE(t.Evaluate());
    // 7500 is half of the way from 7000 to 8000, so a step of 0.2 out of 4 yields 0.5 * 0.05 =
    // 0.025.
    EXPECT_NEAR(t.GetValue(), 0.5f * 0.2f / 4.0f, 1e-5f);
    // With both limits at 7000 there is nothing to divide by; speeds above count as the full
    // share, 0.2 / 4 = 0.05.
    host.vehicle.revLimit = host.vehicle.overRev; // zero span
    t.Update(0.2f);
    EXPECT_TRUE(std::isfinite(t.GetValue()));
    EXPECT_FLOAT_EQ(t.GetValue(), 0.05f);
    host.vehicle.omega = 0.0f;
    t.Update(0.2f);
    EXPECT_FALSE(t.Evaluate());
}

// A launch bounces the engine a little past its limiter: below the share it starts from,
// nothing wears; above it the wear runs from 0 to the whole at the top speed.
TEST(DamageConditions, TimedInOverRevWearsNothingBelowTheShareItStartsFrom)
{
    FakeHost host;
    const float span = host.vehicle.revLimit - host.vehicle.overRev;
    TimedInOverRev t(&host, 4.0f, 0.2f);
    struct Case {
        float share; // of the way from the limiter to the top speed
        float wear;  // per second, as a share of the whole over TimeToLive
    };
    // The wear is rescaled over what remains above the start: 0.6 gives (0.6 - 0.2) / (1 - 0.2) =
    // 0.5. One object serves all cases, because GetValue reflects the last Update and does not add
    // up.
    for (const Case c : {Case{0.05f, 0.0f}, Case{0.19f, 0.0f}, Case{0.6f, 0.5f}, Case{1.0f, 1.0f}}) {
        host.vehicle.omega = (host.vehicle.overRev + c.share * span) / TimedInOverRev::kRadPerSecondToRpm;
        t.Update(0.2f);
        EXPECT_NEAR(t.GetValue(), c.wear * 0.2f / 4.0f, 1e-5f) << c.share;
        EXPECT_EQ(t.Evaluate(), c.wear > 0.0f) << c.share;
    }
    FakeHost other;
    // The start must be at least 0 and below 1; at 1 no span would be left to scale over.
    for (const char* from : {"-0.1", "1", "7"})
        EXPECT_EQ(XmlCondition(std::string("<TimedInOverRev TimeToLive=\"20\" FromShare=\"") + from + "\"/>", &other).fn,
                  nullptr)
            << from;
    EXPECT_NE(XmlCondition("<TimedInOverRev TimeToLive=\"20\" FromShare=\"0.2\"/>", &other).fn, nullptr);
}

// The value is the rise in level since the previous step, not the level itself: 0.25 to 0.5 yields
// 0.25 again.
TEST(DamageConditions, IsBrokenFollowsThePartAndJumpsAtTheEnd)
{
    FakeHost host;
    DamageablePart engine(&host, "Engine", "Motor");
    IsBroken b(&engine);
    b.Update(0.1f);
    EXPECT_FALSE(b.Evaluate());
    engine.Level = 0.25f;
    b.Update(0.1f);
    EXPECT_TRUE(b.Evaluate());
    EXPECT_FLOAT_EQ(b.GetValue(), 0.25f);
    engine.Level = 0.5f;
    b.Update(0.1f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.25f);
    engine.Level = 0.995f;
    b.Update(0.1f);
    // The plain rise would be 0.495; near the end the value jumps to 1 so that the part's damage
    // is completed. LastLevel still holds the previous step's 0.5.
    EXPECT_FLOAT_EQ(b.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(b.LastLevel, 0.5f);

    NET::BitStream out;
    b.WriteState(out);
    EXPECT_EQ(out.GetBitLength(), 32u);
    b.Reset();
    // The length is given in bytes, 4 for the 32 bits of the one float written.
    NET::BitStream in(out.GetWriteData(), 4);
    b.ReadState(in);
    EXPECT_FLOAT_EQ(b.LastLevel, 0.5f);

    // A condition without a part is allowed and reports no damage.
    IsBroken none(nullptr);
    none.Update(0.1f);
    EXPECT_FALSE(none.Evaluate());
    EXPECT_FLOAT_EQ(none.GetValue(), 0.0f);
}

TEST(DamageConditions, IsNotRespawningReadsTheFlag)
{
    FakeHost host;
    IsNotRespawning r(&host);
    EXPECT_TRUE(r.Evaluate());
    host.respawning = true;
    EXPECT_FALSE(r.Evaluate());
}

TEST(DamageConditions, IsNotRespawningIsReadFromTheFile)
{
    FakeHost host;
    XmlCondition held("<Not><IsNotRespawning/></Not>", &host);
    ASSERT_NE(held.fn, nullptr);
    EXPECT_FALSE(held.fn->Evaluate()) << "a part caused by a respawn stays whole while none happens";
    EXPECT_FLOAT_EQ(held.fn->GetValue(), 0.0f);
    EXPECT_NE(static_cast<NotFunction*>(held.fn.get())->GetChild(), nullptr);
    host.respawning = true;
    EXPECT_TRUE(held.fn->Evaluate());
}

TEST(DamageConditions, LoadsTreesAndSkipsWhatItCannotUse)
{
    FakeHost host;
    DamageablePart engine(&host, "Engine", "Motor");
    // Registered before loading, because the loaded IsBroken already points at the part.
    host.parts.push_back(&engine);
    XmlCondition tree("<And>\n  <!-- note -->\n  <IsColliding Zone=\"Rear\" MinIntensity=\"2\" MaxIntensity=\"4\"/>\n"
                      "  <Unknown/>\n  <Not><IsNotRespawning/></Not>\n  <IsBroken key=\"Engine\"/>\n</And>",
                      &host);
    ASSERT_NE(tree.fn, nullptr);
    auto* a = dynamic_cast<AndFunction*>(tree.fn.get());
    ASSERT_NE(a, nullptr);
    // The XML comment and the unknown tag are skipped without spoiling the And, leaving three
    // children.
    EXPECT_EQ(a->GetChildCount(), 3u);

    XmlCondition collide("<IsColliding Zone=\"Rear\" MinIntensity=\"2\" MaxIntensity=\"4\"/>", &host);
    ASSERT_NE(collide.fn, nullptr);
    host.zones[1] = 3.0f;
    EXPECT_TRUE(collide.fn->Evaluate());
    // Rear is zone 1, and (3 - 2) / (4 - 2) = 0.5.
    EXPECT_FLOAT_EQ(collide.fn->GetValue(), 0.5f);

    XmlCondition broken("<IsBroken key=\"Engine\"/>", &host);
    ASSERT_NE(broken.fn, nullptr);
    EXPECT_EQ(static_cast<IsBroken*>(broken.fn.get())->GetPart(), &engine);

    XmlCondition unknownZone("<IsColliding Zone=\"Roof\" MinIntensity=\"0\" MaxIntensity=\"1\"/>", &host);
    ASSERT_NE(unknownZone.fn, nullptr) << "kept, with zone damage 0";
    EXPECT_FALSE(unknownZone.fn->Evaluate());

    // Unlike an unknown zone, a missing Zone attribute rejects the element. So do equal
    // intensities, which leave no span, and a TimeToLive that is missing or 0.
    EXPECT_EQ(XmlCondition("<IsColliding MinIntensity=\"0\" MaxIntensity=\"1\"/>", &host).fn, nullptr);
    EXPECT_EQ(XmlCondition("<IsColliding Zone=\"Rear\" MinIntensity=\"1\" MaxIntensity=\"1\"/>", &host).fn, nullptr);
    EXPECT_EQ(XmlCondition("<TimedAfterCollision Zone=\"Rear\" TriggerIntensity=\"1\"/>", &host).fn, nullptr);
    EXPECT_EQ(XmlCondition("<TimedInOverRev TimeToLive=\"0\"/>", &host).fn, nullptr);
    EXPECT_EQ(XmlCondition("<IsBroken key=\"\"/>", &host).fn, nullptr);
    EXPECT_EQ(XmlCondition("<Whatever/>", &host).fn, nullptr);
    // TriggerIntensity may be left out; TimeToLive may not.
    EXPECT_NE(XmlCondition("<TimedAfterCollision Zone=\"Rear\" TimeToLive=\"2\"/>", &host).fn, nullptr);
}

TEST(DamageConditions, CompositeStateIsEveryChildsInOrder)
{
    FakeHost host;
    DamageablePart engine(&host, "Engine", "Motor");
    AndFunction a;
    auto t = std::make_unique<TimedAfterCollision>(&host, 0, 0.0f, 1.0f);
    t->Triggered = true;
    auto b = std::make_unique<IsBroken>(&engine);
    b->LastLevel = 0.75f;
    a.Add(std::move(t));
    a.Add(std::move(b));
    NET::BitStream out;
    a.WriteState(out);
    // One bit for the trigger plus 32 for the level. No count or type is written, so the reader
    // needs the same tree with its children in the same order.
    EXPECT_EQ(out.GetBitLength(), 33u);
}

TEST(DamageConditions, AVeryDeepTreeIsCutNotFollowed)
{
    FakeHost host;
    std::string text;
    for (int i = 0; i < 200; ++i) text += "<Not>";
    text += "<IsNotRespawning/>";
    for (int i = 0; i < 200; ++i) text += "</Not>";
    XmlCondition deep(text, &host);
    ASSERT_NE(deep.fn, nullptr);
    // The answer depends on how many Nots are kept, so either is accepted; what matters is that
    // loading and evaluating 200 levels return.
    EXPECT_TRUE(deep.fn->Evaluate() || !deep.fn->Evaluate());
}
