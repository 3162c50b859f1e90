// Places the 3D sound listener from the race camera and the car it follows: each frame it
// reads the race's camera manager (its camera, look-at point and up vector, its eye velocity,
// its look-back flag and the current camera's type) and the race car whose camera target
// the manager follows, and the record goes to the game sound manager. Without a race the
// camera and the followed body are handed by hand. The listener kind of a camera type is
// also what each car's sound input is told.
#pragma once
#include "game/audio/RaceSoundListener.h"
#include "libs/gamelib/ISoundInputProvider.h"
#include "platform/engine/Math.h"

class CAbsRace;
class CIReference;
class CXR_BaseVehicle;
namespace cameralib {
class CXR_CameraMng;
}

class RaceSoundListenerProvider : public ISoundInputProvider {
public:
    struct Camera {
        ZUN::GVector3 position{0, 0, 0};
        ZUN::GVector3 lookAt{0, 0, -1};
        ZUN::GVector3 up{0, 1, 0};
        ZUN::GVector3 extra{0, 0, 0}; // the camera manager's third vector
        bool flag = false;
        int type = -1;
    };

    // Camera types 0 and 1 give 5, 3 gives 2, 4 gives 3, 5 gives 10, 6 gives 7, 7 gives 8,
    // 8 gives 9, any other 1.
    static int GetListenerKind(int cameraType);
    // The view: the unit vector towards the look-at point less its part along the up vector
    // (not renormalised; zero when they are parallel or the camera looks at itself).
    static ZUN::GVector3 ViewVector(const Camera& camera);
    static RaceSoundListener::Input MakeRecord(const CIReference& followed, const Camera& camera);
    // What the listener reads of a camera manager: the context's eye, look-at point and up
    // vector, the eye velocity as the third vector, the look-back flag, the current
    // camera's type.
    static Camera CameraOf(cameralib::CXR_CameraMng& cameras);
    // The race car whose camera target the manager follows (the first match), or null.
    static CXR_BaseVehicle* FollowedVehicle(const CAbsRace& race, cameralib::CXR_CameraMng& cameras);

    // Reads the race's camera manager each frame (not owned; null: what is handed by hand).
    explicit RaceSoundListenerProvider(CAbsRace* race = nullptr) : m_pRace(race) {}

    void SetCamera(const Camera& camera) { m_camera = camera; }
    // The body of the car the camera follows; null: no listener update.
    void SetFollowed(const CIReference* followed) { m_pFollowed = followed; }
    // Hands the record to the game sound manager, only with a followed car. With a race:
    // nothing while it has no camera manager or the camera follows no race car; the
    // followed car's vehicle sound (slot 9), when it has one, becomes the manager's focus
    // first.
    void Update(float dt) override;
    const Camera& GetCamera() const { return m_camera; }
    void Attach() override {}

private:
    CAbsRace* m_pRace = nullptr;
    Camera m_camera;
    const CIReference* m_pFollowed = nullptr;
};
