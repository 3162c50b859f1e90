// A camera manager running whole frames for one followed car and the player's pad, as the
// race drives it: the game writes the car's state, the manager runs the current camera.
#pragma once
#include "PlayerPad.h"
#include "PosedTarget.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "platform/render/Camera.h"

namespace camtest {

struct CameraRig {
    PlayerPad pad;
    PosedTarget car;
    cameralib::CXR_CameraMng::SXR_Params params;
    cameralib::CXR_CameraMng mng;
    ZUN::CCamera engine;
    bool withTarget = true;

    // Takes ownership of the record; call before Start.
    void Add(cameralib::CXR_Camera::SXR_Params* record) { params.AddEntry(record); }
    void Start()
    {
        mng.SetParams(&params);
        mng.Initialise();
        mng.AttachBehaviours(&mng);
    }
    cameralib::CameraContext& Context() { return mng.GetContext(); }
    void Run(float step = 0.1f)
    {
        cameralib::CameraContext& c = Context();
        c.target = withTarget ? &car : nullptr;
        c.targetState.matrix = car.matrix;
        c.targetState.valid = 1;
        cameralib::CameraFrameInput in(&engine, nullptr, step);
        in.inputManager = &pad.input;
        mng.UpdateFrame(in);
    }
    ~CameraRig() { Context().target = nullptr; }
};

} // namespace camtest
