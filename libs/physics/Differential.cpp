// Torque split, slip-limited balance and locking torque of a differential.
#include "libs/physics/Differential.h"

#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

namespace {

// Tests the lower bound first: with hi below lo, x below lo still gives lo.
float ClampLowFirst(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Clone is virtual, so a nested part keeps its concrete kind; a null part stays null.
TransmissionPart::Properties* CloneOf(const TransmissionPart::Properties* p) { return p ? p->Clone() : nullptr; }

} // namespace

ZUN_METADATA_DEFINE(Differential::Properties, "Physics::Differential::Properties")
{
    using P = Differential::Properties;
    c.Parent<TransmissionPart::Properties>().StructId(P::kClassId);
    c.Member("Balance", &P::Balance);
    c.Member("BalanceLimit", &P::BalanceLimit);
    c.Member("ReleaseBalance", &P::ReleaseBalance);
    c.Member("ReleaseBalanceLimit", &P::ReleaseBalanceLimit);
    c.Member("TorqueFactor", &P::TorqueFactor);
    c.Member("TorqueExponential", &P::TorqueExponential);
    c.Member("FirstPart", &P::FirstPart);
    c.Member("SecondPart", &P::SecondPart);
}

ZUN_METADATA_DEFINE(Differential, "Physics::Differential")
{
    // Repeats the literal that GetClassId hashes, so the two have to change together.
    c.Parent<TransmissionPart>().StructId(ZUN::Hash64("Differential"));
    c.Member("Properties", &Differential::m_poProperties);
    c.Member("FirstItem", &Differential::m_poFirstItem);
    c.Member("SecondItem", &Differential::m_poSecondItem);
    c.Member("Torque", &Differential::m_fTorque);
    c.Member("DeltaRps", &Differential::m_fDeltaRps);
    c.Member("Balance", &Differential::m_fBalance);
}

// Cloning the two parts recurses through nested differentials, so the copy shares no part with the
// other record.
Differential::Properties::Properties(const Properties& other)
    : TransmissionPart::Properties(other), Balance(other.Balance), BalanceLimit(other.BalanceLimit),
      ReleaseBalance(other.ReleaseBalance), ReleaseBalanceLimit(other.ReleaseBalanceLimit),
      TorqueFactor(other.TorqueFactor), TorqueExponential(other.TorqueExponential),
      FirstPart(CloneOf(other.FirstPart)), SecondPart(CloneOf(other.SecondPart))
{
}

Differential::Properties& Differential::Properties::operator=(const Properties& other)
{
    if (this == &other) return *this;
    Balance = other.Balance;
    BalanceLimit = other.BalanceLimit;
    ReleaseBalance = other.ReleaseBalance;
    ReleaseBalanceLimit = other.ReleaseBalanceLimit;
    TorqueFactor = other.TorqueFactor;
    TorqueExponential = other.TorqueExponential;
    // Clone before freeing: the other record may hang below one of these parts.
    TransmissionPart::Properties* first = CloneOf(other.FirstPart);
    TransmissionPart::Properties* second = CloneOf(other.SecondPart);
    MemDeleteObject(SecondPart);
    MemDeleteObject(FirstPart);
    FirstPart = first;
    SecondPart = second;
    return *this;
}

Differential::Properties::~Properties()
{
    MemDeleteObject(SecondPart);
    MemDeleteObject(FirstPart);
}

// Builds the tree from the bottom up: each part record creates its own runtime part, and a null
// from either side makes the whole differential null. The result keeps a pointer to this record,
// which must outlive it.
TransmissionPart* Differential::Properties::CreatePart(Vehicle& vehicle) const
{
    if (!FirstPart || !SecondPart) {
        g_physicsLog.Log(1, "Transmission: a differential is missing a part");
        return nullptr;
    }
    TransmissionPart* first = FirstPart->CreatePart(vehicle);
    if (!first) return nullptr;
    TransmissionPart* second = SecondPart->CreatePart(vehicle);
    Differential* d = second ? MemNew<Differential>(this, first, second) : nullptr;
    // The differential owns both items only once it exists; until then they are freed here.
    if (!d) {
        MemDeleteObject(second);
        MemDeleteObject(first);
    }
    return d;
}

// An empty message means no fault. The second part is asked only when the first has none, so the
// first fault found is the one returned.
const char* Differential::Properties::CheckWheels(int wheelCount) const
{
    if (!FirstPart) return "a drivetrain differential has no \"FirstPart\"";
    if (!SecondPart) return "a drivetrain differential has no \"SecondPart\"";
    const char* fault = FirstPart->CheckWheels(wheelCount);
    return *fault ? fault : SecondPart->CheckWheels(wheelCount);
}

TransmissionPart::Properties* Differential::Properties::Clone() const { return MemNew<Properties>(*this); }

Differential::Differential(const Properties* properties, TransmissionPart* first, TransmissionPart* second)
    : m_poProperties(properties), m_poFirstItem(first), m_poSecondItem(second)
{
}

Differential::~Differential()
{
    MemDeleteObject(m_poSecondItem);
    MemDeleteObject(m_poFirstItem);
}

// Mean of the two sides: 10 and 14 give 12. Slip is averaged the same way, while inertia and
// reaction torque are summed.
float Differential::GetAngularSpeed() const
{
    return (m_poFirstItem->GetAngularSpeed() + m_poSecondItem->GetAngularSpeed()) * 0.5f;
}
float Differential::GetSlip() const { return (m_poFirstItem->GetSlip() + m_poSecondItem->GetSlip()) * 0.5f; }
float Differential::GetInertia() const { return m_poFirstItem->GetInertia() + m_poSecondItem->GetInertia(); }
float Differential::GetReactionTorque() const
{
    return m_poFirstItem->GetReactionTorque() + m_poSecondItem->GetReactionTorque();
}

float Differential::ComputeBalance(float input) const
{
    const Properties& p = *m_poProperties;
    // Zero counts as a positive input. With the default record a negative input goes wholly to the
    // first item, as ReleaseBalance and its limit are both 0.
    const bool release = input < 0.0f;
    const float b = release ? p.ReleaseBalance : p.Balance;
    const float limit = release ? p.ReleaseBalanceLimit : p.BalanceLimit;
    if (limit <= 0.0f) return b;
    const float a = m_poFirstItem->GetSlip();
    const float c = m_poSecondItem->GetSlip();
    if (a == 0.0f) return c == 0.0f ? 0.5f : limit;
    if (c == 0.0f) return 1.0f - limit;
    // The first item's part of the total slip, held between 1 - limit and limit, shifts the base
    // balance. With slips 3 and 1, limit 0.7 and base 0.5, 0.75 is cut to 0.7 and the second item
    // gets 0.7; a base of 0.4 gives 0.6.
    const float s = a + c;
    // The more the first item slips, the more goes to the second.
    if (s > 0.001f) return ClampLowFirst(b - 0.5f + ClampLowFirst(a / s, 1.0f - limit, limit), 0.0f, 1.0f);
    // A tiny or negative slip sum would make the quotient meaningless, so the base balance stands.
    return b;
}

// The shares add up to the whole input: 200 at a balance of 0.7 gives 60 to the first item and 140
// to the second.
void Differential::AddTorque(float t)
{
    m_fBalance = ComputeBalance(t);
    m_poFirstItem->AddTorque(t * (1.0f - m_fBalance));
    m_poSecondItem->AddTorque(t * m_fBalance);
}

void Differential::AddMomentum(float dL)
{
    // Overwrites the balance left by AddTorque; the member holds whichever split came last.
    m_fBalance = ComputeBalance(dL);
    m_poFirstItem->AddMomentum(dL * (1.0f - m_fBalance));
    m_poSecondItem->AddMomentum(dL * m_fBalance);
}

// The locking torque is added before the items step, so it acts within this same step. With a
// factor of 0 or less, the stored torque and speed difference keep their earlier values.
void Differential::Step(float dt)
{
    const Properties& p = *m_poProperties;
    if (p.TorqueFactor > 0.0f) {
        m_fDeltaRps = m_poFirstItem->GetAngularSpeed() - m_poSecondItem->GetAngularSpeed();
        // Most tunings lock linearly: x to the power 1 is x itself, without the power's cost.
        const float d = std::fabs(m_fDeltaRps);
        m_fTorque = (p.TorqueExponential == 1.0f ? d : std::pow(d, p.TorqueExponential)) * p.TorqueFactor;
        // The power is taken of the magnitude, since a negative base with a fractional exponent
        // gives NaN; the sign is put back here.
        if (m_fDeltaRps < 0.0f) m_fTorque = -m_fTorque;
        // Equal and opposite, so the pair only moves torque across. Speeds 12 and 8 with factor 50
        // and exponent 1 take 200 from the first item and give it to the second.
        m_poFirstItem->AddTorque(-m_fTorque);
        m_poSecondItem->AddTorque(m_fTorque);
    }
    m_poFirstItem->Step(dt);
    m_poSecondItem->Step(dt);
}

} // namespace Physics
