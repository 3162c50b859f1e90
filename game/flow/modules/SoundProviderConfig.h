// The per-race sound choices of a game mode: a provider value, the player's start order and
// the event container the race belongs to, each handed to the race's sound provider. The
// race's provider is bound while a race runs; outside a race the hand-overs do nothing.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"

// The race's sound provider as the configuration hands it its choices.
class ISoundProviderTarget {
public:
    virtual ~ISoundProviderTarget() = default;
    virtual void SetProviderValue(int32_t value) = 0;
    virtual void SetStartOrder(bool active, int32_t position, int32_t kind) = 0;
    virtual void SetContainer(bool flag, bool active, int32_t position) = 0;
};

class ISoundProviderConfig : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kISoundProviderConfigTypeDescriptor;
    struct StartOrderEntry {
        bool active = false;
        int32_t position = 0;
        int32_t kind = -1;
    };
    struct ContainerEntry {
        bool flag = false;
        bool active = false;
        int32_t position = 0;
    };
    virtual void ApplyProviderValue() = 0;
    // Hands a start order that names a position or a kind over, then forgets it.
    virtual void ApplyStartOrder() = 0;
    // Hands a container entry with a position or its flag over, then forgets it.
    virtual void ApplyContainer() = 0;
    virtual int32_t GetProviderValue() const = 0;
    virtual const ContainerEntry& GetContainer() const = 0;
    virtual const StartOrderEntry& GetStartOrder() const = 0;
    virtual void SetProviderValue(int32_t value) = 0;
    // By index: position index + 1; otherwise kind 4.
    virtual void SetStartOrder(bool byIndex, int32_t index) = 0;
};

class SoundProviderConfig : public ISoundProviderConfig {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"SoundProviderConfig", &ISoundProviderConfig::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The running race's sound provider (not owned); null outside a race.
    void SetRaceProvider(ISoundProviderTarget* provider) { m_pRace = provider; }
    void SetContainer(const ContainerEntry& entry) { m_container = entry; }

    void ApplyProviderValue() override;
    void ApplyStartOrder() override;
    void ApplyContainer() override;
    int32_t GetProviderValue() const override { return m_iProvider; }
    const ContainerEntry& GetContainer() const override { return m_container; }
    const StartOrderEntry& GetStartOrder() const override { return m_startOrder; }
    void SetProviderValue(int32_t value) override { m_iProvider = value; }
    void SetStartOrder(bool byIndex, int32_t index) override;

private:
    ISoundProviderTarget* m_pRace = nullptr;
    int32_t m_iProvider = -1;
    StartOrderEntry m_startOrder;
    ContainerEntry m_container;
};
