// The cockpit view's drawable unit: the cockpit interior ("CockpitTag") and the driver's
// arms ("HandTag"), with the hands hung on the cockpit's hand dummies and the two wiper
// sweeps it advances every frame.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/cockpit/WindscreenWiperSweep.h"
#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"

class GameCockpitGraphicComponent : public GCLib::GraphicComponentComposite {
public:
    static const ZUN::CObjectId kCockpitKey;
    static const ZUN::CObjectId kHandsKey;

    // Either component may be null; it is then not added.
    GameCockpitGraphicComponent(GCLib::GraphicComponentInterface* cockpit, GCLib::GraphicComponentInterface* hands);

    // Every child prepared, then the hands hung on the cockpit's "LeftHandPosition" and
    // "RightHandPosition" dummies and the cockpit's levers and gear control handed to the
    // hands behaviour. False when a child fails (nothing is wired then).
    bool Prepare() override;
    // Advances the active sweeps by the frame's elapsed time (time2), then the children.
    void Update(float time1, float time2, ZUN::CCamera* camera) override;

    // Index 0 the left wiper, 1 the right one; other indices are ignored.
    void SetWiperSweep(int index, float angle, float speed);
    const WindscreenWiperSweep& GetWiperSweep(int index) const { return m_Sweeps[index & 1]; }
    WindscreenWiperSweep& GetWiperSweep(int index) { return m_Sweeps[index & 1]; }
    // Both sweeps start or stop (a stopped blade stays where it is), and the cockpit's wiper
    // behaviour is enabled or disabled with them.
    void StartWipers();
    void StopWipers();

    void SetWindscreenTag(const ZUN::CObjectId& tag) { m_WindscreenTag = tag; }
    void SetWiperBehaviourName(const ZUN::CObjectId& name) { m_WiperBehaviourName = name; }

private:
    void SwitchWipers(bool on);
    // The cockpit's levers, throttle grip, handbrake and gear control handed to the hands.
    void BindHandControls(GCLib::GraphicComponentInterface* cockpit, GCLib::GraphicComponentInterface* hands);

    ZUN::CObjectId m_WindscreenTag;
    WindscreenWiperSweep m_Sweeps[2];
    ZUN::CObjectId m_WiperBehaviourName;
};
