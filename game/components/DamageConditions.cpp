/*
 * Builds trees of damage conditions from XML and runs them. Each node gives two independent
 * answers, a yes or no from Evaluate and an amount from GetValue; the timed and level-tracking
 * leaves work out their amount in Update, so Update has to run first for the amount to belong to
 * the current step. Not, And and Or hand Reset, Update and the state calls down to their children,
 * while the leaves read the vehicle through the host. State is written as a bare sequence of
 * values, so it has to be loaded into a tree of the same shape.
 */
#include "game/components/DamageConditions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/components/DamageablePart.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Log.h"

namespace DamageLoading {

const ZUN::LogContext s_damageLog("/Game/Components/Damage");

float Clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// A zero span gives 1: past the threshold counts as all the way.
float Ratio(float over, float span)
{
    // Written as a negation so that a negative or NaN span also takes the all-or-nothing path
    // instead of reaching the division.
    if (!(span > 0.0f)) return over > 0.0f ? 1.0f : 0.0f;
    return Clamp01(over / span);
}


std::string Attribute(const CXR_XmlElement* element, std::string_view name)
{
    return ZUN::ConstructNarrowFromWide(element->FindAttribute(name));
}

// A missing, unreadable or non-finite value all read as 0, which lets the loader reject a missing
// TimeToLive with the same test as a zero one. Text after a leading number is ignored.
float FloatAttribute(const CXR_XmlElement* element, std::string_view name)
{
    const std::string text = Attribute(element, name);
    if (text.empty()) return 0.0f;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return 0.0f;
    return v;
}

// An unknown zone is only logged: its out-of-range index is still returned and the condition is
// still built. Without a host the index is 0, and the zone leaves then never consult it.
size_t ZoneOf(const CXR_XmlElement* element, const DamageConditionHost* host, const std::string& zone)
{
    const uint64_t id = ZUN::CObjectId::HashOf(zone);
    const size_t index = host ? host->FindZone(id) : 0;
    if (host && index >= host->GetZoneCount())
        s_damageLog.Log(1, "Damage: %s names the unknown zone %s, its zone damage stays 0", ZUN::ConstructNarrowFromWide(element->GetName()).c_str(), zone.c_str());
    return index;
}

} // namespace DamageLoading

using namespace DamageLoading;

// ---- Not

void NotFunction::Reset()
{
    if (m_child) m_child->Reset();
}
// Without a child the condition holds and its value is 1, as if the child were false.
bool NotFunction::Evaluate() { return m_child ? !m_child->Evaluate() : true; }
float NotFunction::GetValue() { return 1.0f - (m_child ? m_child->GetValue() : 0.0f); }
void NotFunction::Update(float dt)
{
    if (m_child) m_child->Update(dt);
}
void NotFunction::SaveState(DamageStateValues& state) const
{
    if (m_child) m_child->SaveState(state);
}
void NotFunction::LoadState(DamageStateValues& state)
{
    if (m_child) m_child->LoadState(state);
}

// ---- And / Or

CompositeFunction::~CompositeFunction()
{
    while (!m_children.empty()) m_children.pop_back();
}

// Null children are dropped here, so the loops below can call each child unchecked.
void CompositeFunction::Add(GenericFunctionPtr child)
{
    if (child) m_children.push_back(std::move(child));
}

void CompositeFunction::Reset()
{
    for (auto& c : m_children) c->Reset();
}

// Reaches every child, unlike Evaluate, which stops at the first one that decides; that is why
// timers advance here and not there.
void CompositeFunction::Update(float dt)
{
    for (auto& c : m_children) c->Update(dt);
}

// Children write in list order and LoadState takes in the same order; changing one walk alone
// would hand values to the wrong child.
void CompositeFunction::SaveState(DamageStateValues& state) const
{
    for (const auto& c : m_children) c->SaveState(state);
}

void CompositeFunction::LoadState(DamageStateValues& state)
{
    for (auto& c : m_children) c->LoadState(state);
}

bool AndFunction::Evaluate()
{
    for (auto& c : m_children)
        if (!c->Evaluate()) return false;
    return true;
}

// A product, so one child at 0 brings the whole to 0. With no children the value is 1 and Evaluate
// is true.
float AndFunction::GetValue()
{
    float v = 1.0f;
    for (auto& c : m_children) v *= c->GetValue();
    return v;
}

bool OrFunction::Evaluate()
{
    for (auto& c : m_children)
        if (c->Evaluate()) return true;
    return false;
}

