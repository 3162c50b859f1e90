/*
 * Drives a dashboard movie from one target car. The constructor ties each controller to its
 * widget, OnObjectEvent binds the movie's placed objects to those widgets, SetVehicle points the
 * controllers at the car, and Update then refreshes the read-outs. Update also stores whether the
 * race camera hides the gauge, and OnBeforeFrame reads that flag with the show count and the gauge
 * option. The held flags make Update skip single elements without stopping the rest.
 */
#include "game/overprints/ZVGOGaugeDynamicRPM.h"

#include "game/overprints/OverprintVisibility.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"

CXR_ZVGOGaugeDynamicRPM::CXR_ZVGOGaugeDynamicRPM(CXR_ZFlashFile* movie)
    : CXR_ZView(movie), m_oAbs("IMG_abs_on"), m_oTcs("IMG_tcs_on"), m_oEsc("IMG_esc_on"), m_oDecoration("IMG_gfx2"),
      m_oChangeLight("IMG_change_point"), m_oLimiter("IMG_limiter"), m_oSpeed("TXT_Speed"), m_oGear("TXT_gear", true),
      m_oDisplay("IMG_sfdisplay"), m_oRevPivot("IMG_pivot"), m_oTurboPivot("IMG_pivotturbo"),
      m_oRevNeedle("IMG_lancetta"), m_oTurboNeedle("IMG_lancetta_turbo"), m_oMph("IMG_mph"), m_oKmh("IMG_kmh")
{
    // The controllers keep working on this view's own members. The class declares the widgets
    // before the controllers, so they are built first and destroyed last; keep that order.
    m_oAbsController.SetWidget(&m_oAbs);
    m_oTcsController.SetWidget(&m_oTcs);
    m_oEscController.SetWidget(&m_oEsc);
    m_oSpeedController.SetWidget(&m_oSpeed);
    m_oGearController.SetWidget(&m_oGear);
    // Gear index 0 then reads "R"; without this the controller shows "N" for it, as for index 1.
    m_oGearController.SetShowReverse(true);
    // Starting centres only: a pivot picture found in the movie replaces them in OnObjectEvent.
    m_oRevNeedle.SetCentre(-72.5f, -0.5f);
    m_oTurboNeedle.SetCentre(-25.5f, -1.0f);
    m_oRevNeedleController.SetSource(0);
    m_oTurboNeedleController.SetSource(1);
    m_oRevNeedleController.SetWidget(&m_oRevNeedle);
    m_oTurboNeedleController.SetWidget(&m_oTurboNeedle);
    // Under every other overprint of the race, at its own depth.
    if (CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr) player->SetMovieOrder(movie, 0, movie->GetPosition());
    // The kilometre flag is still false here, so the mile picture starts visible and the kilometre
    // one hidden.
    ShowUnitImages();
}

CXR_ZVGOGaugeDynamicRPM::~CXR_ZVGOGaugeDynamicRPM() = default;

// The car is kept as a plain pointer and not owned, and Update reads through it, so set another
// car or null before it is destroyed. Null also drops the record, after which Update leaves the
// gear-change light alone.
void CXR_ZVGOGaugeDynamicRPM::SetVehicle(CXR_BaseVehicle* vehicle)
{
    m_pVehicle = vehicle;
    m_pRecord = vehicle ? DB::FindVehicle(vehicle->m_oVehicle) : nullptr;
    m_oAbsController.SetTarget(vehicle);
    m_oTcsController.SetTarget(vehicle);
    m_oEscController.SetTarget(vehicle);
    m_oSpeedController.SetTarget(vehicle);
    m_oGearController.SetTarget(vehicle);
    m_oRevNeedleController.SetTarget(vehicle);
    m_oTurboNeedleController.SetTarget(vehicle);
}

void CXR_ZVGOGaugeDynamicRPM::CloseGaugeMovie()
{
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr;
    // The key is copied and cleared before the close, since no member may be touched after it; a
    // repeated call with key 0 does nothing.
    const int32_t key = m_iMovieKey;
    m_iMovieKey = 0;
    // Closing the movie releases this view: nothing of it is touched afterwards.
    if (player && key) player->CloseMovie(key);
}

