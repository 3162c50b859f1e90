/*
 * Drives a DamageComponent with hand-built collisions, timed updates, saved records and settings
 * files, and checks the levels that come out. OnCollision puts damage on the zones that hold the
 * contact point, and the following Update turns it into part levels and empties the zones, unless
 * that update is skipped. Settings are first written as a binary image and handed to Init by their
 * .xml name, with the vehicle values set before that call. WriteState and ReadState carry levels
 * and health between components initialised from the same settings, and a record that fails its
 * checks must change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/components/ControlZonesSettings.h"
#include "game/components/DamageComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Object3d.h"
#include "cmake/TestTempFolder.h"

namespace {

// The loader reads binary images only: the source file is turned into one first.
std::string BuildImage(const std::string& sourcePath, const std::string& name)
{
    const std::string image = QelTest::TempFolder() + "damagecomponent_" + name;
    std::string error;
    // A failed write is recorded with its reason and the path is returned all the same; Init then
    // finds no settings and later checks fail too.
    EXPECT_TRUE(GetXmlManager()->WriteImage(sourcePath.c_str(), (image + ".bml").c_str(), false, &error)) << error;
    return image + ".xml";
}

std::string BuildSettingsImage() { return BuildImage(std::string(QEL_TEST_DATA) + "/DamageSettingsTest.xml", "Settings"); }

// The sample installation's own settings, as the game reads them.
std::string BuildSampleImage(const char* file = QEL_SAMPLE_FILES "/Data/DamageComponentSettings.xml",
                             const char* name = "Sample")
{
    const std::string image = QelTest::TempFolder() + "damagecomponent_" + name;
    CXR_XmlDoc* source = GetXmlManager()->Open(file, true);
    EXPECT_NE(source, nullptr);
    // Without a source there is nothing to parse or close, so the path is returned with no new
    // image behind it. Callers assert on what they load from it.
    if (!source) return image + ".xml";
    EXPECT_TRUE(GetXmlManager()->Reparse(source, false));
    EXPECT_TRUE(source->PrecomputeBinaryData());
    EXPECT_TRUE(source->WriteBinaryData((image + ".bml").c_str()));
    GetXmlManager()->Close(source);
    return image + ".xml";
}

// A vehicle of 1000 mass whose box runs from 0 to 1 on each axis, so a contact point reads
// directly as a share of the box. Tests change two things on it: the damage switch and the contact
// margin. Without such a vehicle a hit has no mass.
class Heavy : public DamageVehicleValues {
public:
    float GetSteeringAngle() const override { return 0.0f; }
    float GetMaxSteeringAngle() const override { return 0.5f; }
    float GetEngineAngularSpeed() const override { return 0.0f; }
    float GetOverRevSpeed() const override { return 7000.0f; }
    float GetRevLimit() const override { return 8000.0f; }
    bool HasTurbo() const override { return false; }
    bool IsDamageEnabled() const override { return enabled; }
    float GetMass() const override { return 1000.0f; }
    bool GetBoundingBox(float min[3], float max[3]) const override
    {
        for (int a = 0; a < 3; ++a) {
            min[a] = 0.0f;
            max[a] = 1.0f;
        }
        return true;
    }
    float GetContactMargin() const override { return margin; }
    bool enabled = true;
    float margin = 0.0f;
};

// Counts four kinds of notice; glass and light changes are ignored.
class Counter : public DamageObserver {
public:
    void OnGlassChanged(const int&) override {}
    void OnLightChanged(const int&) override {}
    void OnCollisionDamage() override { ++collisions; }
    void OnScratch() override { ++scratches; }
    void OnDamagesReset() override { ++resets; }
    void OnWrecked() override { ++wrecks; }
    int collisions = 0, scratches = 0, resets = 0, wrecks = 0;
};

// A head-on hit into the front zone: kv = (0, -5, 0) with the sample's multiplier 0.5.
DamageComponent::Collision FrontHit(float impulse)
{
    // The velocity runs straight against the normal, so the whole of it counts as closing speed.
    // Tests vary the impulse alone, and zone damage grows in step with it: 400 gives 10 and 800
    // gives 20.
    DamageComponent::Collision c;
    c.Point[0] = 0.5f;
    c.Point[1] = 0.9f;
    c.Point[2] = 0.5f;
    c.RelativeVelocity[1] = -10.0f;
    c.Normal[1] = 1.0f;
    c.Impulse = impulse;
    return c;
}

} // namespace

TEST(DamageComponent, WithoutSettingsNothingHappensAndNothingBreaks)
{
    DamageComponent d;
    // The file does not exist. Init still marks the component as initialised, so later calls must
    // cope without settings.
    d.Init((QelTest::TempFolder() + "NoDamageSettings.xml").c_str());
    EXPECT_TRUE(d.Initialised);
    d.OnCollision(FrontHit(5000.0f));
    d.Update(0.04f);
    NET::BitStream s;
    d.WriteState(s);
    // With no parts and no scratch effects, what is left of a record is one 32-bit value, the
    // health.
    EXPECT_EQ(s.GetBitLength(), 32u);
    EXPECT_FALSE(d.HasDamage());
    // An unknown id gives the number of known entries, which is 0 here. It is not an error value,
    // so callers must compare it with the count.
    EXPECT_EQ(d.GetIndexOfId(ZUN::Hash64("x")), 0u);
}

TEST(DamageComponent, ACollisionDamagesTheZoneForOneUpdate)
{
    Heavy car;
    DamageComponent d;
    d.SetVehicleValues(&car);
    Counter counter;
    SubscriberHelper<DamageObserver> link(&counter);
    // The observer is linked before Init so that it also hears the resets Init sends, two of them.
    link.SetPublisher(&d.GetObservers());
    d.Init(BuildSettingsImage().c_str());
    ASSERT_NE(d.GetSettings(), nullptr);
    EXPECT_EQ(counter.resets, 2);
    ASSERT_EQ(d.GetParts().OnCollision.Count(), 1u);

    d.OnCollision(FrontHit(400.0f)); // zone damage 0.05 × 0.5 × 400 = 10: at the minimum
    EXPECT_FLOAT_EQ(d.GetZoneDamage(0), 10.0f);
    // The zone's damage lives for one step: this update reads it and sets it back to 0. At 10 the
    // engine is just at its minimum, so its level is (10 - 10) / (30 - 10) = 0, yet the collision
    // is still announced once.
    d.Update(0.04f);
    EXPECT_FLOAT_EQ(d.GetZoneDamage(0), 0.0f);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Engine")), 0.0f);
    EXPECT_EQ(counter.collisions, 1);
    EXPECT_EQ(counter.scratches, 1);

    // The skipped update must leave the zone's 20 in place, so that the next real update can still
    // use it. If it were cleared, a hit taken while the vehicle is held would be lost.
    d.SkipNextUpdate();
    d.OnCollision(FrontHit(800.0f)); // 20
    d.Update(0.04f);
    EXPECT_FLOAT_EQ(d.GetZoneDamage(0), 20.0f) << "kept while the vehicle is held";
    d.Update(0.04f);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Engine")), 0.5f) << "(20 − 10) / (30 − 10)";
    EXPECT_TRUE(d.HasDamage());
    EXPECT_GT(d.GetScratchLevel(ZUN::Hash64("ScratchFront")), 0.0f);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Radiator")), 0.5f) << "it follows the engine in the same step";
    EXPECT_FLOAT_EQ(d.GetAreaDamageLevel(ZUN::Hash64("Engine")), 0.5f);
    EXPECT_FLOAT_EQ(d.GetAreaDamageLevel(ZUN::Hash64("Cooling")), 0.0f);
    // The same hit would add 0.5 again; halved it adds 0.25, which takes the engine from 0.5 to
    // 0.75. Damage already taken is not rescaled.
    d.SetImpulseMultiplier(0.5f);
    d.OnCollision(FrontHit(800.0f));
    d.Update(0.04f);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Engine")), 0.75f) << "the impulse multiplier scales the increment";
    // The switch is read when the hit comes in, so turning it off needs no new Init.
    car.enabled = false;
    d.OnCollision(FrontHit(800.0f));
    EXPECT_FLOAT_EQ(d.GetZoneDamage(0), 0.0f) << "the damage switch is off";
}

TEST(DamageComponent, AHitOnTheShapesMarginJustOutsideTheBoxDamagesTheZoneOnThatFace)
{
    // The front zone is the top three tenths of the box (y 0.7 to 1); contacts come on the
    // collision shape's margin, past the box's face (a corner's past two faces), never
    // further than the margin. The zone's inner face stays where it is; a margin that is
    // no length (none, negative, not a number) widens nothing.
    const struct {
        // The third row is 0.05 past the face and beyond the margin. The fourth, at y = 0.68,
        // would count if the zone's inner face also moved by 0.04, from 0.7 to 0.66. The rows with
        // a negative margin at 1.0 and 0.99 would miss if the box shrank to 0.96. An infinite
        // margin is treated as none, or any point would count.
        float margin, x, y, z, zone;
    } cases[] = {{0.04f, 0.5f, 1.04f, 0.5f, 10.0f},  {0.04f, 1.03f, 1.04f, -0.02f, 10.0f},
                 {0.04f, 0.5f, 1.05f, 0.5f, 0.0f},   {0.04f, 0.5f, 0.68f, 0.5f, 0.0f},
                 {0.04f, 0.5f, 0.5f, 0.5f, 0.0f},    {0.0f, 0.5f, 1.04f, 0.5f, 0.0f},
                 {-0.04f, 0.5f, 1.0f, 0.5f, 10.0f},  {-0.04f, 0.5f, 0.99f, 0.5f, 10.0f},
                 {-0.04f, 0.5f, 1.01f, 0.5f, 0.0f},  {NAN, 0.5f, 1.01f, 0.5f, 0.0f},
                 {INFINITY, 0.5f, 1.5f, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        // Vehicle and component are new for each row, so no zone damage is carried from one to the
        // next. The margin is set before Init.
        Heavy car;
        car.margin = c.margin;
        DamageComponent d;
        d.SetVehicleValues(&car);
        d.Init(BuildSettingsImage().c_str());
        DamageComponent::Collision hit = FrontHit(400.0f);
        hit.Point[0] = c.x;
        hit.Point[1] = c.y;
        hit.Point[2] = c.z;
        // The zone is read right after the hit, as an Update would set it back to 0.
        d.OnCollision(hit);
        EXPECT_FLOAT_EQ(d.GetZoneDamage(0), c.zone) << c.margin << ": " << c.x << " " << c.y << " " << c.z;
    }
}

TEST(DamageComponent, StateRoundTripsAndABadRecordChangesNothing)
{
    Heavy car;
    DamageComponent d;
    d.SetVehicleValues(&car);
    d.Init(BuildSettingsImage().c_str());
    d.OnCollision(FrontHit(800.0f));
    d.Update(0.04f);
    NET::BitStream out;
    d.WriteState(out);
    EXPECT_EQ(out.GetBitLength(), 2u * 64u + 32u + 32u + 32u + 32u)
        << "two parts, the radiator's condition, the engine power applied, one scratch effect, the health";

    DamageComponent e;
    e.SetVehicleValues(&car);
    e.Init(BuildSettingsImage().c_str());
    // The reader is built on the bytes the writer produced, and the receiving component has been
    // through Init with the same settings. The record has to fit the parts and effects those
    // settings define.
    NET::BitStream in(out.GetWriteData(), out.GetByteLength());
    EXPECT_TRUE(e.ReadState(in));
    // A part level must come back exactly, while a scratch level is compared within a small
    // tolerance.
    EXPECT_EQ(e.GetDamageLevel(ZUN::Hash64("Engine")), d.GetDamageLevel(ZUN::Hash64("Engine")));
    EXPECT_NEAR(e.GetScratchLevel(ZUN::Hash64("ScratchFront")), d.GetScratchLevel(ZUN::Hash64("ScratchFront")), 1e-5f);
    EXPECT_EQ(e.Wreck.Health, d.Wreck.Health);

    DamageComponent f;
    f.SetVehicleValues(&car);
    f.Init(BuildSettingsImage().c_str());
    // The record is 256 bits, or 32 bytes. With 30 of them the first seven values are whole and
    // just the last is cut, so a reader that applied values as it went would already have changed
    // the engine.
    NET::BitStream shortIn(out.GetWriteData(), out.GetByteLength() - 2);
    EXPECT_FALSE(f.ReadState(shortIn));
    EXPECT_FALSE(f.HasDamage()) << "a short record is refused whole";
    EXPECT_FLOAT_EQ(f.Wreck.Health, 1.0f);

    // The first part's level as NaN: nothing of the record is taken.
    NET::BitStream nan;
    nan.WriteFloat(std::nanf(""));
    NET::BitStream rest(out.GetWriteData(), out.GetByteLength());
    rest.ReadFloat();
    // One NaN and seven copied values make the eight floats of the full record. The first value of
    // the source was read and dropped above to keep both streams in step.
    for (int i = 0; i < 7; ++i) nan.WriteFloat(rest.ReadFloat());
    ASSERT_EQ(nan.GetBitLength(), out.GetBitLength());
    NET::BitStream nanIn(nan.GetWriteData(), nan.GetByteLength());
    EXPECT_FALSE(f.ReadState(nanIn));
    EXPECT_FALSE(f.HasDamage());
    EXPECT_FLOAT_EQ(f.Wreck.Health, 1.0f);
}

TEST(DamageComponent, SetDamagesAndLookups)
{
    DamageComponent d;
    d.Init(BuildSettingsImage().c_str());
    // Parts and scratch effects go in one list and are told apart by id. An id that belongs to
    // neither is passed over without stopping the others.
    d.SetDamages({{ZUN::Hash64("Engine"), 0.5f}, {ZUN::Hash64("ScratchFront"), 0.25f}, {ZUN::Hash64("Nope"), 1.0f}});
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Engine")), 0.5f);
    EXPECT_FLOAT_EQ(d.GetScratchLevel(ZUN::Hash64("ScratchFront")), 0.25f);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(ZUN::Hash64("Nope")), 0.0f);
    // One index runs over everything: parts stepped every update first, then the collision parts,
    // then the scratch effects. Here that gives Radiator 0, Engine 1, ScratchFront 2, and 3 for an
    // id that is not found.
    const size_t radiator = d.GetIndexOfId(ZUN::Hash64("Radiator"));
    EXPECT_EQ(radiator, 0u) << "every-step parts come first";
    EXPECT_EQ(d.GetIndexOfId(ZUN::Hash64("Engine")), 1u);
    EXPECT_EQ(d.GetIndexOfId(ZUN::Hash64("ScratchFront")), 2u);
    EXPECT_EQ(d.GetIndexOfId(ZUN::Hash64("Nope")), 3u);
    // The graphics' effect look-up: the same index, and -1 (not one past the end) for none.
    EXPECT_EQ(d.FindEffectIndex(ZUN::Hash64("Radiator")), 0);
    EXPECT_EQ(d.FindEffectIndex(ZUN::Hash64("ScratchFront")), 2);
    EXPECT_EQ(d.FindEffectIndex(ZUN::Hash64("Nope")), -1);
    EXPECT_EQ(DamageComponent().FindEffectIndex(ZUN::Hash64("Radiator")), -1) << "no settings read, no effects";
    EXPECT_FLOAT_EQ(d.GetLevelByIndex(1), 0.5f);
    EXPECT_FLOAT_EQ(d.GetLevelByIndex(2), 0.25f);
    // An index past the end reads as 0 damage.
    EXPECT_FLOAT_EQ(d.GetLevelByIndex(9), 0.0f);
    d.ResetDamages();
    EXPECT_FALSE(d.HasDamage());
    EXPECT_FLOAT_EQ(d.GetScratchLevel(ZUN::Hash64("ScratchFront")), 0.0f);
}

TEST(DamageComponent, EffectsFromTheFileActOnTheVehicleAndTheComponent)
{
    // Stands in for the vehicle that effects act on. It stores the engine power factor alone;
    // other factors read as 1 and writes to them are dropped, so the engine's figure cannot be
    // disturbed by another effect.
    class Target : public DamageEffectTarget {
    public:
        float GetFactor(Factor f, int) const override { return f == kEnginePower ? engine : 1.0f; }
        void SetFactor(Factor f, int, float v) override
        {
            if (f == kEnginePower) engine = v;
        }
        bool HasTurbo() const override { return false; }
        float GetGearEngage() const override { return 0; }
        void SetGearEngage(float) override {}
        float GetSteeringOffset() const override { return 0; }
        void SetSteeringOffset(float) override {}
        float GetMaxSteeringOffset() const override { return 0; }
        float GetSteeringInput() const override { return 0; }
        float RandomUnitFloat() override { return 0; }
        int GetGearCount() const override { return 6; }
        int GetTransmissionGearCount() const override { return 6; }
        void SetTopGearLimit(int) override {}
        float engine = 1.0f;
    } target;
    DamageComponent d;
    d.SetEffectTarget(&target);
    d.Init(BuildSettingsImage().c_str());
    const DamageablePart* engine = d.GetParts().Find("Engine");
    ASSERT_NE(engine, nullptr);
    // Three effects survive the load; an entry of the file that cannot be understood costs neither
    // the part nor its other effects.
    EXPECT_EQ(engine->GetEffectCount(), 3u) << "unknown kinds and names are dropped alone";
    EXPECT_TRUE(engine->GetEffect(2)->IsTunable());
    EXPECT_FALSE(engine->GetEffect(1)->IsTunable());
    d.SetDamages({{ZUN::Hash64("Engine"), 1.0f}});
    // At full damage the engine effect takes 0.3 off the power, leaving 0.7.
    EXPECT_NEAR(target.engine, 0.7f, 1e-6f);
    EXPECT_TRUE(d.LightsBroken[1]);
    EXPECT_FALSE(d.LightChanged[1]) << "restored from saved data, not a change in play";
    EXPECT_FLOAT_EQ(d.GlassesBroken[5], 1.0f);
    d.SetPerformanceDamagesMultiplier(0.5f);
    // The multiplier shows once the damages are set again: 1 - 0.3 × 0.5 = 0.85. The loss is
    // counted from full power and not from the 0.7 before it, or the result would be lower still.
    d.SetDamages({{ZUN::Hash64("Engine"), 1.0f}});
    EXPECT_NEAR(target.engine, 0.85f, 1e-6f);
    EXPECT_FLOAT_EQ(d.GlassesBroken[5], 0.5f);
    d.ResetDamages();
    EXPECT_FALSE(d.LightsBroken[1]);
}

TEST(DamageComponent, TheSampleSettingsLoadWholeAndTheirStateRoundTrips)
{
    const std::string image = BuildSampleImage();

    Heavy car;
    DamageComponent d;
    d.SetVehicleValues(&car);
    d.Init(image.c_str());
    ASSERT_NE(d.GetSettings(), nullptr);
    EXPECT_EQ(d.GetSettings()->GetZoneCount(), 9u) << "front, rear, side and the paint's six sectors";
    EXPECT_EQ(d.GetSettings()->ScratchEffect.Count(), 8u);
    EXPECT_EQ(d.GetParts().EveryStep.Count(), 3u) << "the radiator, the overheat and the gearbox";
    EXPECT_EQ(d.GetParts().OnCollision.Count(), 7u);
    EXPECT_TRUE(d.GetMissingSettings().empty());
    // A part that the vehicle cannot have is listed as skipped and not created. Heavy reports no
    // turbo, which is why one entry is expected.
    ASSERT_EQ(d.GetParts().Skipped.size(), 1u) << "the damaged turbo of a car without one";

    d.SetDamages({{ZUN::Hash64("Engine"), 0.3f},
                  {ZUN::Hash64("Gearbox"), 1.0f},
                  {ZUN::Hash64("ScratchRear"), 0.6f},
                  {ZUN::Hash64("SCR_REAR_LEFT"), 0.4f}});
    d.Wreck.Health = 0.25f;
    NET::BitStream out;
    d.WriteState(out);
    // Eight scratch levels and the health take 9 × 32 = 288 bits, which leaves 929 for the parts.
    // That is no multiple of 32, so this record is not made of floats alone, and its last byte is
    // partly filled.
    EXPECT_EQ(out.GetBitLength(), 1217u) << "the parts, eight scratch levels of 32 bits, the health";

    DamageComponent e;
    e.SetVehicleValues(&car);
    e.Init(image.c_str());
    NET::BitStream in(out.GetWriteData(), out.GetByteLength());
    e.ReadState(in);
    EXPECT_EQ(e.GetDamageLevel(ZUN::Hash64("Engine")), 0.3f);
    EXPECT_EQ(e.GetDamageLevel(ZUN::Hash64("Gearbox")), 1.0f);
    EXPECT_NEAR(e.GetScratchLevel(ZUN::Hash64("ScratchRear")), 0.6f, 1e-6f);
    EXPECT_NEAR(e.GetScratchLevel(ZUN::Hash64("SCR_REAR_LEFT")), 0.4f, 1e-6f) << "the paint's scratches go with the state";
    // Nothing was set for this sector, so it must come back as 0. A shift in the order of the
    // scratch levels would show here.
    EXPECT_EQ(e.GetScratchLevel(ZUN::Hash64("SCR_REAR_RIGHT")), 0.0f);
    EXPECT_EQ(e.Wreck.Health, 0.25f);
}

namespace {

// The sample car's chassis: 1.8 m across, 1.2 m high, 4.2 m long, centred across and along
// in its own frame (the frame of the contact points).
class SampleCar : public Heavy {
public:
    bool GetBoundingBox(float min[3], float max[3]) const override
    {
        for (int a = 0; a < 3; ++a) {
            min[a] = kMin[a];
            max[a] = kMax[a];
        }
        return true;
    }
    // This box does not start at 0, so points are no longer shares of it and have to be scaled
    // into it. The same figures are used for the control zones' body, which lets both sides split
    // one and the same box.
    static constexpr float kMin[3] = {-0.9f, 0.0f, -2.1f};
    static constexpr float kMax[3] = {0.9f, 1.2f, 2.1f};
};

// The body paint's sectors in their order, and the name of the scratch zone and scratch
// effect of each.
const char* const kPaintSectors[6] = {"SCR_FRONT_LEFT", "SCR_FRONT_RIGHT", "SCR_MIDDLE_LEFT",
                                      "SCR_MIDDLE_RIGHT", "SCR_REAR_LEFT", "SCR_REAR_RIGHT"};

// Speed and normal are the same for each point, so what differs between two such hits is the
// place, and the strength if the caller changes it.
DamageComponent::Collision HitAt(const float point[3], float impulse)
{
    DamageComponent::Collision c;
    for (int a = 0; a < 3; ++a) c.Point[a] = point[a];
    c.RelativeVelocity[2] = 10.0f;
    c.Normal[2] = 1.0f;
    c.Impulse = impulse;
    return c;
}

} // namespace

// The paint splits the body into sectors by the control zones' planes: the front sector on
// the front plane's positive side, else the rear one on the rear plane's negative side, else
// the middle, the left on the median plane's positive side. A hit anywhere on the body
// scratches the sector the paint draws there and no other, and each control point of a
// sector's name lies in that sector's scratch zone.
TEST(DamageComponent, TheSampleScratchZonesAreThePaintsSectorsAsTheControlZonesSplitIt)
{
    std::string reason;
    ControlZonesSettings* zones = ControlZonesSettings::Load(
        BuildSampleImage(QEL_SAMPLE_FILES "/Data/ControlZonesSettings.xml", "ControlZones").c_str(), &reason);
    ASSERT_NE(zones, nullptr) << reason;
    const float* lo = SampleCar::kMin;
    const float* hi = SampleCar::kMax;
    ZUN::CObject3d body;
    body.SetBoundingBox(ZUN::GBox{{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}});
    // The planes are fitted to the box by Update, which needs the owner first. Read before that,
    // they would not describe this body.
    zones->SetOwner(&body);
    zones->Update();
    const ZUN::GPlane front = zones->GetZoneValue(ControlZonesSettings::kFrontPlane);
    const ZUN::GPlane rear = zones->GetZoneValue(ControlZonesSettings::kRearPlane);
    const ZUN::GPlane median = zones->GetZoneValue(ControlZonesSettings::kMedianPlane);
    // Rows count 0 for front, 1 for middle and 2 for rear, and each row has left before right,
    // which matches kPaintSectors. At 0.02 across and 0.9 along, the point is x = -0.864, z =
    // 1.68. It lies on the front plane's positive side, and the median's normal points to -x, so
    // its side is positive too: 2 × 0 + 0 = 0, SCR_FRONT_LEFT.
    auto sectorOf = [&](const float p[3]) {
        auto side = [p](const ZUN::GPlane& q) { return q.a * p[0] + q.b * p[1] + q.c * p[2] + q.d; };
        const size_t row = side(front) > 0.0f ? 0 : side(rear) < 0.0f ? 2 : 1;
        return 2 * row + (side(median) > 0.0f ? 0 : 1);
    };

    SampleCar car;
    DamageComponent d;
    d.SetVehicleValues(&car);
    d.Init(BuildSampleImage().c_str());
    ASSERT_NE(d.GetSettings(), nullptr);
    // Over the whole body, on either side of each plane and near it.
    const float across[] = {0.02f, 0.3f, 0.48f, 0.52f, 0.7f, 0.98f};
    const float along[] = {0.02f, 0.2f, 0.28f, 0.32f, 0.5f, 0.68f, 0.72f, 0.9f, 0.98f};
    for (float x : across)
        for (float z : along) {
            const float p[3] = {lo[0] + x * (hi[0] - lo[0]), 0.6f, lo[2] + z * (hi[2] - lo[2])};
            const size_t sector = sectorOf(p);
            // Scratches add up over hits, so the component is reset before each point. Otherwise
            // sectors hit earlier would still count as scratched.
            d.ResetDamages();
            d.OnCollision(HitAt(p, 3000.0f));
            // The check works both ways: the drawn sector must be scratched and the five others
            // must not. The levels are read without an Update, so OnCollision itself has to raise
            // them.
            for (size_t s = 0; s < 6; ++s)
                EXPECT_EQ(d.GetScratchLevel(ZUN::Hash64(kPaintSectors[s])) > 0.0f, s == sector)
                    << "a hit at " << x << " across, " << z << " along, drawn on " << kPaintSectors[sector] << ": "
                    << kPaintSectors[s];
        }

    // The corner and side points of the control zones (positions 0, 2, 3, 4, 5, 7).
    const size_t points[6] = {0, 2, 3, 4, 5, 7};
    for (size_t s = 0; s < 6; ++s) {
        const ZUN::GPlane v = zones->GetZoneValue(points[s]);
        // For a point zone a, b and c are its place in the body's frame, so they serve directly as
        // a contact point.
        const float p[3] = {v.a, v.b, v.c};
        EXPECT_EQ(sectorOf(p), s) << ControlZonesSettings::kReservedNames[points[s]];
        EXPECT_TRUE(d.GetDamageData().IsInZone(d.FindZone(ZUN::Hash64(kPaintSectors[s])), p))
            << ControlZonesSettings::kReservedNames[points[s]] << " in " << kPaintSectors[s];
    }
    MemDeleteObject(zones);
}

// A collision damages and scratches every zone that holds its point in full, whatever other
// zones hold it: the scratch zones take nothing from the body zones, their scratch effects
// or the parts. The sample's settings with and without them (every line naming one left
// out) take the same hits alike.
TEST(DamageComponent, TheSampleScratchZonesLeaveTheBodyZonesTheirScratchesAndThePartsAsTheyWere)
{
    std::ifstream sample(QEL_SAMPLE_FILES "/Data/DamageComponentSettings.xml");
    std::string line, text;
    // Whole lines are dropped, which leaves well-formed XML as long as each element naming a
    // sector stands on a line of its own. The counts asserted below, 9 zones against 3 and 8
    // scratch effects against 2, confirm that the filter took what it should.
    while (std::getline(sample, line))
        if (line.find("SCR_") == std::string::npos) text += line + "\n";
    const std::string unscratched = QelTest::TempFolder() + "damagecomponent_unscratched_src.xml";
    std::ofstream(unscratched) << text;

    SampleCar car;
    DamageComponent with, without;
    with.SetVehicleValues(&car);
    without.SetVehicleValues(&car);
    with.Init(BuildSampleImage().c_str());
    // The filtered text gets an image name of its own, so it does not overwrite the image of the
    // full settings.
    without.Init(BuildSampleImage(unscratched.c_str(), "Unscratched").c_str());
    ASSERT_NE(with.GetSettings(), nullptr);
    ASSERT_NE(without.GetSettings(), nullptr);
    ASSERT_EQ(with.GetSettings()->GetZoneCount(), 9u);
    ASSERT_EQ(without.GetSettings()->GetZoneCount(), 3u);
    ASSERT_EQ(with.GetSettings()->ScratchEffect.Count(), 8u);
    ASSERT_EQ(without.GetSettings()->ScratchEffect.Count(), 2u);

    const struct {
        const char* what;
        float point[3], velocity[3], normal[3], impulse;
    } hits[] = {
        {"head-on into the front left corner", {-0.85f, 0.5f, 2.1f}, {0, 0, 8}, {0, 0, 1}, 1500.0f},
        {"a scrape along the right door", {0.9f, 0.6f, 0.2f}, {3, 0, 0.5f}, {1, 0, 0}, 600.0f},
        {"backed into the rear right", {0.6f, 0.4f, -2.1f}, {0, 0, -4}, {0, 0, -1}, 900.0f},
        {"a glance off the left of the bonnet", {-0.4f, 1.0f, 1.6f}, {-2, 0, 6}, {-1, 0, 0}, 700.0f},
        {"the front again, straight", {0.0f, 0.5f, 2.1f}, {0, 0, 6}, {0, 0, 1}, 1200.0f},
    };
    const char* const bodyZones[] = {"Front", "Rear", "Side"};
    const char* const bodyScratches[] = {"ScratchFront", "ScratchRear"};
    // The hits follow one another on the same two components without a reset, so a difference
    // caused by an early hit would carry on into the later comparisons.
    for (const auto& h : hits) {
        SCOPED_TRACE(h.what);
        DamageComponent::Collision c;
        for (int a = 0; a < 3; ++a) {
            c.Point[a] = h.point[a];
            c.RelativeVelocity[a] = h.velocity[a];
            c.Normal[a] = h.normal[a];
        }
        c.Impulse = h.impulse;
        with.OnCollision(c);
        without.OnCollision(c);
        // Zones are looked up by name in each component, because leaving some out can change the
        // numbering. The comparison comes before Update, which empties the zones.
        for (const char* zone : bodyZones)
            EXPECT_EQ(with.GetZoneDamage(with.FindZone(ZUN::Hash64(zone))),
                      without.GetZoneDamage(without.FindZone(ZUN::Hash64(zone))))
                << zone;
        with.Update(0.04f);
        without.Update(0.04f);
        // Exact equality is meant: both sides do the same arithmetic on the same hits, so even a
        // rounding difference would show that the extra zones had taken part.
        for (const char* scratch : bodyScratches)
            EXPECT_EQ(with.GetScratchLevel(ZUN::Hash64(scratch)), without.GetScratchLevel(ZUN::Hash64(scratch))) << scratch;
        // Goes through both part lists by pointer to member. The counts are asserted first so that
        // one index is valid in both.
        for (auto lists : {&DamagePartLists::EveryStep, &DamagePartLists::OnCollision}) {
            const auto& mine = with.GetParts().*lists;
            const auto& theirs = without.GetParts().*lists;
            ASSERT_EQ(mine.Count(), theirs.Count());
            for (size_t i = 0; i < mine.Count(); ++i) {
                EXPECT_EQ(mine[i]->GetID(), theirs[i]->GetID());
                EXPECT_EQ(mine[i]->GetLevel(), theirs[i]->GetLevel()) << i;
            }
        }
        EXPECT_EQ(with.Wreck.Health, without.Wreck.Health);
    }
    // The hits did damage, short of the tops, so alike means something.
    EXPECT_GT(without.GetDamageLevel(ZUN::Hash64("Engine")), 0.0f);
    // Two levels stopped at the top of 1 would agree however different the damage behind them was.
    // Staying below 1 keeps the comparison meaningful.
    EXPECT_LT(without.GetDamageLevel(ZUN::Hash64("Engine")), 1.0f);
    EXPECT_GT(without.GetScratchLevel(ZUN::Hash64("ScratchRear")), 0.0f);
    EXPECT_LT(without.GetScratchLevel(ZUN::Hash64("ScratchRear")), 1.0f);
    EXPECT_GT(with.GetScratchLevel(ZUN::Hash64("SCR_FRONT_LEFT")), 0.0f);
}

// The sample's gearbox wears while the engine turns past its limiter, the more the nearer it
// is to its highest speed, and from nothing else: not from hits, not from a respawn.
TEST(DamageComponent, TheSampleGearboxWearsFromOverRevvingAndNothingElse)
{
    // The sample car's engine: its limiter at 7500 rpm, its highest speed 1.3 times that.
    class Engine : public Heavy {
    public:
        // Speed is asked for in radians per second: 9.549296 is 60 / 2π, so 7500 rpm gives about
        // 785.4. The two limits below stay in rpm, so a mix-up of units would show in the levels.
        float GetEngineAngularSpeed() const override { return rpm / 9.549296f; }
        float GetOverRevSpeed() const override { return 7500.0f; }
        float GetRevLimit() const override { return 9750.0f; }
        float rpm = 0.0f;
    };
    const std::string image = BuildSampleImage();
    const uint64_t gearbox = ZUN::Hash64("Gearbox");
    const float dt = 1.0f / 60.0f;
    // From 7500 to 9750 is 2250 rpm. At 7700 the engine is 200 / 2250 = 0.09 of the way, under the
    // free fifth. At 8850 it is 0.6 of the way, and (0.6 - 0.2) / 0.8 = 0.5 of the full wear. The
    // full rate is half a life in 10 s, or 0.05 a second, so 4 s at half rate make 0.1. The 21 s
    // row would reach 1.05 and is held at 1.
    const struct Case {
        const char* what;
        float rpm;
        bool respawning;
        float hit;
        float seconds;
        float level;
    } cases[] = {
        {"just below the limiter", 7400.0f, false, 0.0f, 10.0f, 0.0f},
        {"200 rpm past the limiter, as a launch bounces it, for 10 s: nothing", 7700.0f, false, 0.0f, 10.0f, 0.0f},
        // The first fifth of the way to the highest speed wears nothing; from there the wear
        // runs to the whole: three fifths of the way is half of it.
        {"three fifths of the way to the highest speed for 4 s: a tenth of its life", 8850.0f, false, 0.0f, 4.0f, 0.1f},
        {"at the highest speed for 10 s: half of it", 9750.0f, false, 0.0f, 10.0f, 0.5f},
        {"held there for 20 s: wrecked", 9750.0f, false, 0.0f, 21.0f, 1.0f},
        {"respawned every step below the limiter", 6000.0f, true, 0.0f, 10.0f, 0.0f},
        {"hit head-on every step below the limiter", 6000.0f, false, 5000.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine car;
        car.rpm = c.rpm;
        DamageComponent d;
        d.SetVehicleValues(&car);
        d.Init(image.c_str());
        ASSERT_NE(d.GetParts().Find("Gearbox"), nullptr);
        // Adding 0.5 rounds to the nearest step, so a product just below a whole number does not
        // lose one: 4 s give 240 steps.
        const int steps = int(c.seconds * 60.0f + 0.5f);
        // Into the sample's front zone, which the engine's damage reads.
        DamageComponent::Collision hit = FrontHit(c.hit);
        // FrontHit aims along y, but the sample's cars are long along z. At 0.5 along, the point
        // would not be in the sample's front zone and the case would prove nothing.
        hit.Point[2] = 0.9f;
        for (int i = 0; i < steps; ++i) {
            // Within a step the hit and the respawn flag come before Update, which is what takes
            // them in.
            if (c.hit > 0.0f) d.OnCollision(hit);
            d.SetRespawning(c.respawning);
            d.Update(dt);
        }
        // The level is a sum of up to 1260 small float steps, so it is compared within a
        // tolerance.
        EXPECT_NEAR(d.GetDamageLevel(gearbox), c.level, 2e-3f);
        if (c.hit > 0.0f) EXPECT_GT(d.GetDamageLevel(ZUN::Hash64("Engine")), 0.0f) << "the hits do count";
    }
}

TEST(DamageComponent, ARefusedRecordLeavesEveryValueAsItWas)
{
    Heavy car;
    DamageComponent d;
    d.SetVehicleValues(&car);
    d.Init(BuildSettingsImage().c_str());
    // These values differ from the ones the receiving component holds, so whatever is wrongly
    // taken from the record shows up.
    d.SetDamages({{ZUN::Hash64("Engine"), 0.8f}, {ZUN::Hash64("Radiator"), 0.6f}, {ZUN::Hash64("ScratchFront"), 0.5f}});
    d.Wreck.Health = 0.125f;
    NET::BitStream good;
    d.WriteState(good);
    const uint32_t floats = good.GetBitLength() / 32;
    // The cases address values by float index, which works just while the record has no single
    // bits in it. The health is the last float and the scratch level the one before it.
    ASSERT_EQ(good.GetBitLength(), floats * 32) << "this record holds floats only";

    // Each record is sound up to its last value, so a reader that applied as it read
    // would have taken everything before the fault.
    struct Case {
        const char* what;
        // A row either replaces a float or shortens the record. An index equal to the number of
        // floats matches none of them, so the rows that cut bits leave the values as they are.
        uint32_t badIndex; // the float replaced (past the end: none)
        float badValue;
        uint32_t cutBits; // bits dropped from the end
    };
    const Case cases[] = {
        {"the health not a number", floats - 1, std::nanf(""), 0},
        {"a scratch level infinite", floats - 2, INFINITY, 0},
        // Finite but impossible: outside the bounds the damage model keeps its values in.
        {"the first part's level 1e30", 0, 1e30f, 0},
        {"the first part's level below 0", 0, -0.5f, 0},
        {"the first part's previous level 1e30", 1, 1e30f, 0},
        {"a scratch level 1e30", floats - 2, 1e30f, 0},
        {"a scratch level above the largest", floats - 2, 1.01f, 0},
        {"a scratch level below 0", floats - 2, -0.01f, 0},
        {"the health 1e30", floats - 1, 1e30f, 0},
        {"the last bit missing", floats, 0.0f, 1},
        {"the health missing", floats, 0.0f, 32},
    };
    for (const Case& c : cases) {
        NET::BitStream record;
        NET::BitStream source(good.GetWriteData(), good.GetByteLength());
        for (uint32_t i = 0; i < floats; ++i) {
            // The value is read even when it is about to be replaced, or the ones after it would
            // all move up by one.
            const float v = source.ReadFloat();
            record.WriteFloat(i == c.badIndex ? c.badValue : v);
        }
        DamageComponent e;
        e.SetVehicleValues(&car);
        e.Init(BuildSettingsImage().c_str());
        e.SetDamages({{ZUN::Hash64("Engine"), 0.25f}, {ZUN::Hash64("ScratchFront"), 0.75f}});
        e.Wreck.Health = 0.5f;
        NET::BitStream before;
        e.WriteState(before);
        Counter counter;
        SubscriberHelper<DamageObserver> link(&counter);
        // Linked after Init and SetDamages, so the count begins at 0 and a reset heard later can
        // come from ReadState alone.
        link.SetPublisher(&e.GetObservers());

        const uint32_t bits = record.GetBitLength() - c.cutBits;
        // The length is rounded up to whole bytes. Cutting 32 bits gives exactly 4 bytes less, but
        // cutting 1 bit from 256 still gives 32 bytes, and the cut would be undone. That is why
        // the next branch copies bit by bit.
        NET::BitStream bad(record.GetWriteData(), (bits + 7) / 8);
        if (c.cutBits % 8) {
            // A length that is not whole bytes: the stream's own bit length says where it ends.
            bad = NET::BitStream();
            NET::BitStream again(record.GetWriteData(), record.GetByteLength());
            for (uint32_t i = 0; i < bits; ++i) bad.WriteBool(again.ReadBool());
        }
        EXPECT_FALSE(e.ReadState(bad)) << c.what;
        NET::BitStream after;
        e.WriteState(after);
        ASSERT_EQ(after.GetBitLength(), before.GetBitLength()) << c.what;
        // Comparing the written bytes covers each value in the record at once, among them ones
        // this test does not name. The lengths are checked first.
        EXPECT_EQ(std::vector<uint8_t>(after.GetWriteData(), after.GetWriteData() + after.GetByteLength()),
                  std::vector<uint8_t>(before.GetWriteData(), before.GetWriteData() + before.GetByteLength()))
            << c.what;
        EXPECT_EQ(e.GetDamageLevel(ZUN::Hash64("Engine")), 0.25f) << c.what;
        EXPECT_EQ(e.Wreck.Health, 0.5f) << c.what;
        EXPECT_EQ(counter.resets, 0) << c.what << ": a refused record is no reset";
    }
}

TEST(DamageComponent, SettingsMembersTheFileLeavesOutAreZeroAndReported)
{
    const std::string source = QelTest::TempFolder() + "damagecomponent_Partial_src.xml";
    // The file spells scratchMultiplier with a small s, which does not fill ScratchMultiplier. It
    // also leaves out the speed threshold and one of the two wreck members, so three names are
    // expected.
    std::ofstream(source) << "<DamageComponentSettings VehicleImpulseMultiplier=\"0.5\" scratchMultiplier=\"3\">"
                             "<MinImpulseThreshold>100</MinImpulseThreshold>"
                             "<WreckControllerSettings DamageAmount=\"2\"/>"
                             "</DamageComponentSettings>";
    DamageComponent d;
    d.Init(BuildImage(source, "Partial").c_str());
    ASSERT_NE(d.GetSettings(), nullptr);
    // The vectors are compared as a whole, so order counts as well as content. A member of a
    // nested block is given with the name of its block in front.
    const std::vector<std::string> expected = {"ScratchMultiplier", "MinRelSpeedThreshold",
                                               "WreckControllerSettings.DamageThreshold"};
    EXPECT_EQ(d.GetMissingSettings(), expected) << "a member's name is matched with its letter case";
    const DamageComponentSettings& s = *d.GetSettings();
    EXPECT_EQ(s.ScratchMultiplier, 0.0f);
    EXPECT_EQ(s.MinRelSpeedThreshold, 0.0f);
    EXPECT_EQ(s.Wreck.DamageThreshold, 0.0f);
    EXPECT_EQ(s.VehicleImpulseMultiplier, 0.5f);
    EXPECT_EQ(s.MinImpulseThreshold, 100.0f) << "a child element gives a member as an attribute does";
    EXPECT_EQ(s.Wreck.DamageAmount, 2.0f);
    EXPECT_EQ(s.ScratchMaxValue, 100.0f) << "members with a default are never missing";

    DamageComponent full;
    full.Init(BuildSettingsImage().c_str());
    EXPECT_TRUE(full.GetMissingSettings().empty());
    // The check can be called without a document and then gives an empty list.
    EXPECT_TRUE(DamageComponentSettings::FindMissingMembers(nullptr).empty()) << "no file, nothing to report";
}

TEST(DamageComponent, IsReflectedUnderTheDamageClassIdWithItsMembersInOrder)
{
    using namespace ZUN::Metadata;
    Class* cls = FindClass("DamageComponent");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, DamageComponent::GetMetaClass());
    EXPECT_EQ(cls->GetParent(), GameObjectComponent::GetMetaClass());
    // The class is registered under its C++ name, but a file finds it by the id "Damage", looked
    // up from the base class.
    EXPECT_EQ(GameObjectComponent::GetMetaClass()->FindSubclassByStructId(ZUN::Hash64("Damage")), cls);

    const char* const names[] = {"GlassesBroken", "LightsBroken", "DamageablePart", "DamageDataManagement",
                                 "CollisionDamageablePart", "PerformanceDamagesMultiplier", "ImpulseMultiplier",
                                 "GraphicsMultiplier", "WreckController"};
    // Only the class's own properties are counted, not the inherited ones. Adding, removing or
    // moving a member changes this list, and the names here must follow.
    ASSERT_EQ(cls->GetOwnPropertyCount(), int32_t(std::size(names)));
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_STREQ(cls->GetOwnProperties()[i].szName, names[i]);

    // Made through the metadata system, it is a whole component.
    ASSERT_NE(cls->GetInstancer(), nullptr);
    auto* made = static_cast<DamageComponent*>(cls->GetInstancer()->Create());
    ASSERT_NE(made, nullptr);
    // The members below already hold their starting values, so an object made this way needs no
    // further call to be whole.
    EXPECT_EQ(made->GetClassIdValue(), ZUN::Hash64("Damage"));
    EXPECT_EQ(made->Wreck.Health, 1.0f);
    EXPECT_EQ(made->PerformanceDamagesMultiplier, 1.0f);
    cls->GetInstancer()->Destroy(made);

    DamageComponent d;
    d.Init(BuildSettingsImage().c_str());
    // The members are set directly on the object and read back through the metadata, which shows
    // that the properties point into this object and do not hold copies.
    d.GlassesBroken[5] = 0.5f;
    d.LightsBroken[1] = true;
    d.Wreck.Health = 0.75f;
    EXPECT_EQ(cls->FindProperty("GlassesBroken")->GetElementCount(&d), 6u);
    EXPECT_EQ(cls->FindProperty("LightsBroken")->GetElementCount(&d), 5u);
    // The speed ranges of the settings: six, whatever the file gave.
    const Class* ranges = FindClass("DamageComponentSettings::SpeedRange");
    ASSERT_NE(ranges, nullptr);
    DamageComponentSettings::SpeedRange speedRange;
    ASSERT_NE(ranges->FindProperty("Range"), nullptr);
    EXPECT_EQ(ranges->FindProperty("Range")->GetElementCount(&speedRange), 6u);
    EXPECT_EQ(*static_cast<const float*>(cls->FindProperty("GlassesBroken")->GetElementAddress(&d, 5)), 0.5f);
    EXPECT_EQ(*static_cast<const bool*>(cls->FindProperty("LightsBroken")->GetElementAddress(&d, 1)), true);
    const Property* wreck = cls->FindProperty("WreckController");
    ASSERT_NE(wreck->psStruct, nullptr);
    const Property* health = wreck->psStruct->FindProperty("Health");
    ASSERT_NE(health, nullptr);
    // Nested members take two steps: first the address of the wreck block inside the component,
    // then that of Health inside the block.
    EXPECT_EQ(*static_cast<const float*>(health->GetElementAddress(wreck->GetElementAddress(&d, 0), 0)), 0.75f);

    // The part lists are seen, not changed: parts come from the settings file alone.
    const Property* parts = cls->FindProperty("CollisionDamageablePart");
    ASSERT_EQ(parts->GetElementCount(&d), d.GetParts().OnCollision.Count());
    ASSERT_GT(parts->GetElementCount(&d), 0u);
    // The list holds pointers, and the element's address is the part itself rather than the slot
    // that points to it. That is why part properties can be read from it further down.
    EXPECT_EQ(parts->GetElementAddress(&d, 0), d.GetParts().OnCollision[0]);
    EXPECT_EQ(parts->psStruct, DamageablePart::GetMetaClass());
    EXPECT_FALSE(parts->IsWritable(&d));
    // Resizing is refused and the count must stay the same; setting it to 0 here would otherwise
    // empty the component's live list.
    EXPECT_FALSE(parts->Resize(&d, 0));
    EXPECT_EQ(parts->GetElementCount(&d), d.GetParts().OnCollision.Count());
    EXPECT_EQ(cls->FindProperty("DamageablePart")->GetElementCount(&d), d.GetParts().EveryStep.Count());
    const Property* level = DamageablePart::GetMetaClass()->FindProperty("CurrentDamage");
    ASSERT_NE(level, nullptr);
    // The level is changed after the property was looked up, so reading 0.5 shows that the
    // metadata follows the living part.
    d.GetParts().OnCollision[0]->Level = 0.5f;
    EXPECT_EQ(*static_cast<const float*>(level->GetElementAddress(parts->GetElementAddress(&d, 0), 0)), 0.5f);
    // ID is the property that identifies a part, the same id that GetDamageLevel and the look-ups
    // take in hashed form.
    EXPECT_EQ(DamageablePart::GetMetaClass()->FindIdentifierProperty(), DamageablePart::GetMetaClass()->FindProperty("ID"));
}