// A plain sum with no upper limit: children at 0.7 and 0.6 give 1.3.
float OrFunction::GetValue()
{
    float v = 0.0f;
    for (auto& c : m_children) v += c->GetValue();
    return v;
}

// ---- leaves

bool IsColliding::Evaluate() { return m_pHost && m_pHost->GetZoneDamage(m_zone) > MinIntensity; }

float IsColliding::GetValue()
{
    const float damage = m_pHost ? m_pHost->GetZoneDamage(m_zone) : 0.0f;
    // With intensities 10 and 30, a zone damage of 20 gives 0.5.
    return Ratio(damage - MinIntensity, MaxIntensity - MinIntensity);
}

void TimedAfterCollision::Reset()
{
    Triggered = false;
    Value = 0.0f;
}

void TimedAfterCollision::Update(float dt)
{
    // Value is the share of this step alone, not a running total: a step of 0.02 with a TimeToLive
    // of 10 gives 0.002. The step that sets Triggered adds nothing yet; counting starts with the
    // next one, and the trigger then holds after the zone damage fades.
    if (Triggered) Value = TimeToLive > 0.0f ? dt / TimeToLive : 1.0f;
    else if (m_pHost && m_pHost->GetZoneDamage(m_zone) > TriggerIntensity) Triggered = true;
}

// Value is left out because the next Update of a triggered timer computes it again.
void TimedAfterCollision::SaveState(DamageStateValues& state) const { state.PutBool(Triggered); }

void TimedAfterCollision::LoadState(DamageStateValues& state) { Triggered = state.TakeBool(); }

bool IsSteering::Evaluate()
{
    const DamageVehicleValues* v = m_pHost ? m_pHost->GetVehicleValues() : nullptr;
    return v && std::fabs(v->GetSteeringAngle()) > kThreshold;
}

float IsSteering::GetValue()
{
    const DamageVehicleValues* v = m_pHost ? m_pHost->GetVehicleValues() : nullptr;
    if (!v) return 0.0f;
    // Measured from the threshold to full lock, so the value starts at 0 where Evaluate turns
    // true, for either steering direction.
    return Ratio(std::fabs(v->GetSteeringAngle()) - kThreshold, v->GetMaxSteeringAngle() - kThreshold);
}

bool HasPhysicalPart::Evaluate()
{
    const DamageVehicleValues* v = m_pHost ? m_pHost->GetVehicleValues() : nullptr;
    return !NotTurbo && v && v->HasTurbo();
}

void TimedInOverRev::Update(float dt)
{
    const DamageVehicleValues* v = m_pHost ? m_pHost->GetVehicleValues() : nullptr;
    // Cleared first, so a missing vehicle or an engine back below the over-rev speed leaves no
    // amount from an earlier step.
    Value = 0.0f;
    if (!v) return;
    const float rpm = v->GetEngineAngularSpeed() * kRadPerSecondToRpm;
    const float overRev = v->GetOverRevSpeed();
    if (rpm > overRev) {
        float share = Ratio(rpm - overRev, v->GetRevLimit() - overRev);
        // Rescales what lies above FromShare to 0 to 1. With over-rev at 7000, the limit at 8000
        // and 7750 rpm, the share is 0.75; a FromShare of 0.5 makes it 0.5. The loader keeps
        // FromShare below 1, so the divisor stays above 0.
        if (FromShare > 0.0f) share = share > FromShare ? (share - FromShare) / (1.0f - FromShare) : 0.0f;
        Value = TimeToLive > 0.0f ? share * dt / TimeToLive : share;
    }
}

bool IsBroken::Evaluate() { return m_pPart && m_pPart->GetLevel() > 0.0f; }

float IsBroken::GetValue() { return m_pPart ? Value : 0.0f; }

void IsBroken::Update(float dt)
{
    if (!m_pPart) return;
    const float x = m_pPart->GetLevel();
    // Below 0.99 the value is the change since the last Update: a level going from 0.2 to 0.5
    // gives 0.3, then 0 while it stays there. From 0.99 on it is 1 at every step.
    if (x < 0.99f) {
        Value = x - LastLevel;
        LastLevel = x;
    } else {
        Value = 1.0f;
    }
}

void IsBroken::SaveState(DamageStateValues& state) const { state.PutFloat(LastLevel, 0.0f, 1.0f); }

void IsBroken::LoadState(DamageStateValues& state) { LastLevel = std::min(std::max(state.TakeFloat(), 0.0f), 1.0f); }

// Holds without a host, whereas the other host-reading leaves are then false.
bool IsNotRespawning::Evaluate() { return !(m_pHost && m_pHost->IsRespawning()); }

// ---- loading

