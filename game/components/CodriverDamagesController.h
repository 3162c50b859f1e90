// The co-driver's ear on the damage model: after each damaging collision it compares the
// mean damage of six part areas with two thresholds and queues a notice for each area
// that crossed one upwards, and one for the car as a whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/components/CodriverController.h"
#include "game/components/DamageDataManagement.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"

class DamageComponent;

class CodriverDamagesNotification : public CodriverNotification {
public:
    enum Type : int32_t { kUnset = 0, kEngine, kCooling, kBrakes, kSteering, kSuspension, kGearbox, kOverall };
    void FillVoiceRequest(CodriverVoiceRequest& request) const override;

    int32_t Word = 1;
    int32_t NoticeType = kUnset;
    int32_t Severity = 0; // 1 first threshold, 2 second
    uint8_t Flag = 0;
};

class CodriverDamagesController final : public CodriverController, public DamageObserver {
public:
    static constexpr size_t kAreaCount = 6;
    static constexpr size_t kQueueSize = 8;

    explicit CodriverDamagesController(DamageComponent* component);
    ~CodriverDamagesController() override;

    bool HasNotification() const override { return m_count > 0; }
    // The newest notice first.
    CodriverNotification* PopNotification() override;
    // Dropped when the queue is full.
    void Enqueue(const CodriverNotification& notification) override;
    void Clear() override;

    void OnGlassChanged(const int&) override {}
    void OnLightChanged(const int&) override {}
    void OnCollisionDamage() override;
    void OnScratch() override {}
    void OnDamagesReset() override {}
    void OnWrecked() override {}

    size_t GetQueuedCount() const { return m_count; }

    ZUN::CObjectId Areas[kAreaCount];
    float LastAreaLevel[kAreaCount] = {};
    float Thresholds[2] = {0.5f, 0.9f};
    float LastMeanLevel = 0.0f;

private:
    void Push(int32_t type, int32_t severity);

    DamageComponent* m_pComponent;
    CodriverDamagesNotification m_queue[kQueueSize];
    size_t m_count = 0;
    CodriverDamagesNotification m_current;
    SubscriberHelper<DamageObserver> m_link{this};
};
