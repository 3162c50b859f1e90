// Lens drops and wipers after a splash.
#include "game3d/graphic_component/modules/WiperGraphicModule.h"

#include <algorithm>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace GraphicModule {

namespace {
constexpr int kSceneModeDrops = 3;
}

void WiperGraphicModule::SetWaterDropScene(RenderLib::Base3dWorld* world)
{
    // A null world or a world without the scene clears the pointer, which makes the module not
    // ready and stops its updates.
    m_pWaterDropScene = world ? world->FindScene(kWaterDropScene) : nullptr;
}

void WiperGraphicModule::SetDropManager(RenderLib::CXR_DropManager* drops)
{
    m_pDropManager = drops;
    if (drops) drops->m_uiEmissionMask = 0;
}

float WiperGraphicModule::SplashStrength(const CXR_GraphicsManager::SVehicleFrame& frame)
{
    if (!frame.m_bHasPhysics || frame.m_iGear < 0) return 0.0f;
    float water = 0.0f;
    // The heights are summed, not averaged: at speed 20 with four wheels 0.01 deep the result is
    // 20 x 1.3 x 0.04 = 1.04, which Update later limits to 1.
    for (int i = 0; i < frame.m_iWheelCount; ++i) water += frame.m_aWheels[i].m_fWaterHeight;
    const float s = frame.m_fSpeed * 1.3f * water;
    return s < 0.0001f ? 0.0f : s;
}

void WiperGraphicModule::Update(float time, float frameTime)
{
    if (!IsReady()) return;
    auto* cockpit = dynamic_cast<GameCockpitGraphicComponent*>(m_pVehicle->GetCockpitGraphicComponent());
    if (!cockpit) return;
    CXR_GraphicsManager::SVehicleFrame frame;
    m_reader(*m_pVehicle, &frame);
    const ZUN::GVector3 position{frame.m_mBody.m[3][0], frame.m_mBody.m[3][1], frame.m_mBody.m[3][2]};
    float s = SplashStrength(frame);

    if (s > 0.0f) {
        const ZUN::GVector3 d = position - m_vSplashPosition;
        // Far enough from the last splash, clearing both the flag and the timer makes this frame
        // count as a first one: the start is recorded again below and new drops are emitted.
        if (d.Dot(d) > kNewSplashDistanceSq) {
            m_bSplashActive = false;
            m_fSplashTimer = 0.0f;
        }
        // Only a splash that begins sets the start time and place. While the car stays in water
        // within 10 m of that place, the timer is topped up but these two stand.
        if (m_fSplashTimer <= 0.0f) {
            m_fSplashStartTime = time;
            m_vSplashPosition = position;
        }
        m_fSplashTimer = 1.0f;
    }
    // The timer runs from 1 to 0 over kSplashSeconds: a frame of 0.04 s takes off 0.008, so it
    // lasts about 125 frames after the last contact with water.
    m_fSplashTimer = std::max(m_fSplashTimer - frameTime / kSplashSeconds, 0.0f);

    if (m_fSplashTimer > 0.0f) {
        s = std::clamp(s, 0.0f, 1.0f);
        if (!m_bSplashActive) {
            // New drops only in the first frame of a splash.
            m_pDropManager->m_fSplashAmount = s;
            m_pDropManager->m_uiEmissionMask = 0xFFFF;
            m_pWaterDropScene->SetMode(kSceneModeDrops);
            m_bSplashActive = true;
        } else {
            // The emission mask stays on for the rest of the splash, so the amount has to go to 0
            // to keep further drops from being added.
            m_pDropManager->m_fSplashAmount = 0.0f;
        }
        // Stays at 1 until the timer falls below 0.1, then drops in a straight line: a timer of
        // 0.05 gives a fade of 0.5.
        m_pDropManager->m_fFade = std::clamp(m_fSplashTimer / 0.1f, 0.0f, 1.0f);
    } else if (m_bSplashActive) {
        // Runs once when a splash runs out, since the flag is cleared at the end. The drop set is
        // told to reset so that the next splash does not carry on with the old drops.
        m_pDropManager->m_uiEmissionMask = 0;
        m_pDropManager->m_dropSet.m_bResetPositions = true;
        m_pDropManager->m_dropSet.m_bResetLifetimes = true;
        m_pWaterDropScene->SetMode(0);
        m_bSplashActive = false;
    }

    GCLib::GraphicComponentInterface* graphics = m_pVehicle->GetGraphicComponent();
    if (!graphics) return;
    GCLib::GraphicComponentInterface* body = graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey);
    GCLib::GraphicBehaviourInterface* exterior = body ? body->FindBehaviour(kWiperBehaviour) : nullptr;
    const float since = time - m_fSplashStartTime;
    // The time counts from the splash's start, while the timer counts from the last water. After a
    // single brief splash the timer ends first, at about 5 s; kWipeUntil matters when continued
    // water keeps the timer up.
    const bool splashing = m_fSplashTimer > 0.0f && since > kWipeAfter && since < kWipeUntil;
    // A sweep already under way keeps the wipers running until its phase is back at 0, so they do
    // not stop halfway across the glass.
    const bool run = splashing || cockpit->GetWiperSweep(0).phase > 0.0f;
    if (run) cockpit->StartWipers();
    else cockpit->StopWipers();
    if (exterior) exterior->SetEnabled(run);
}

} // namespace GraphicModule
