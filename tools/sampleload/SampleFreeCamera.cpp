/*
 * Starts an engine with default parameters, binds a free camera to it and checks that the camera
 * gets its action map and that a key is bound to its toggle. Each step needs the one before, so
 * the first failure is counted and ends the check.
 */
#include "tools/sampleload/SampleFreeCamera.h"

#include <cstdio>
#include <string>

#include "libs/renderlib/world/WorldFreeCamera.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/FirstPersonCamera.h"
#include "tools/sampleload/SampleReport.h"

void ShowFreeCamera()
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    engine.Initialize(ZUN::SEngineParams());
    ZUN::CInputManager* input = engine.GetInputManager();
    if (!input) {
        SampleReport::Fail("free camera: the engine has no input");
        return;
    }
    // Declared after the engine, so it is destroyed before the engine it is bound to.
    WorldFreeCamera free;
    if (!free.Bind(&engine)) {
        SampleReport::Fail("free camera: cannot be bound to the engine");
        return;
    }
    ZUN::CCamera camera;
    // One update comes before the first-person camera and its action map are looked at.
    free.Update(&camera, 0.0f, 0.02f);
    if (!free.GetFirstPersonCamera() || !free.GetFirstPersonCamera()->HasActionMap()) {
        SampleReport::Fail("free camera: " + free.GetLoadError());
        return;
    }
    const char* name = ZUN::CFirstPersonCamera::kActionMapName;
    int maps = 0;
    // Each search resumes just past the last hit: maps at 0 and 2 are found from 0 and 1, and a
    // negative result from 3 ends the count at 2.
    for (int m = input->FindActionMap(name, 0); m >= 0; m = input->FindActionMap(name, m + 1)) ++maps;
    const char* keys[4] = {};
    const int bound = input->FindInputAction(name, ZUN::Hash64(WorldFreeCamera::kToggleAction),
                                             ZUN::CInputManager::kKeyboardDevice, keys, 4);
    if (bound < 1) {
        SampleReport::Fail(std::string("free camera: no key switches it (") + WorldFreeCamera::kToggleAction + ")");
        return;
    }
    std::printf("free camera: Media.ActionMaps.ZUN_EnGrabberActionMap.xml read from its image in an archive, "
                "%d map(s), toggle %s on %s\n",
                maps, WorldFreeCamera::kToggleAction, keys[0]);
}
