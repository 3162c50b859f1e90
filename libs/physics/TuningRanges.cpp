// The tuning's range table and its check.
#include "libs/physics/TuningRanges.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "libs/physics/AerodynamicEffect.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/AntilockBrakingSystem.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/Differential.h"
#include "libs/physics/DriverAerodynamicEffect.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/RangeRow.h"

namespace Physics {

namespace {

using Data = Vehicle::DataProperties;

// For keys put together at run time, such as a gear's index or a path down the drivetrain; keys
// fixed at compile time go through a RangeRow of their own instead.
std::string OutOfRange(const std::string& key, float value, float min, float max)
{
    return RangeRow::Refusal(key, value, min, max);
}

// The yes-or-no form of the range test. CheckDifferential and the gear and mapping loops of Check
// use it so that a key's text is put together only once a value has failed.
bool Within(float value, float min, float max) { return RangeRow{"", min, max}.Holds(value); }

// The pointer to member lets one function serve both the compression and the rebound force. A
// suspension without a damper record counts as force 0, which the table's rows accept, so a
// missing damper is no fault.
float DamperForce(const Wheel::Properties& w, float Damper::Properties::*force)
{
    return w.suspension.m_damperProperties ? w.suspension.m_damperProperties->*force : 0.0f;
}

// What the vehicle's elements add to the chassis: an anti-roll bar's stiffness, the lift of a
// wing (-1000 would wreck the car at the start) and the air's drag (below 0 it pushes the car);
// a bike's rider (its weight and springs) and its steering laws.
std::string CheckElementRanges(const VehicleElement::Properties* p)
{
    // The element's run-time type picks its rows. A null element fails every dynamic_cast and
    // comes out at the end with no fault. The bar and the wing return at once, while the rider and
    // handler blocks below fall through when their values hold, so a record that matches two of
    // them must pass both.
    if (const auto* bar = dynamic_cast<const AntiRollBar::Properties*>(p))
        return RangeRow{"AntiRollBar.Stiffness", 0.0f, 500000.0f}.Refusal(bar->Stiffness);
    if (const auto* aero = dynamic_cast<const AerodynamicEffect::Properties*>(p))
        return RangeRow{"AerodynamicEffect.Lift", -10.0f, 10.0f}.Refusal(aero->Lift);
    if (const auto* drag = dynamic_cast<const DriverAerodynamicEffect::Properties*>(p)) {
        // The first fault wins: the neutral drag is looked at only when the other drag is within
        // its range.
        std::string fault = RangeRow{"DriverAerodynamicEffect.fAirDrag", 0.0f, 5.0f}.Refusal(drag->fAirDrag);
        return fault.empty() ? RangeRow{"DriverAerodynamicEffect.fAirDragNeutral", 0.0f, 5.0f}.Refusal(drag->fAirDragNeutral)
                             : fault;
    }
    if (const auto* rider = dynamic_cast<const MXRider::Properties*>(p)) {
        // Each row pairs a range with the value read from the record, so a new limit is one more
        // line here. This rider may have a mass of 0, unlike the one below, whose mass starts at
        // 1.
        const std::pair<RangeRow, float> rows[] = {
            {{"Rider.Mass", 0.0f, 300.0f}, rider->Mass},
            {{"Rider.Stiffness", 0.0f, 1e6f}, rider->Stiffness},
            {{"Rider.Damp", 0.0f, 1e6f}, rider->Damp},
        };
        for (const auto& [row, value] : rows)
            if (std::string fault = row.Refusal(value); !fault.empty()) return fault;
    }
    if (const auto* rider = dynamic_cast<const PhysicsRider::Properties*>(p)) {
        // The rider's body joins the physics world: a weightless one or a spring of any
        // stiffness would blow the joint up.
        if (std::string fault = RangeRow{"Rider.Mass", 1.0f, 300.0f}.Refusal(rider->Mass); !fault.empty()) return fault;
        // Pointers to the record's vectors, as each holds three values to test. The x, y and z of
        // a vector share one key and one range, so a refusal gives the key and the faulty value
        // but not the axis.
        const std::pair<const char*, const ZUN::GVector3*> springs[] = {
            {"Rider.Stiffness", &rider->Stiffness}, {"Rider.AngularStiffness", &rider->AngularStiffness},
            {"Rider.Damp", &rider->Damp}, {"Rider.AngularDamp", &rider->AngularDamp}};
        for (const auto& [key, v] : springs)
            for (const float value : {v->x, v->y, v->z})
                if (std::string fault = RangeRow{key, 0.0f, 1e6f}.Refusal(value); !fault.empty()) return fault;
        // The offset may lie on either side of its origin, so unlike the springs its range reaches
        // below 0. Again one key stands for all three axes.
        for (const float value : {rider->Offset.x, rider->Offset.y, rider->Offset.z})
            if (std::string fault = RangeRow{"Rider.Offset", -5.0f, 5.0f}.Refusal(value); !fault.empty()) return fault;
    }
    // With the limit at its largest, 1.35, the crash lean is 1.35 + 0.2 = 1.55 rad, still just
    // short of a right angle (about 1.571). Raising the limit by more than 0.02 would put the
    // crash lean past lying flat.
    if (const auto* bike = dynamic_cast<const BikeInputHandler::Properties*>(p)) {
        // The lean limit stays short of lying flat (the crash lean is 0.2 past it).
        const std::pair<RangeRow, float> rows[] = {
            {{"InputHandler.LeanLimit", 0.0f, 1.35f}, bike->LeanLimit},
            {{"InputHandler.RiderForce", 0.0f, 10000.0f}, bike->RiderForce},
            {{"InputHandler.MaxPushBackForce", 0.0f, 10000.0f}, bike->MaxPushBackForce},
            {{"InputHandler.MaxPushBackSpeed", 0.0f, 20.0f}, bike->MaxPushBackSpeed},
        };
        for (const auto& [row, value] : rows)
            if (std::string fault = row.Refusal(value); !fault.empty()) return fault;
    }
    if (const auto* bars = dynamic_cast<const HandlebarBikeInputHandler::Properties*>(p)) {
        // A separate block and not an else of the one above: a handler record that is of both
        // types has its lean limit and rider forces checked first, then these.
        const std::pair<RangeRow, float> rows[] = {
            {{"InputHandler.HandlebarK", 0.0f, 1e6f}, bars->HandlebarK},
            {{"InputHandler.HandlebarDamp", 0.0f, 1e5f}, bars->HandlebarDamp},
            {{"InputHandler.LeanK", 0.0f, 1e5f}, bars->LeanK},
            {{"InputHandler.LeanDamp", 0.0f, 1e5f}, bars->LeanDamp},
            {{"InputHandler.DesiredLeanSmorz", 0.0f, 1.0f}, bars->DesiredLeanSmorz},
            {{"InputHandler.HelpFactor", 0.0f, 10.0f}, bars->HelpFactor},
            {{"InputHandler.HelpSteerFactor", 0.0f, 10.0f}, bars->HelpSteerFactor},
            {{"InputHandler.SteadySteerLowSpeedThreshold", 0.0f, 100.0f}, bars->SteadySteerLowSpeedThreshold},
            {{"InputHandler.SteadySteerHighSpeedThreshold", 0.0f, 100.0f}, bars->SteadySteerHighSpeedThreshold},
            // The front load's limits are newtons per kilogram of the bike (its weight's share
            // times g): a front tyre carrying half a bike's weight is near 5.
            {{"InputHandler.LoadMinPercentage", 0.0f, 20.0f}, bars->LoadMinPercentage},
            {{"InputHandler.LoadMaxPercentage", 0.0f, 40.0f}, bars->LoadMaxPercentage},
            {{"InputHandler.LoadSmorz", -1.0f, 10.0f}, bars->LoadSmorz},
        };
        // Rows are tried from the top, and the first refusal ends the check of this element.
        for (const auto& [row, value] : rows)
            if (std::string fault = row.Refusal(value); !fault.empty()) return fault;
    }
    // Reached by riders and handlers whose values all hold, and also by an element of a type not
    // named above. A new element type with limits of its own therefore needs a block here, or its
    // values pass unchecked.
    return "";
}

// Every differential of the drivetrain tree: its balances are shares of the torque.
std::string CheckDifferential(const TransmissionPart::Properties* part, const std::string& path, int depth = 0)
{
    // Null both for a missing part and for a part that is not a differential, so either one ends
    // its branch of the tree without a fault.
    const auto* d = dynamic_cast<const Differential::Properties*>(part);
    // The root is depth 0, so levels 0 to 16 are checked. The cap also ends the recursion should
    // the parts ever link back to one another.
    if (!d || depth > 16) return "";
    for (const auto& [key, value] : {std::pair{"Balance", d->Balance}, std::pair{"ReleaseBalance", d->ReleaseBalance}})
        if (!Within(value, 0.0f, 1.0f)) return OutOfRange(path + "." + key, value, 0.0f, 1.0f);
    // The first part's whole subtree is searched before the second part. The path grows with each
    // level, so a fault two levels down reads like
    // "Vehicle.Transmission.FirstPart.SecondPart.Balance" and leads straight to the record.
    std::string fault = CheckDifferential(d->FirstPart, path + ".FirstPart", depth + 1);
    return fault.empty() ? CheckDifferential(d->SecondPart, path + ".SecondPart", depth + 1) : fault;
}

// Wheel numbers start at 0: with 4 wheels, 0 to 3 pass, while 4 and -1 are refused. An empty list
// passes. The element's name is a parameter so that the message can begin with its key, as in
// "ABS.Wheels".
std::string CheckWheelList(const char* element, const ZUN::CGrowableArray<int32_t>& wheels, int wheelCount)
{
    for (int32_t w : wheels)
        if (w < 0 || w >= wheelCount)
            return "\"" + std::string(element) + ".Wheels\" names wheel " + std::to_string(w) + ", the vehicle has " +
                   std::to_string(wheelCount);
    return "";
}

} // namespace

// A car of the game weighs between a light bike and a heavy truck; its wheels stand within
// a few metres; its engine idles and revs as engines do. Radius and track at 0 or below
// leave them to the vehicle's layout; a wheelbase of 0 is measured between the axles.
const TuningRanges::Entry TuningRanges::kTable[] = {
    {"Vehicle.fMass", 50.0f, 20000.0f, [](const Data& d) { return d.Vehicle.fMass; }},
    {"Vehicle.fWheelbase", 0.0f, 10.0f, [](const Data& d) { return d.Vehicle.fWheelbase; }},
    {"Vehicle.fBrakeForce", 0.0f, 200000.0f, [](const Data& d) { return d.Vehicle.fBrakeForce; }},
    {"Vehicle.fBrakeBalance", 0.0f, 1.0f, [](const Data& d) { return d.Vehicle.fBrakeBalance; }},
    {"Vehicle.fCGHeight", -2.0f, 3.0f, [](const Data& d) { return d.Vehicle.fCGHeight; }},
    {"Front.fRadius", -1.0f, 1.5f, [](const Data& d) { return d.Front.fRadius; }},
    {"Rear.fRadius", -1.0f, 1.5f, [](const Data& d) { return d.Rear.fRadius; }},
    {"Front.track", -1.0f, 5.0f, [](const Data& d) { return d.Front.track; }},
    {"Rear.track", -1.0f, 5.0f, [](const Data& d) { return d.Rear.track; }},
    {"Front.fMass", 0.5f, 500.0f, [](const Data& d) { return d.Front.fMass; }},
    {"Rear.fMass", 0.5f, 500.0f, [](const Data& d) { return d.Rear.fMass; }},
    {"Front.fInertia", 0.001f, 100.0f, [](const Data& d) { return d.Front.fInertia; }},
    {"Rear.fInertia", 0.001f, 100.0f, [](const Data& d) { return d.Rear.fInertia; }},
    // A travel of 0 leaves the wheel no room: the car sits on its bump stops and never gets going.
    {"Front.suspension.m_maxCompression", 0.01f, 1.0f, [](const Data& d) { return d.Front.suspension.m_maxCompression; }},
    {"Rear.suspension.m_maxCompression", 0.01f, 1.0f, [](const Data& d) { return d.Rear.suspension.m_maxCompression; }},
    // Below 0 the rest compression is derived from the load; above the travel the wheel hangs in the air.
    {"Front.suspension.m_restCompression", -1.0f, 1.0f, [](const Data& d) { return d.Front.suspension.m_restCompression; }},
    {"Rear.suspension.m_restCompression", -1.0f, 1.0f, [](const Data& d) { return d.Rear.suspension.m_restCompression; }},
    // A damper stronger than this turns one substep's compression speed into a launch.
    {"Front.suspension.m_damperProperties.fCompressionMaxForce", 0.0f, 200000.0f,
     [](const Data& d) { return DamperForce(d.Front, &Damper::Properties::fCompressionMaxForce); }},
    {"Rear.suspension.m_damperProperties.fCompressionMaxForce", 0.0f, 200000.0f,
     [](const Data& d) { return DamperForce(d.Rear, &Damper::Properties::fCompressionMaxForce); }},
    {"Front.suspension.m_damperProperties.fReboundMaxForce", 0.0f, 200000.0f,
     [](const Data& d) { return DamperForce(d.Front, &Damper::Properties::fReboundMaxForce); }},
    {"Rear.suspension.m_damperProperties.fReboundMaxForce", 0.0f, 200000.0f,
     [](const Data& d) { return DamperForce(d.Rear, &Damper::Properties::fReboundMaxForce); }},
    {"Front.suspension.m_extraCompression", 0.0f, 1.0f,
     [](const Data& d) { return d.Front.suspension.m_extraCompression; }},
    {"Rear.suspension.m_extraCompression", 0.0f, 1.0f, [](const Data& d) { return d.Rear.suspension.m_extraCompression; }},
    {"Engine.iNumGears", 1.0f, float(Engine::kMaxGears), [](const Data& d) { return float(d.Engine.iNumGears); }},
    {"Engine.fRpmIdle", 0.0f, 20000.0f, [](const Data& d) { return d.Engine.fRpmIdle; }},
    {"Engine.fRpmLimiter", 500.0f, 30000.0f, [](const Data& d) { return d.Engine.fRpmLimiter; }},
    {"Engine.fMaxTorque", 0.0f, 20000.0f, [](const Data& d) { return d.Engine.fMaxTorque; }},
    {"Engine.fFinalRatio", 0.1f, 30.0f, [](const Data& d) { return d.Engine.fFinalRatio; }},
    {"Engine.fShiftTime", 0.0f, 5.0f, [](const Data& d) { return d.Engine.fShiftTime; }},
    {"Engine.fInertia", 0.001f, 10.0f, [](const Data& d) { return d.Engine.fInertia; }},
    {"Vehicle.CentralDifferential.Balance", 0.0f, 1.0f, [](const Data& d) { return d.Vehicle.CentralDifferential.Balance; }},
    {"Vehicle.FrontDifferential.Balance", 0.0f, 1.0f, [](const Data& d) { return d.Vehicle.FrontDifferential.Balance; }},
    {"Vehicle.RearDifferential.Balance", 0.0f, 1.0f, [](const Data& d) { return d.Vehicle.RearDifferential.Balance; }},
};
// Has to stand after the table, where the array's length is known. The header declares kTable
// without a length, so code that includes it can't take the size itself and needs this count to
// walk the rows.
const size_t TuningRanges::kTableSize = sizeof(kTable) / sizeof(kTable[0]);

// Compares whole keys, case included, one row after another. The entry returned lives in the
// static table and stays valid for the program's run. Keys that Check tests outside the table,
// such as a gear ratio or an element's value, are not found here.
const TuningRanges::Entry* TuningRanges::Find(const char* key)
{
    // The key is tested for null before strcmp, which must not be given a null pointer; a null key
    // thus matches no row and gives null.
    for (const Entry& e : kTable)
        if (key && std::strcmp(e.key, key) == 0) return &e;
    return nullptr;
}

// Stops at the first fault, so a tuning with several shows them one at a time as each is
// corrected. The wheel count matters only to the lists of the anti-lock brakes.
std::string TuningRanges::Check(const Vehicle::DataProperties& data, int wheelCount)
{
    // The single values come first, so the comparisons between two keys further down work on
    // numbers that have each been through their own range.
    for (const Entry& e : kTable) {
        const float v = e.get(data);
        std::string fault = RangeRow{e.key, e.min, e.max}.Refusal(v);
        if (!fault.empty()) return fault;
    }
    // The table lets both the rest compression and the travel go up to 1, so only this comparison
    // can tell that they don't fit together. A rest of 0.2 with a travel of 0.2 is refused, 0.1
    // with 0.2 passes, and a rest below 0 is skipped because it is derived from the load later.
    for (const auto& [name, wheel] : {std::pair{"Front", &data.Front}, std::pair{"Rear", &data.Rear}}) {
        const Suspension::Properties& s = wheel->suspension;
        if (s.m_restCompression >= 0.0f && !(s.m_restCompression < s.m_maxCompression))
            return "\"" + std::string(name) + ".suspension.m_restCompression\" is " + std::to_string(s.m_restCompression) +
                   ", not below \"" + name + ".suspension.m_maxCompression\" (" + std::to_string(s.m_maxCompression) + ")";
    }
    // The ranges of idle and limiter overlap: an idle of 8000 with a limiter of 7000 passes both
    // table rows and is caught only here. Equal values are refused too. The message drops the
    // fractions, so two speeds less than 1 rpm apart can read the same in it.
    const Engine::Properties& engine = data.Engine;
    if (!(engine.fRpmIdle < engine.fRpmLimiter))
        return "\"Engine.fRpmIdle\" is " + std::to_string(int(engine.fRpmIdle)) + ", not below \"Engine.fRpmLimiter\" (" +
               std::to_string(int(engine.fRpmLimiter)) + ")";
    // Goes through every slot of the array, not just the first iNumGears, so a wild ratio in a
    // slot the gearbox doesn't use is refused as well.
    for (int g = 0; g < Engine::kGearRatioCount; ++g)
        if (!Within(engine.afGearRatios[g], -kMaxGearRatio, kMaxGearRatio))
            return OutOfRange("Engine.afGearRatios[" + std::to_string(g) + "]", engine.afGearRatios[g], -kMaxGearRatio,
                              kMaxGearRatio);
    // The mappings are walked as one flat array, and the index in the message counts through all
    // of them rather than within one mapping.
    for (int i = 0; i < Engine::kMappingCount * Engine::kMappingPoints; ++i)
        if (!Within(engine.engineMappings[i], 0.0f, kMaxMappingValue))
            return OutOfRange("Engine.engineMappings[" + std::to_string(i) + "]", engine.engineMappings[i], 0.0f,
                              kMaxMappingValue);
    std::string fault = CheckDifferential(data.Vehicle.Transmission, "Vehicle.Transmission");
    if (!fault.empty()) return fault;
    // The fault is empty whenever a pass begins, since a filled one returns at the end of the
    // pass. A bad wheel list keeps its message because the range check runs only while there is no
    // fault.
    for (const VehicleElement::Properties* p : data.VehicleElement) {
        if (const auto* abs = dynamic_cast<const AntilockBrakingSystem::Properties*>(p))
            fault = CheckWheelList("ABS", abs->Wheels, wheelCount);
        if (fault.empty()) fault = CheckElementRanges(p);
        if (!fault.empty()) return fault;
    }
    return "";
}

} // namespace Physics
