// The respawn notice's controller: it listens to the running race and, when the race tells
// that the player's car was put back on the road (race event 245), has its page play the
// notice once. Published as "RespawnController" with "PlayRespawnAnimation", set only
// while the page reads its data for that event.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"

inline constexpr ZUN::TypeDescriptor kRespawnControllerTypeDescriptor{"RespawnController", &ViewController::kType};

class RespawnController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRespawnControllerTypeDescriptor;
    static constexpr const char* kPublishedName = "RespawnController";
    // The race's code for a car put back on the road.
    static constexpr int32_t kRespawnEvent = 245;

    // Listens to the current race, when there is one.
    RespawnController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                      CMacroController* owner);
    ~RespawnController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The respawn event from the race it listens to: the flag is set, the page reads its
    // data, and the flag is cleared again. Anything else changes nothing.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    bool IsPlayingRespawn() const { return m_bPlayRespawnAnimation; }
    IObject* GetObservedRace() const { return m_pRace; }

    ZUN_METADATA_DECLARE(RespawnController);

private:
    bool m_bPlayRespawnAnimation = false;
    IObject* m_pRace = nullptr;
    FrontEnd::PublishedNames m_published;
};
