// The co-driver's ear on the damage model: after each damaging collision it compares the
// mean damage of six part groups with two levels and posts a report for each group that
// crossed one upwards, and one for the car as a whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/components/DamageDataManagement.h"
#include "game/codriver/CodriverController.h"
#include "game/codriver/CodriverDamagesNotification.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"

class DamageComponent;

class CodriverDamagesController final : public CodriverController, public DamageObserver {
public:
    static constexpr size_t kGroupCount = 6;
    static constexpr size_t kStackSize = 8;

    // Subscribes to the component's damage observers (none for a null component).
    explicit CodriverDamagesController(DamageComponent* component);
    ~CodriverDamagesController() override;

    bool HasNotification() const override { return m_count > 0; }
    // The newest report first.
    CodriverNotification* TakeNotification() override;
    // Dropped when 8 wait, or when it is no damage report.
    void PostNotification(const CodriverNotification& notification) override;
    void Update() override {}
    // Forgets the waiting reports and the levels seen, so damage kept across a restart is
    // reported again at its next change.
    void Reset() override;

    // Compares each group's mean part level with the levels it had at the last check.
    void CheckDamage();

    void OnGlassChanged(const int&) override {}
    void OnLightChanged(const int&) override {}
    void OnCollisionDamage() override { CheckDamage(); }
    void OnScratch() override {}
    void OnDamagesReset() override {}
    void OnWrecked() override {}

    size_t GetPendingCount() const { return m_count; }

    // "Engine", "Cooling", "Brakes", "Steering", "Suspension", "Gearbox": the "area" of
    // the parts in the damage settings.
    ZUN::CObjectId Areas[kGroupCount];
    float LastAreaLevel[kGroupCount] = {};
    float Thresholds[2] = {0.5f, 0.9f};
    float LastMeanLevel = 0.0f;

private:
    void Post(int32_t type, int32_t severity);

    DamageComponent* m_pComponent;
    CodriverDamagesNotification m_stack[kStackSize];
    size_t m_count = 0;
    CodriverDamagesNotification m_current;
    SubscriberHelper<DamageObserver> m_link{this};
};
