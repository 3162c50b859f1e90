// The range tables of what reaches a race from outside, crafted value by value: the race's
// car's tuning keys (on the sample's own settings), its exact state record, a skeleton file's
// points and a track's computer-driver grips and zones. Each value out of its range is
// refused, and the refusal names its key.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SampleInstallation.h"
#include "cmake/TestTempFolder.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "libs/gamelib/AITrackData.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/AerodynamicEffect.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/AntilockBrakingSystem.h"
#include "libs/physics/Damper.h"
#include "libs/physics/Differential.h"
#include "libs/physics/DriverAerodynamicEffect.h"
#include "libs/physics/StateRanges.h"
#include "libs/physics/TuningRanges.h"
#include "libs/physics/Wheel.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

namespace RangeTablesTest {

using Tuning = Physics::Vehicle::DataProperties;

class RangeTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        // Made once the catalogue holds its entry.
        car = std::make_unique<CXR_PhysicsComponent>(ZUN::CObjectId("TestCar"));
        ASSERT_TRUE(car->BuildFromCatalogue(false)) << car->GetBuildError();
        const VehicleDataCache::Node* player = car->GetPlayerSet();
        ASSERT_NE(player, nullptr);
        sample = player->Record;
        ASSERT_EQ(Physics::Vehicle::CheckTuning(sample, 4), "") << "the sample's own settings are in range";
    }
    void TearDown() override
    {
        car.reset();
        m_files.Close();
    }

    // Why the sample's player settings with one crafted value are refused; empty if taken.
    std::string RefuseTuning(const std::function<void(Tuning&)>& craft) const
    {
        GameVehicleProperties crafted = sample;
        craft(crafted);
        return Physics::Vehicle::CheckTuning(crafted, 4);
    }
    // Whether the car's exact state with one crafted value is taken; the car is as it was
    // either way (a refused record changes nothing).
    bool TakesState(const std::function<void(NET::BitStream&)>& craft)
    {
        NET::BitStream before(1u << 16);
        car->WriteState(before);
        NET::BitStream crafted(1u << 16);
        craft(crafted);
        const bool taken = car->ReadState(crafted);
        NET::BitStream back(before.GetData(), before.GetByteLength());
        EXPECT_TRUE(car->ReadState(back));
        return taken;
    }
    // The car's exact state with one value of the live car changed while it is written.
    void WriteWith(NET::BitStream& out, const std::function<void()>& change)
    {
        NET::BitStream keep(1u << 16);
        car->WriteState(keep);
        change();
        car->WriteState(out);
        NET::BitStream back(keep.GetData(), keep.GetByteLength());
        ASSERT_TRUE(car->ReadState(back));
    }

    std::unique_ptr<CXR_PhysicsComponent> car;
    GameVehicleProperties sample;

private:
    RaceTest::SampleInstallation m_files;
};

// Every element of the tuning of the kind E gets the crafted change.
template <typename E>
std::function<void(Tuning&)> EachElement(std::function<void(E&)> change)
{
    return [change](Tuning& t) {
        for (Physics::VehicleElement::Properties* p : t.VehicleElement)
            if (auto* e = dynamic_cast<E*>(p)) change(*e);
    };
}

// A skeleton file of two points, the second with one value crafted; why it is refused.
std::string RefuseSkeleton(float PhysicsAnimators::DeformableSkeletonFile::Point::*value, float crafted)
{
    PhysicsAnimators::DeformableSkeletonFile file;
    file.points.resize(2);
    for (auto& p : file.points) {
        p.x = 0.5f;
        p.y = 0.2f;
        p.z = 1.0f;
        p.mass = 10.0f;
        p.maxDisplacement = 0.1f;
    }
    file.links.push_back({0, 1});
    file.points[1].*value = crafted;
    const std::vector<uint8_t> bytes = file.Serialize();
    PhysicsAnimators::DeformableSkeletonFile read;
    std::string error;
    return read.Parse(bytes.data(), bytes.size(), error) ? std::string() : error;
}

