// Places the 3D sound listener from the race camera and the car it follows: the race hands
// the camera's pose and type each frame, and the record goes to the game sound manager.
// The listener kind of a camera type is also what each car's sound input is told.
#pragma once
#include "game/audio/RaceSoundListener.h"
#include "libs/gamelib/ISoundInputProvider.h"
#include "platform/engine/Math.h"

class CIReference;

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

    void SetCamera(const Camera& camera) { m_camera = camera; }
    // The body of the car the camera follows; null: no listener update.
    void SetFollowed(const CIReference* followed) { m_pFollowed = followed; }
    // Hands the record to the game sound manager, only with a followed car.
    void Update(float dt) override;
    void Attach() override {}

private:
    Camera m_camera;
    const CIReference* m_pFollowed = nullptr;
};
