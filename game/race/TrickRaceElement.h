// The race's bike tricks: loads the trick file the configuration names, publishes the
// container as "race.Tricks", hands the player's play element its point configuration and,
// every step, the player bike's trick element the container.
#pragma once
#include <memory>
#include <string>

#include "game/race/RaceElement.h"
#include "platform/engine/String.h"

class TrickContainer;

class TrickRaceElement : public RaceElement {
public:
    static constexpr const char* kRegistryName = "race.Tricks";

    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        ZUN::TString ConfigFileName;
        ZUN_METADATA_DECLARE(Config);
    };

    ~TrickRaceElement() override;

    void Init(const RaceElement::Config* config, CAbsRace* race) override;
    void Shutdown(CAbsRace* race) override;
    void Enter(const RaceTransitionContext& context) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;

    TrickContainer* GetContainer() const { return m_pContainer; }
    // Why the trick file was not taken ("" when it was).
    const std::string& GetLoadError() const { return m_loadError; }

private:
    void Release();

    TrickContainer* m_pContainer = nullptr; // owned
    bool m_bRegistered = false;
    std::string m_loadError;
};
