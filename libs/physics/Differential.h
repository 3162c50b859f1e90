// A differential: splits the torque and momentum it receives between its two parts by a
// balance that can lean toward the part that slips less, and locks its two sides together
// with a torque that grows with their speed difference.
#pragma once
#include "libs/physics/TransmissionPart.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Differential : public TransmissionPart {
public:
    struct Properties : TransmissionPart::Properties {
        static constexpr uint64_t kClassId = ZUN::Hash64("Differential::Properties");

        Properties() = default;
        // Copies own clones of the other record's parts, so that each record deletes its own.
        Properties(const Properties& other);
        Properties& operator=(const Properties& other);
        ~Properties() override;

        uint64_t GetClassId() const override { return kClassId; }
        TransmissionPart* CreatePart(Vehicle& vehicle) const override;
        const char* CheckWheels(int wheelCount) const override;
        TransmissionPart::Properties* Clone() const override;

        float Balance = 0.5f;             // second part's share of a positive input
        float BalanceLimit = 0.0f;        // slip-based bias limit; 0 or less: fixed balance
        float ReleaseBalance = 0.0f;      // second part's share of a negative input
        float ReleaseBalanceLimit = 0.0f; // as BalanceLimit for a negative input
        float TorqueFactor = 0.0f;        // locking torque factor; 0 or less: none
        float TorqueExponential = 1.0f;   // exponent of the speed difference
        TransmissionPart::Properties* FirstPart = nullptr;  // owned
        TransmissionPart::Properties* SecondPart = nullptr; // owned
        ZUN_METADATA_DECLARE(Properties);
    };

    Differential() = default;
    // Takes the two items; the record is not owned.
    Differential(const Properties* properties, TransmissionPart* first, TransmissionPart* second);
    ~Differential() override;
    Differential(const Differential&) = delete;
    Differential& operator=(const Differential&) = delete;

    uint64_t GetClassId() const override { return ZUN::Hash64("Differential"); }
    float GetAngularSpeed() const override;
    float GetSlip() const override;
    float GetInertia() const override;
    float GetReactionTorque() const override;
    void AddTorque(float t) override;
    void SetMomentum(float L) override { AddMomentum(L - GetMomentum()); }
    void Step(float dt) override;
    void AddMomentum(float dL) override;

    // The second item's share of an input of that sign.
    float ComputeBalance(float input) const;

    const Properties* m_poProperties = nullptr;
    TransmissionPart* m_poFirstItem = nullptr;
    TransmissionPart* m_poSecondItem = nullptr;
    float m_fTorque = 0.0f;   // locking torque of the last step
    float m_fDeltaRps = 0.0f; // first item's speed minus the second's, last step
    float m_fBalance = 0.0f;  // second item's share in the last split
    ZUN_METADATA_DECLARE(Differential);
};

} // namespace Physics