// A track's "AI" element, read from a file of the test's own folder; why it is refused.
std::string RefuseAI(const std::string& element)
{
    static int count = 0;
    const std::string path = QelTest::TempFolder() + "range-ai-" + std::to_string(++count) + ".xml";
    std::ofstream(path, std::ios::binary) << element;
    ZUN::SetInstallRoot("/");
    std::string error = "not parsed";
    {
        ScopedXmlDocument doc(path.c_str());
        AITrackData data;
        if (doc.GetRoot() && data.Read(*doc.GetRoot(), &error)) error.clear();
    }
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    return error;
}

TEST_F(RangeTables, EveryKindRefusesAValueOutOfItsRangeByName)
{
    using Point = PhysicsAnimators::DeformableSkeletonFile::Point;
    struct Case {
        const char* kind;
        const char* key;     // what the refusal names
        std::function<std::string()> refuse; // the refusal, empty when taken
    };
    const auto tuning = [this](std::function<void(Tuning&)> craft) {
        return [this, craft] { return RefuseTuning(craft); };
    };
    const auto state = [this](std::function<void()> change) {
        return [this, change] {
            return TakesState([&](NET::BitStream& out) { WriteWith(out, change); }) ? std::string() : "refused";
        };
    };
    const Case cases[] = {
        {"tuning", "\"Vehicle.fMass\"", tuning([](Tuning& t) { t.Vehicle.fMass = 0.001f; })},
        {"tuning", "\"Vehicle.fMass\"", tuning([](Tuning& t) { t.Vehicle.fMass = 20.0f; })},
        {"tuning", "\"Front.fRadius\"", tuning([](Tuning& t) { t.Front.fRadius = 1e6f; })},
        {"tuning", "\"Vehicle.fWheelbase\"", tuning([](Tuning& t) { t.Vehicle.fWheelbase = 1e9f; })},
        {"tuning", "\"Engine.fFinalRatio\"", tuning([](Tuning& t) { t.Engine.fFinalRatio = 1e30f; })},
        {"tuning", "\"Engine.fRpmIdle\"", tuning([](Tuning& t) { t.Engine.fRpmIdle = t.Engine.fRpmLimiter + 100.0f; })},
        {"tuning", "\"Engine.fShiftTime\"", tuning([](Tuning& t) { t.Engine.fShiftTime = -1.0f; })},
        {"tuning", "\"Rear.suspension.m_maxCompression\"",
         tuning([](Tuning& t) { t.Rear.suspension.m_maxCompression = -0.2f; })},
        {"tuning", "\"Vehicle.CentralDifferential.Balance\"",
         tuning([](Tuning& t) { t.Vehicle.CentralDifferential.Balance = 5.0f; })},
        {"tuning", "\"Vehicle.fBrakeBalance\"", tuning([](Tuning& t) { t.Vehicle.fBrakeBalance = -3.0f; })},
        {"tuning", "\"Engine.afGearRatios[4]\"", tuning([](Tuning& t) { t.Engine.afGearRatios[4] = 1e30f; })},
        {"tuning", "\"ABS.Wheels\"", tuning([](Tuning& t) {
             for (Physics::VehicleElement::Properties* p : t.VehicleElement)
                 if (auto* abs = dynamic_cast<Physics::AntilockBrakingSystem::Properties*>(p)) abs->Wheels.PushBack(9);
         })},
        // A lift of -1000 wrecks the car at the start, a drag below 0 pushes it on, a travel of
        // 0 or a rest compression of 5 leave it on its bump stops so that it never finishes.
        {"tuning", "\"AerodynamicEffect.Lift\"",
         tuning(EachElement<Physics::AerodynamicEffect::Properties>([](auto& e) { e.Lift = -1000.0f; }))},
        {"tuning", "\"DriverAerodynamicEffect.fAirDrag\"",
         tuning(EachElement<Physics::DriverAerodynamicEffect::Properties>([](auto& e) { e.fAirDrag = -5.0f; }))},
        {"tuning", "\"DriverAerodynamicEffect.fAirDrag\"",
         tuning(EachElement<Physics::DriverAerodynamicEffect::Properties>([](auto& e) { e.fAirDrag = 1e9f; }))},
        {"tuning", "\"AntiRollBar.Stiffness\"",
         tuning(EachElement<Physics::AntiRollBar::Properties>([](auto& e) { e.Stiffness = 1e12f; }))},
        {"tuning", "\"Front.suspension.m_maxCompression\"",
         tuning([](Tuning& t) { t.Front.suspension.m_maxCompression = 0.0f; })},
        {"tuning", "\"Rear.suspension.m_restCompression\"",
         tuning([](Tuning& t) { t.Rear.suspension.m_restCompression = 5.0f; })},
        {"tuning", "\"Front.suspension.m_restCompression\"",
         tuning([](Tuning& t) { t.Front.suspension.m_restCompression = t.Front.suspension.m_maxCompression; })},
        {"tuning", "\"Front.suspension.m_damperProperties.fCompressionMaxForce\"",
         tuning([](Tuning& t) { t.Front.suspension.m_damperProperties->fCompressionMaxForce = 1e15f; })},
        {"tuning", "\"Rear.suspension.m_damperProperties.fReboundMaxForce\"",
         tuning([](Tuning& t) { t.Rear.suspension.m_damperProperties->fReboundMaxForce = 1e15f; })},
        {"state", "Wheel.fRotSpeed", state([this] { car->GetWheel(1)->SetRotationSpeed(1e30f); })},
        {"state", "Wheel.fRotSpeed", state([this] { car->GetWheel(2)->SetRotationSpeed(1e6f); })},
        {"state", "Reference.Position.y", state([this] { car->m_oReference.m_vPos.y = -1e6f; })},
        {"state", "Reference.Position.x", state([this] { car->m_oReference.m_vPos.x = 25000.0f; })},
        {"skeleton", "\"y\"", [] { return RefuseSkeleton(&Point::y, -8.3e34f); }},
        {"skeleton", "\"y\"", [] { return RefuseSkeleton(&Point::y, FLT_MAX); }},
        {"skeleton", "\"x\"", [] { return RefuseSkeleton(&Point::x, 10.5f); }},
        {"skeleton", "\"maxDisplacement\"", [] { return RefuseSkeleton(&Point::maxDisplacement, 11.0f); }},
        {"AI", "Dry", [] { return RefuseAI("<AI><Grip Dry=\"0\"/></AI>"); }},
        {"AI", "Wet", [] { return RefuseAI("<AI><Grip Vehicle=\"TestCar\" Dry=\"1\" Wet=\"40\"/></AI>"); }},
        {"AI", "DrySpeed", [] { return RefuseAI("<AI><Zones Line=\"0\"><Zone Upper=\"9\" DrySpeed=\"0\"/></Zones></AI>"); }},
        {"AI", "WetBrake", [] { return RefuseAI("<AI><Zones Line=\"0\"><Zone Upper=\"9\" WetBrake=\"7\"/></Zones></AI>"); }},
    };
    for (const Case& c : cases) {
        const std::string why = c.refuse();
        ASSERT_FALSE(why.empty()) << c.kind << " " << c.key << " was taken";
        // A state record says no more than that it is refused; its key is in the state table.
        if (std::strcmp(c.kind, "state") == 0)
            EXPECT_NE(Physics::StateRanges::Find(c.key), nullptr) << c.key;
        else
            EXPECT_NE(why.find(c.key), std::string::npos) << c.kind << ": " << why;
    }
    // Every key the tables name holds its own values: the bounds of each entry are taken.
    for (size_t i = 0; i < Physics::TuningRanges::kTableSize; ++i)
        EXPECT_LT(Physics::TuningRanges::kTable[i].min, Physics::TuningRanges::kTable[i].max)
            << Physics::TuningRanges::kTable[i].key;
    EXPECT_EQ(RefuseAI("<AI><Grip Dry=\"0.2\" Wet=\"3\"/><Zones Line=\"0\"><Zone Upper=\"9\" DrySpeed=\"2\"/></Zones></AI>"),
              "")
        << "the ends of the ranges are taken";
    EXPECT_EQ(RefuseSkeleton(&Point::y, -10.0f), "");
}

} // namespace RangeTablesTest
