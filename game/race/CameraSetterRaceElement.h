// Switches the race cameras from the race flow's data: entering the element selects the
// camera of "CameraPath" in the race's camera manager (pushed on the manager's history in
// stack mode, selected for good otherwise) and, for the "Human" target, makes the cameras
// follow the player's vehicle; leaving it in stack mode gives the previous camera back.
// Nothing moves while the manager shows a replay.
#pragma once
#include <cstdint>

#include "game/race/RaceElement.h"
#include "platform/engine/String.h"

namespace cameralib {
class CXR_Camera;
class CXR_CameraMng;
}
namespace ZUN::Metadata {
struct XmlEnum;
}

class CameraSetterRaceElement : public RaceElement {
public:
    struct Config : RaceElement::Config {
        enum TargetType : int32_t { DontChange = 0, Human = 1, Random = 2 };

        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        ZUN::TString CameraPath;
        bool StackMode = true;
        TargetType Target = Human;
        ZUN_METADATA_DECLARE(Config);
    };

    void Enter(const RaceTransitionContext& context) override;
    void Exit(const RaceTransitionContext& context) override;

    // The camera found for "CameraPath" (looked up again on each entry until found).
    cameralib::CXR_Camera* GetCamera() const { return m_pCamera; }

private:
    const Config& Settings() const;
    cameralib::CXR_CameraMng* Cameras() const;

    cameralib::CXR_Camera* m_pCamera = nullptr;
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(CameraSetterRaceElement::Config::TargetType);
