/*
 * Checks a damageable part from its cause to its effects, then the settings and the part list that
 * build such parts from XML. Each Update asks the cause for a value, adds it to the level and lets
 * the effects apply the rise; SetLevel puts a level in directly and marks the effects as
 * restoring. The part tests use a fake host, a fixed cause and an effect that counts its calls,
 * while the loading tests read one shared data file. The host also holds the part lists, through
 * which one part's cause can find another part.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/components/DamageComponentSettings.h"
#include "game/components/DamageablePartList.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

// Stands in for the damage component. Without settings it has two nameless zones, and FindZone
// returns 2, the zone count, for an id it does not know, just as the settings do. FindPart
// searches the host's own lists, so parts have to be loaded into those lists to be found by key.
class PartHost : public DamageConditionHost {
public:
    float GetZoneDamage(size_t zone) const override { return zone < 2 ? zones[zone] : 0.0f; }
    bool IsRespawning() const override { return false; }
    size_t FindZone(uint64_t id) const override { return settings ? settings->FindZone(ZUN::CObjectId::FromHash(id)) : 2; }
    size_t GetZoneCount() const override { return settings ? settings->GetZoneCount() : 2; }
    const DamageablePart* FindPart(const char* key) const override { return lists.Find(key); }
    const DamageVehicleValues* GetVehicleValues() const override { return nullptr; }
    float GetImpulseMultiplier() const override { return multiplier; }
    float zones[2] = {0, 0};
    float multiplier = 1.0f;
    const DamageComponentSettings* settings = nullptr;
    DamagePartLists lists;
};

// Moves a vehicle value the way the gradual effects do: the value carries amount × level.
class CountingEffect : public DamageEffect {
public:
    explicit CountingEffect(float amount, float* value) : m_amount(amount), m_value(value) { Tunable = 1; }
    void Apply(float level, bool restoring) override
    {
        // Intensity counts only for a tunable effect.
        const float a = Tunable ? m_amount * Intensity : m_amount;
        // Only the part not yet applied is moved. With amount 0.3, level 0.5 gives d = 0.15; level
        // 1 then gives 0.3 − 0.15 = 0.15 again, and the value ends at 0.7. A falling level makes d
        // negative and gives some back.
        const float d = a * level - Applied;
        *m_value -= d;
        Applied += d;
        ++applies;
        lastRestoring = restoring;
    }
    void ResetApplied() override { Applied = 0.0f; }
    // Sets the whole value to 1 and leaves Applied alone. ResetApplied has to be called as well,
    // or the next Apply would measure from the old share. Two of these effects cannot share a
    // value.
    void Restore() override { *m_value = 1.0f; }
    void SaveState(DamageStateValues& s) const override { s.PutFloat(Applied); }
    // Has to take the same values in the same order as SaveState puts them, since nothing in the
    // record tells them apart.
    void LoadState(DamageStateValues& s) override { Applied = s.TakeFloat(); }
    float Applied = 0.0f;
    int applies = 0;
    bool lastRestoring = false;

private:
    float m_amount;
    float* m_value;
};

// Gives the same value at every Update whatever the time step, so a level rises by 0.5 each time
// unless the multiplier changes it.
class FixedCause : public GenericFunction {
public:
    bool Evaluate() override { return on; }
    float GetValue() override { return value; }
    bool on = true;
    float value = 0.5f;
};

// Writes only the .bml image into the temporary folder; the returned name ends in .xml, which is
// what callers hand to LoadObject. A failed write is reported but a name still comes back, so
// callers check the loaded object.
std::string BuildDamageImage(const char* name)
{
    const std::string image = QelTest::TempFolder() + "damagetest_" + name;
    std::string error;
    EXPECT_TRUE(GetXmlManager()->WriteImage((std::string(QEL_TEST_DATA) + "/" + name + ".xml").c_str(), (image + ".bml").c_str(), false, &error)) << error;
    return image + ".xml";
}

} // namespace

TEST(DamageablePart, ThirtyPercentInTwoRisesEqualsOneRise)
{
    PartHost host;
    float factor = 1.0f;
    DamageablePart part(&host, "Engine", "Motor");
    auto* cause = new FixedCause;
    // The part takes ownership of the cause.
    part.SetCause(GenericFunctionPtr(cause));
    part.AddEffect(std::make_unique<CountingEffect>(0.3f, &factor));
    part.Update(0.1f);
    EXPECT_FLOAT_EQ(part.GetLevel(), 0.5f);
    EXPECT_NEAR(factor, 0.85f, 1e-6f);
    part.Update(0.1f);
    EXPECT_FLOAT_EQ(part.GetLevel(), 1.0f);
    EXPECT_NEAR(factor, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(part.GetPreviousLevel(), 0.5f);
    auto* effect = static_cast<CountingEffect*>(part.GetEffect(0));
    const int applies = effect->applies;
    // The level already stands at its top of 1, so a further 0.5 changes nothing and the effects
    // are not called.
    part.Update(0.1f);
    EXPECT_EQ(effect->applies, applies) << "no rise, no apply";

    float single = 1.0f;
    DamageablePart once(&host, "Engine", "Motor");
    once.AddEffect(std::make_unique<CountingEffect>(0.3f, &single));
    once.SetLevel(1.0f);
    EXPECT_NEAR(single, factor, 1e-6f);
}

TEST(DamageablePart, StepAppliesOnlyWhenPracticallyDestroyed)
{
    PartHost host;
    float factor = 1.0f;
    DamageablePart part(&host, "Gearbox", "Gears");
    part.DecayFunction = DamageablePart::kStep;
    part.AddEffect(std::make_unique<CountingEffect>(1.0f, &factor));
    // The level is set directly and ApplyEffects called by hand, so that the limit can be tested
    // on both sides without a cause. Above it the effect gets the real level: the value drops by
    // 0.9991, not by a full 1.
    part.Level = 0.999f;
    part.ApplyEffects(false);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    part.Level = 0.9991f;
    part.ApplyEffects(false);
    EXPECT_NEAR(factor, 1.0f - 0.9991f, 1e-6f);
}

TEST(DamageablePart, SetLevelZeroRestoresEveryEffectAndAppliesNone)
{
    PartHost host;
    float factor = 1.0f;
    DamageablePart part(&host, "Brakes", "Brakes");
    part.AddEffect(std::make_unique<CountingEffect>(0.4f, &factor));
    part.SetLevel(0.5f);
    EXPECT_NEAR(factor, 0.8f, 1e-6f);
    EXPECT_TRUE(static_cast<CountingEffect*>(part.GetEffect(0))->lastRestoring);
    const int applies = static_cast<CountingEffect*>(part.GetEffect(0))->applies;
    part.SetLevel(0.0f);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    // A level of 0 only takes effects back. An unchanged count shows that the value returned to 1
    // through Restore and not through an Apply with a negative difference.
    EXPECT_EQ(static_cast<CountingEffect*>(part.GetEffect(0))->applies, applies);
    EXPECT_FLOAT_EQ(static_cast<CountingEffect*>(part.GetEffect(0))->Applied, 0.0f);
}

TEST(DamageablePart, MultiplierBlockingAndAPartWithoutCause)
{
    PartHost host;
    host.multiplier = 0.5f;
    float factor = 1.0f;
    DamageablePart part(&host, "Engine", "Motor");
    part.SetCause(std::make_unique<FixedCause>());
    part.AddEffect(std::make_unique<CountingEffect>(0.3f, &factor));
    // The host's multiplier halves the rise, 0.5 × 0.5 = 0.25. With SkipMultiplier set the next
    // one counts in full and the level reaches 0.75.
    part.Update(0.1f);
    EXPECT_FLOAT_EQ(part.GetLevel(), 0.25f);
    part.SkipMultiplier = 1;
    part.Update(0.1f);
    EXPECT_FLOAT_EQ(part.GetLevel(), 0.75f);

    // An intensity of 0 blocks the part, so its level stops rising even though the cause still
    // holds. A later intensity above 0 lifts the block, and 2 is cut to 1.
    part.SetEffectsIntensity(0.0f);
    EXPECT_EQ(part.Blocked, 1);
    part.Update(0.1f);
    EXPECT_FLOAT_EQ(part.GetLevel(), 0.75f);
    part.SetEffectsIntensity(2.0f);
    EXPECT_EQ(part.Blocked, 0);
    EXPECT_FLOAT_EQ(part.GetEffect(0)->GetIntensity(), 1.0f);

    DamageablePart noCause(&host, "Horn", "Body");
    noCause.Update(0.1f);
    EXPECT_FLOAT_EQ(noCause.GetLevel(), 0.0f);
    DamageablePart noEffects(&host, "Horn", "Body");
    // A part without effects has nothing to turn off, so an intensity of 0 does not block it.
    noEffects.SetEffectsIntensity(0.0f);
    EXPECT_EQ(noEffects.Blocked, 0);
}

TEST(DamageablePart, AddEffectKeepsOneOfEach)
{
    PartHost host;
    float factor = 1.0f;
    DamageablePart part(&host, "Engine", "Motor");
    auto effect = std::make_unique<CountingEffect>(0.3f, &factor);
    CountingEffect* raw = effect.get();
    part.AddEffect(std::move(effect));
    // This second pointer claims the object the part already owns. The part has to let go of it
    // without destroying it, or the kept effect would be freed while in use and freed again later.
    part.AddEffect(std::unique_ptr<DamageEffect>(raw));
    part.AddEffect(nullptr);
    EXPECT_EQ(part.GetEffectCount(), 1u);
}

TEST(DamageablePart, StateRoundTripsAndABadStreamChangesNothing)
{
    PartHost host;
    float factor = 1.0f;
    DamageablePart part(&host, "Engine", "Motor");
    part.SetCause(std::make_unique<TimedAfterCollision>(&host, 0, 0.0f, 1.0f));
    part.AddEffect(std::make_unique<CountingEffect>(0.3f, &factor));
    part.SetLevel(0.4f);
    part.SetLevel(0.6f);
    static_cast<TimedAfterCollision*>(part.GetCause())->Triggered = true;
    NET::BitStream out;
    part.WriteState(out);
    // Level, previous level, the cause's trigger flag as one bit, then the effect's applied
    // amount, 97 bits in all.
    EXPECT_EQ(out.GetBitLength(), 32u + 32u + 1u + 32u);

    DamageablePart copy(&host, "Engine", "Motor");
    // The record carries no types, so the copy needs the same kind of cause and the same effects
    // in the same order before it reads.
    copy.SetCause(std::make_unique<TimedAfterCollision>(&host, 0, 0.0f, 1.0f));
    float other = 1.0f;
    copy.AddEffect(std::make_unique<CountingEffect>(0.3f, &other));
    NET::BitStream in(out.GetWriteData(), out.GetByteLength());
    copy.ReadState(in);
    EXPECT_EQ(copy.GetLevel(), part.GetLevel());
    EXPECT_EQ(copy.GetPreviousLevel(), part.GetPreviousLevel());
    EXPECT_TRUE(static_cast<TimedAfterCollision*>(copy.GetCause())->Triggered);
    EXPECT_EQ(static_cast<CountingEffect*>(copy.GetEffect(0))->Applied,
              static_cast<CountingEffect*>(part.GetEffect(0))->Applied);

    // 24 bits are too few even for the first float, so the read fails and the copy keeps the level
    // it had.
    const uint8_t shortData[3] = {1, 2, 3};
    NET::BitStream bad(shortData, 3);
    copy.ReadState(bad);
    EXPECT_EQ(copy.GetLevel(), part.GetLevel());
}

TEST(DamageComponentSettings, LoadsAndAnswersItsLookups)
{
    const std::string path = BuildDamageImage("DamageSettingsTest");
    auto* s = static_cast<DamageComponentSettings*>(
        XmlMetadataSerializer().LoadObject(path.c_str(), DamageComponentSettings::GetMetaClass()));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetZoneCount(), 2u);
    EXPECT_FLOAT_EQ(s->Zones.Zones[0].Min[1], 0.7f);
    EXPECT_FLOAT_EQ(s->Zones.Zones[1].Resistance, 0.5f);
    EXPECT_TRUE(s->Zones.Zones[1].DrawDebugInfo);
    EXPECT_FLOAT_EQ(s->ScratchMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(s->ScratchMaxValue, 100.0f) << "the default stays";
    EXPECT_FLOAT_EQ(s->MinImpulseThreshold, 100.0f);
    EXPECT_FLOAT_EQ(s->Wreck.DamageThreshold, 30.0f);
    EXPECT_FALSE(s->ForceUpdate);

    EXPECT_EQ(s->FindZone(ZUN::CObjectId("Rear")), 1u);
    // An id that is not found gives the zone count, so a caller can test the result against
    // GetZoneCount.
    EXPECT_EQ(s->FindZone(ZUN::CObjectId("Roof")), 2u);
    EXPECT_FLOAT_EQ(s->GetZoneWeight(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(s->GetZoneWeight(0, 1), 1.0f) << "no weight given: 1";
    EXPECT_FLOAT_EQ(s->GetZoneWeight(1, 0), 0.0f);

    // Speeds are in metres per second, hence the division by 3.6 from km/h. A range excludes its
    // top, so exactly 20 takes the next range, and a speed above every range gives 1.
    EXPECT_FLOAT_EQ(s->GetSpeedRangeMultiplier(5.0f / 3.6f), 0.1f);
    EXPECT_FLOAT_EQ(s->GetSpeedRangeMultiplier(20.0f / 3.6f), 0.4f) << "equal to a top falls through";
    EXPECT_FLOAT_EQ(s->GetSpeedRangeMultiplier(200.0f / 3.6f), 1.0f);
    // The loaded object belongs to the caller, who has to free it.
    MemDeleteObject(s);
}

TEST(DamageablePartList, ReadsPartsInOrderAndDropsWhatItCannotUse)
{
    const std::string path = BuildDamageImage("DamageSettingsTest");
    auto* settings = static_cast<DamageComponentSettings*>(
        XmlMetadataSerializer().LoadObject(path.c_str(), DamageComponentSettings::GetMetaClass()));
    ASSERT_NE(settings, nullptr);
    PartHost host;
    // Set before the parts load, so that zone ids in their causes resolve to indices of these
    // settings.
    host.settings = settings;
    CXR_XmlDoc* doc = GetXmlManager()->Open((std::string(QEL_TEST_DATA) + "/DamageSettingsTest.xml").c_str(), true);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
    // The false stands for a vehicle without a turbo: the turbo part is left out, listed under
    // Skipped and not counted in the returned 2.
    EXPECT_EQ(LoadDamageableParts(doc->GetRootElement(), &host, nullptr, false, host.lists), 2u);
    GetXmlManager()->Close(doc);

    ASSERT_EQ(host.lists.OnCollision.Count(), 1u);
    ASSERT_EQ(host.lists.EveryStep.Count(), 1u);
    ASSERT_EQ(host.lists.Skipped.size(), 1u);
    EXPECT_TRUE(host.lists.Skipped[0].IsEqual(ZUN::CObjectId("Damaged Turbo")));
    const DamageablePart& engine = *host.lists.OnCollision[0];
    EXPECT_TRUE(engine.GetArea().IsEqual(ZUN::CObjectId("Engine")));
    EXPECT_EQ(engine.RepairPartName, "EngineKit");
    EXPECT_EQ(engine.RepairPartID, 12);
    EXPECT_EQ(engine.SkipMultiplier, 0);
    ASSERT_NE(engine.GetCause(), nullptr);
    DamageablePart& radiator = *host.lists.EveryStep[0];
    EXPECT_EQ(radiator.DecayFunction, DamageablePart::kStep);
    EXPECT_EQ(radiator.SkipMultiplier, 1);
    auto* broken = dynamic_cast<IsBroken*>(radiator.GetCause());
    ASSERT_NE(broken, nullptr);
    // The cause points at the very part in the list, so it follows the engine's current level.
    EXPECT_EQ(broken->GetPart(), &engine);
    EXPECT_EQ(host.lists.Find("Engine"), &engine);
    EXPECT_EQ(host.lists.Find("Nothing"), nullptr);

    host.zones[0] = 20.0f;
    host.lists.OnCollision[0]->Update(0.04f);
    EXPECT_FLOAT_EQ(engine.GetLevel(), 0.5f);

    DamagePartLists withTurbo;
    // The engine and radiator references came from these lists and are not used after this point.
    host.lists.Clear();
    doc = GetXmlManager()->Open((std::string(QEL_TEST_DATA) + "/DamageSettingsTest.xml").c_str(), true);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
    // With a turbo the same file gives all three parts, and the turbo part comes second among
    // those updated on collision.
    EXPECT_EQ(LoadDamageableParts(doc->GetRootElement(), &host, nullptr, true, withTurbo), 3u);
    GetXmlManager()->Close(doc);
    EXPECT_TRUE(withTurbo.Skipped.empty());
    EXPECT_EQ(withTurbo.OnCollision[1]->RepairPartID, 0) << "not a number reads as 0";
    EXPECT_EQ(withTurbo.OnCollision[1]->DecayFunction, DamageablePart::kLinear);
    MemDeleteObject(settings);
}