void CXR_ZVGOGaugeDynamicRPM::SetKilometreUnit(bool on)
{
    m_bKilometreUnit = on;
    m_oSpeed.SetUnit(on ? Widgets::Racing::Speed::kKmh : Widgets::Racing::Speed::kMph, 3);
    // The controller counts units the other way round from the flag: 0 is kilometres, 1 is miles.
    m_oSpeedController.SetUnits(on ? 0 : 1);
    ShowUnitImages();
}

void CXR_ZVGOGaugeDynamicRPM::ShowUnitImages()
{
    m_oMph.SetVisible(!m_bKilometreUnit);
    m_oKmh.SetVisible(m_bKilometreUnit);
}

void CXR_ZVGOGaugeDynamicRPM::ReleaseAll()
{
    for (bool& held : m_abHeld) held = false;
}

bool CXR_ZVGOGaugeDynamicRPM::OnBeforeFrame(float)
{
    return Overprints::GetShowCount() > 0 && !m_bCameraHidesGauge && m_bGaugeShown;
}

bool CXR_ZVGOGaugeDynamicRPM::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const first[] = {&m_oMph,    &m_oKmh, &m_oRevNeedle, &m_oTurboNeedle, &m_oDisplay, &m_oGear,
                                      &m_oAbs,    &m_oTcs, &m_oEsc,       &m_oDecoration,  &m_oSpeed};
    // The first widget to take the object ends the search, so each placed object serves one widget
    // at most.
    for (Widgets::Widget* w : first)
        if (w->Attach(object) || w->Offer(object)) return true;
    // The pivots only mark where the needles turn.
    const std::pair<Widgets::Widget*, Widgets::Racing::Needle*> pivots[] = {{&m_oRevPivot, &m_oRevNeedle},
                                                                            {&m_oTurboPivot, &m_oTurboNeedle}};
    for (const auto& [pivot, needle] : pivots) {
        if (!pivot->Attach(object)) continue;
        // The pivot's own position in the movie becomes the needle's turning point.
        float x = 0.0f, y = 0.0f;
        pivot->GetPosition(&x, &y);
        needle->SetCentre(x, y);
        return true;
    }
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&m_oChangeLight), static_cast<Widgets::Widget*>(&m_oLimiter)})
        if (w->Attach(object) || w->Offer(object)) return true;
    return CXR_ZView::OnObjectEvent(object);
}

// The two null cases go opposite ways: no camera leaves the gauge shown, while a camera without
// parameters hides it.
bool CXR_ZVGOGaugeDynamicRPM::CameraHidesGauge(const cameralib::CXR_Camera* camera)
{
    if (!camera) return false;
    const cameralib::CXR_Camera::SXR_Params* params = camera->GetParams();
    return !params || !params->m_bShowUserInterface;
}

void CXR_ZVGOGaugeDynamicRPM::Update(float dt)
{
    // The race's camera says whether the race's interface goes with its picture: the driving
    // cameras do, the replay's and the finish line's film the cars without it.
    CAbsRace* race = CurrentRace.Get();
    cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr;
    m_bCameraHidesGauge = CameraHidesGauge(cameras ? cameras->GetActiveLeafCamera() : nullptr);
    CXR_ZView::Update(dt);
    // The engine speed comes in radians a second and the change point is compared in revolutions a
    // minute: 600 rad/s makes about 5730, which lights a change point of 5500. While the light is
    // held, or without a car or record, it keeps its last state.
    if (!m_abHeld[kHeldChangeLight] && m_pRecord && m_pVehicle) {
        const CXR_PhysicsComponent* physics = m_pVehicle->GetPhysicsComponent();
        const float rpm = physics ? physics->GetEngine().GetSpeed() * kRpmPerRadian : 0.0f;
        m_oChangeLight.SetVisible(rpm >= m_pRecord->m_fChangePoint);
    }
    m_oLimiter.SetVisible(false);
    if (!m_abHeld[kHeldRevNeedle]) m_oRevNeedleController.Update(dt);
    if (!m_abHeld[kHeldTurboNeedle]) m_oTurboNeedleController.Update(dt);
    // The driving aids' lights have no held flag, so they follow the car even while other elements
    // are held.
    m_oAbsController.Update(dt);
    m_oTcsController.Update(dt);
    m_oEscController.Update(dt);
    if (!m_abHeld[kHeldGear]) m_oGearController.Update(dt);
    if (!m_abHeld[kHeldSpeed]) m_oSpeedController.Update(dt);
}
