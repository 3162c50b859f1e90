// Shows a named camera while the player's rider is down: each frame, a fallen rider pushes the
// camera of "CameraPath" on the race camera manager's history and getting up again pops it.
// Nothing is pushed or popped while the manager shows a replay; a camera pushed before the
// replay began is popped by the first update or exit after it ended. Leaving the element
// always ends the pushed state.
#pragma once

#include "game/race/RaceElement.h"
#include "platform/engine/String.h"

namespace cameralib {
class CXR_Camera;
class CXR_CameraMng;
}
namespace Physics {
class Rider;
}

class FallCameraRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        ZUN::TString CameraPath;
        ZUN_METADATA_DECLARE(Config);
    };

    // Looks the camera up again and, when found, takes the rider of the first local human
    // vehicle (none for a car or a race without a local player: the camera never switches).
    void Enter(const RaceTransitionContext& context) override;
    void Update(float dt) override;
    void Exit(const RaceTransitionContext& context) override;

    cameralib::CXR_Camera* GetCamera() const { return m_pCamera; }
    const Physics::Rider* GetRider() const { return m_pRider; }
    bool IsPushed() const { return m_bPushed; }

private:
    cameralib::CXR_CameraMng* Cameras() const;

    CAbsRace* m_pEnteredRace = nullptr;
    const Physics::Rider* m_pRider = nullptr;
    cameralib::CXR_Camera* m_pCamera = nullptr;
    bool m_bPushed = false;
};
