// The effects that act on a vehicle's detachable panels: what each asks of the vehicle in
// play, when restoring a saved state and when its part is reset, and how they read from a
// part list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/components/DamageComponent.h"
#include "game/components/DamageEffects.h"
#include "game/components/DamageablePart.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

// A vehicle that only records what is asked of its panels.
class Panels : public DamageEffectTarget {
public:
    // The driving values are fixed and their setters do nothing, since panel effects are judged by
    // the recorded calls alone.
    float GetFactor(Factor, int) const override { return 1.0f; }
    void SetFactor(Factor, int, float) override {}
    bool HasTurbo() const override { return false; }
    float GetGearEngage() const override { return 0.0f; }
    void SetGearEngage(float) override {}
    float GetSteeringOffset() const override { return 0.0f; }
    void SetSteeringOffset(float) override {}
    float GetMaxSteeringOffset() const override { return 1.0f; }
    float GetSteeringInput() const override { return 0.0f; }
    float RandomUnitFloat() override { return 0.0f; }
    int GetGearCount() const override { return 6; }
    int GetTransmissionGearCount() const override { return 6; }
    void SetTopGearLimit(int) override {}
    void EnableDetachablePart(uint64_t id) override { calls.push_back("enable " + Name(id)); }
    // The two wordings keep the restoring flag visible in the log, so a test can tell a panel lost
    // in play from one already missing in a saved state.
    void DetachPart(uint64_t id, bool restoring) override
    {
        calls.push_back(std::string(restoring ? "break off " : "detach ") + Name(id));
    }
    void ResetDetachablePart(uint64_t id) override { calls.push_back("reset " + Name(id)); }
    void MarkDetachablePartPending(uint64_t id) override { calls.push_back("pending " + Name(id)); }

    // An id is a hash and cannot be turned back into text, so it is compared with the one expected
    // name; any other id shows as "?".
    static std::string Name(uint64_t id) { return id == ZUN::CObjectId("Bonnet").Get64() ? "Bonnet" : "?"; }
    std::vector<std::string> calls;
};

// The least a part needs to exist: no zones, no other parts and a neutral multiplier. FindZone
// returning 0 equals the zone count, which is how a zone that is not found is reported.
class NoHost : public DamageConditionHost {
public:
    float GetZoneDamage(size_t) const override { return 0.0f; }
    bool IsRespawning() const override { return false; }
    size_t FindZone(uint64_t) const override { return 0; }
    size_t GetZoneCount() const override { return 0; }
    const DamageablePart* FindPart(const char*) const override { return nullptr; }
    const DamageVehicleValues* GetVehicleValues() const override { return nullptr; }
    float GetImpulseMultiplier() const override { return 1.0f; }
};

const uint64_t kBonnet = ZUN::CObjectId("Bonnet").Get64();

} // namespace

TEST(DamagePanelEffects, EachStepOfAPartsLifeAsksThePanelItsOwnThing)
{
    Panels car;
    DamageEffectDetach detach(&car, kBonnet);
    DamageEffectEnableDetachablePart enable(&car, kBonnet);
    EXPECT_FALSE(detach.IsTunable());
    EXPECT_FALSE(enable.IsTunable());

    enable.Apply(1.0f, false);
    detach.Apply(1.0f, false);
    // Only detaching depends on the restoring flag; enabling asks the same of the vehicle both
    // times.
    detach.Apply(1.0f, true);
    enable.Apply(1.0f, true);
    detach.Restore();
    enable.Restore();
    detach.ResetApplied();
    enable.ResetApplied();
    // The first four entries come from the four Apply calls in order. Taking the effects back then
    // leaves one pending mark and two resets, and the order is compared too.
    const std::vector<std::string> expected = {"enable Bonnet", "detach Bonnet", "break off Bonnet", "enable Bonnet",
                                               "pending Bonnet", "reset Bonnet", "reset Bonnet"};
    EXPECT_EQ(car.calls, expected);
}