namespace DamageLoading {

// Deeper trees are not data anyone writes; refusing them keeps a hostile file off the stack.
constexpr int kMaxConditionDepth = 64;

GenericFunctionPtr LoadAt(const CXR_XmlElement* element, const DamageConditionHost* host, int depth);

} // namespace DamageLoading

GenericFunctionPtr LoadDamageCondition(const CXR_XmlElement* element, const DamageConditionHost* host)
{
    return LoadAt(element, host, 0);
}

// Returns null for whatever is not a usable condition. A null child simply vanishes from an And or
// Or, so a dropped condition no longer restrains its And, and a Not around it always holds.
GenericFunctionPtr DamageLoading::LoadAt(const CXR_XmlElement* element, const DamageConditionHost* host, int depth)
{
    if (!element || element->IsText() || element->IsComment()) return nullptr;
    if (depth >= kMaxConditionDepth) {
        s_damageLog.Log(1, "Damage: a condition tree deeper than %d is cut", kMaxConditionDepth);
        return nullptr;
    }
    const std::string name = ZUN::ConstructNarrowFromWide(element->GetName());
    if (name == "Not") {
        // Layout text and comments before the condition do not count.
        CXR_XmlElement* child = element->GetFirstChild();
        while (child && (child->IsText() || child->IsComment())) child = child->GetNextSibling();
        // Only the first real child is negated; later siblings are not read.
        return std::make_unique<NotFunction>(LoadAt(child, host, depth + 1));
    }
    if (name == "And" || name == "Or") {
        std::unique_ptr<CompositeFunction> composite;
        if (name == "And") composite = std::make_unique<AndFunction>();
        else composite = std::make_unique<OrFunction>();
        for (CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling())
            composite->Add(LoadAt(c, host, depth + 1));
        return composite;
    }
    if (name == "IsColliding" || name == "TimedAfterCollision") {
        const std::string zone = Attribute(element, "Zone");
        if (zone.empty()) return nullptr;
        const size_t index = ZoneOf(element, host, zone);
        if (name == "IsColliding") {
            const float minI = FloatAttribute(element, "MinIntensity");
            const float maxI = FloatAttribute(element, "MaxIntensity");
            // Also catches both intensities missing, since each then reads as 0.
            if (maxI == minI) {
                s_damageLog.Log(1, "Damage: IsColliding on zone %s has MaxIntensity equal to MinIntensity, dropped", zone.c_str());
                return nullptr;
            }
            return std::make_unique<IsColliding>(host, index, minI, maxI);
        }
        const float ttl = FloatAttribute(element, "TimeToLive");
        if (!(ttl > 0.0f)) {
            s_damageLog.Log(1, "Damage: TimedAfterCollision on zone %s has no positive TimeToLive, dropped", zone.c_str());
            return nullptr;
        }
        return std::make_unique<TimedAfterCollision>(host, index, FloatAttribute(element, "TriggerIntensity"), ttl);
    }
    if (name == "IsSteering") return std::make_unique<IsSteering>(host);
    if (name == "IsNotRespawning") return std::make_unique<IsNotRespawning>(host);
    // Any key other than "Turbocharger", or none, builds a condition that is always false.
    if (name == "HasPhysicalPart") return std::make_unique<HasPhysicalPart>(host, Attribute(element, "key") != "Turbocharger");
    if (name == "TimedInOverRev") {
        const float ttl = FloatAttribute(element, "TimeToLive");
        if (!(ttl > 0.0f)) {
            s_damageLog.Log(1, "Damage: TimedInOverRev has no positive TimeToLive, dropped");
            return nullptr;
        }
        const float from = FloatAttribute(element, "FromShare"); // 0 when not given
        if (!(from >= 0.0f && from < 1.0f)) {
            s_damageLog.Log(1, "Damage: TimedInOverRev has a FromShare of %g, not within 0 to below 1; dropped", double(from));
            return nullptr;
        }
        return std::make_unique<TimedInOverRev>(host, ttl, from);
    }
    if (name == "IsBroken") {
        const std::string key = Attribute(element, "key");
        if (key.empty()) return nullptr;
        // The pointer is kept for the condition's lifetime, so the part must outlive it and stay
        // at its address.
        const DamageablePart* part = host ? host->FindPart(key.c_str()) : nullptr;
        if (!part) s_damageLog.Log(1, "Damage: IsBroken names %s, which is not loaded before it", key.c_str());
        // Built even without a part: it stays false with value 0, so it still blocks an And around
        // it.
        return std::make_unique<IsBroken>(part);
    }
    return nullptr;
}
