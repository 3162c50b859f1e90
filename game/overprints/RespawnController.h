// The controller of the in-race "Respawn" page: when the race puts a car back on the road it
// raises its published flag "PlayRespawnAnimation" for one refresh of its page, whose view
// then plays the respawn clip. It is found in its registry as "RespawnController".
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"

inline constexpr ZUN::TypeDescriptor kRespawnControllerTypeDescriptor{"RespawnController",
                                                                      &kViewControllerTypeDescriptor};

class RespawnController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRespawnControllerTypeDescriptor;
    // The name it publishes itself under in its registry.
    static constexpr const char* kRegistryName = "RespawnController";

    // Observes the current race (none: it never plays) and publishes itself.
    RespawnController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                      IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~RespawnController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A car beginning its respawn in the current race refreshes the page with the flag up.
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;

    bool GetPlayRespawnAnimation() const { return PlayRespawnAnimation; }

    ZUN_METADATA_DECLARE(RespawnController);

private:
    bool PlayRespawnAnimation = false;
    bool m_bPublished = false;
};