TEST(DamagePanelEffects, ThresholdIsHalfTheIntensityOnlyWhenTunable)
{
    struct Case {
        bool tunable;
        float intensity;
        bool acts;
    };
    // A non-tunable effect acts even at intensity 0. A tunable one needs at least 0.5, the limit
    // itself included.
    const Case cases[] = {{false, 0.0f, true}, {true, 0.49f, false}, {true, 0.5f, true}, {true, 1.0f, true}};
    for (const Case& c : cases) {
        Panels car;
        DamageEffectDetach detach(&car, kBonnet);
        DamageEffectEnableDetachablePart enable(&car, kBonnet);
        for (DamageEffect* e : {static_cast<DamageEffect*>(&detach), static_cast<DamageEffect*>(&enable)}) {
            e->SetTunable(c.tunable);
            e->SetIntensity(c.intensity);
            e->Apply(1.0f, false);
        }
        // One call from each effect when they act, so 2 or none; a count of 1 would mean that the
        // two disagree.
        EXPECT_EQ(car.calls.size(), c.acts ? 2u : 0u) << c.tunable << " " << c.intensity;
    }
}

TEST(DamagePanelEffects, RestoringASavedLevelPutsThePanelBackThenTakesItOffForGood)
{
    Panels car;
    NoHost host;
    DamageablePart part(&host, "Bonnet", "Body");
    part.DecayFunction = DamageablePart::kStep;
    // Effects are applied in the order they are added, so the panel is enabled before it is broken
    // off.
    part.AddEffect(std::make_unique<DamageEffectEnableDetachablePart>(&car, kBonnet));
    part.AddEffect(std::make_unique<DamageEffectDetach>(&car, kBonnet));
    // SetLevel first takes back whatever the effects did before and only then applies the new
    // level with the restoring flag, which is why resets come first and the log says "break off".
    part.SetLevel(1.0f);
    const std::vector<std::string> lost = {"reset Bonnet", "pending Bonnet", "reset Bonnet", "enable Bonnet",
                                           "break off Bonnet"};
    EXPECT_EQ(car.calls, lost);
    car.calls.clear();
    part.SetLevel(0.0f);
    const std::vector<std::string> mended = {"reset Bonnet", "pending Bonnet", "reset Bonnet"};
    EXPECT_EQ(car.calls, mended) << "a level of 0 applies nothing";
    car.calls.clear();
    // A step part has to be above 0.999, so exactly 0.999 still only takes the effects back.
    part.SetLevel(0.999f);
    EXPECT_EQ(car.calls, mended) << "a step part acts only once practically gone";
}

TEST(DamagePanelEffects, PartListsNameThePanelsByTheirId)
{
    const std::string path = QelTest::TempFolder() + "damagepanels_Settings.xml";
    {
        std::ofstream f(path);
        // Four effect elements: one with Tunable, one without, one with no id and one under a name
        // that is not an effect.
        f << "<DamageComponentSettings MinImpulseThreshold=\"1\" MinRelSpeedThreshold=\"1\">"
             "<DamageablePartList><DamageablePart key=\"Bonnet\" area=\"Body\">"
             "<Effects><EnableDetachablePart id=\"Bonnet\" Tunable=\"on\"/><DetachPart id=\"Bonnet\"/>"
             "<DetachPart/><Detach id=\"Bonnet\"/></Effects>"
             "<DamageCause><IsNotRespawning/></DamageCause>"
             "</DamageablePart></DamageablePartList></DamageComponentSettings>";
    }
    // The manager is shared, so its options are kept and put back. The parse option lets Init read
    // this plain XML text, and putting the options back before the first ASSERT means a failing
    // test cannot leave them changed for others.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    // Declared before the component, so it is destroyed after it and the effects' target outlives
    // them.
    Panels car;
    DamageComponent d;
    d.SetEffectTarget(&car);
    d.Init(path.c_str());
    GetXmlManager()->SetOptions(options);
    const DamageablePart* bonnet = d.GetParts().Find("Bonnet");
    ASSERT_NE(bonnet, nullptr);
    ASSERT_EQ(bonnet->GetEffectCount(), 3u) << "an element of another name makes no effect";
    auto* enable = dynamic_cast<DamageEffectEnableDetachablePart*>(bonnet->GetEffect(0));
    auto* detach = dynamic_cast<DamageEffectDetach*>(bonnet->GetEffect(1));
    // The element without an id still makes an effect and keeps its place in the order; only its
    // id matches no panel.
    auto* unnamed = dynamic_cast<DamageEffectDetach*>(bonnet->GetEffect(2));
    ASSERT_TRUE(enable && detach && unnamed);
    EXPECT_EQ(enable->PartId, kBonnet);
    EXPECT_TRUE(enable->IsTunable()) << "\"Tunable\" read as for every effect";
    EXPECT_EQ(detach->PartId, kBonnet);
    EXPECT_FALSE(detach->IsTunable());
    EXPECT_NE(unnamed->PartId, kBonnet) << "no id names no panel of the vehicle";
}
