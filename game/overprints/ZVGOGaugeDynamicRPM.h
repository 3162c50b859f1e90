// The dashboard gauge over the race: a movie of its own (the car's "GaugeName", opened by the
// base overprint) with the rev and turbo needles, the speed and gear read-outs, the driving
// aids' lights, the gear-change light and the unit pictures, each fed from the target car.
// While the car's electrics short-circuit, the base overprint takes single elements over:
// their controllers then leave them alone.
#pragma once
#include <cstdint>

#include "game/overprints/GaugeControllers.h"
#include "libs/plixplayer/View.h"
#include "libs/widget/Image.h"
#include "libs/widget/racing/Gear.h"
#include "libs/widget/racing/Needle.h"
#include "libs/widget/racing/Speed.h"

namespace DB {
class Vehicle;
}
namespace cameralib {
class CXR_Camera;
}

class CXR_ZVGOGaugeDynamicRPM : public CXR_ZView {
public:
    // What the short circuit holds, by element.
    enum Held : int32_t { kHeldGear, kHeldSpeed, kHeldRevNeedle, kHeldTurboNeedle, kHeldChangeLight, kHeldCount };
    // Revolutions a minute in one radian a second (60 / 2 pi).
    static constexpr float kRpmPerRadian = 9.549296f;

    explicit CXR_ZVGOGaugeDynamicRPM(CXR_ZFlashFile* movie);
    ~CXR_ZVGOGaugeDynamicRPM() override;

    // Advanced and drawn only while the HUD is shown, the camera shows the gauge and the
    // player's gauge option is on.
    bool OnBeforeFrame(float dt) override;
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    bool OnInputPress(const SInputMessage&) override { return true; }
    bool OnInputRelease(const SInputMessage&) override { return true; }
    int32_t OnTransition(CXR_ZTransitionSlot&) override { return -1; }
    bool IsReady() override { return true; }

    // The car the gauge shows (null: none); its database record gives the gear-change speed.
    void SetVehicle(CXR_BaseVehicle* vehicle);
    CXR_BaseVehicle* GetVehicle() const { return m_pVehicle; }
    void SetMovieKey(int32_t key) { m_iMovieKey = key; }
    int32_t GetMovieKey() const { return m_iMovieKey; }
    // Closes the gauge's movie (and so this view) in its player.
    void CloseGaugeMovie();
    void SetKilometreUnit(bool on);
    bool IsKilometreUnit() const { return m_bKilometreUnit; }
    void SetGaugeShown(bool on) { m_bGaugeShown = on; }
    bool IsGaugeShown() const { return m_bGaugeShown; }
    // Whether the race camera leaves the gauge out: each update reads it from the race's
    // active camera.
    void SetCameraHidesGauge(bool on) { m_bCameraHidesGauge = on; }
    bool IsCameraHidingGauge() const { return m_bCameraHidesGauge; }
    // A camera that does not show the race's interface hides the gauge; no camera hides
    // nothing.
    static bool CameraHidesGauge(const cameralib::CXR_Camera* camera);

    void SetHeld(Held element, bool held) { m_abHeld[element] = held; }
    bool IsHeld(Held element) const { return m_abHeld[element]; }
    void ReleaseAll();

    Widgets::Image& GetChangeLight() { return m_oChangeLight; }
    Widgets::Image& GetLimiter() { return m_oLimiter; }
    Widgets::Racing::Speed& GetSpeed() { return m_oSpeed; }
    Widgets::Racing::Gear& GetGear() { return m_oGear; }
    Widgets::Racing::Needle& GetRevNeedle() { return m_oRevNeedle; }
    Widgets::Racing::Needle& GetTurboNeedle() { return m_oTurboNeedle; }
    Widgets::Image& GetMileImage() { return m_oMph; }
    Widgets::Image& GetKilometreImage() { return m_oKmh; }
    SpeedController& GetSpeedController() { return m_oSpeedController; }
    GearController& GetGearController() { return m_oGearController; }
    NeedleController& GetRevNeedleController() { return m_oRevNeedleController; }

private:
    void ShowUnitImages();

    Widgets::Image m_oAbs;
    Widgets::Image m_oTcs;
    Widgets::Image m_oEsc;
    Widgets::Image m_oDecoration;
    Widgets::Image m_oChangeLight;
    Widgets::Image m_oLimiter;
    Widgets::Racing::Speed m_oSpeed;
    Widgets::Racing::Gear m_oGear;
    Widgets::Image m_oDisplay;
    Widgets::Image m_oRevPivot;
    Widgets::Image m_oTurboPivot;
    Widgets::Racing::Needle m_oRevNeedle;
    Widgets::Racing::Needle m_oTurboNeedle;
    Widgets::Image m_oMph;
    Widgets::Image m_oKmh;
    AbsLightController m_oAbsController;
    TcsLightController m_oTcsController;
    EscLightController m_oEscController;
    SpeedController m_oSpeedController;
    GearController m_oGearController;
    NeedleController m_oRevNeedleController;
    NeedleController m_oTurboNeedleController;

    CXR_BaseVehicle* m_pVehicle = nullptr;
    const DB::Vehicle* m_pRecord = nullptr;
    int32_t m_iMovieKey = 0;
    bool m_bCameraHidesGauge = false;
    bool m_bKilometreUnit = false;
    bool m_bGaugeShown = false;
    bool m_abHeld[kHeldCount] = {};
};
