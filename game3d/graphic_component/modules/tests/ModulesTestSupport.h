// Shared by the graphic module tests: a component that holds an input, children and named
// behaviours, a behaviour that does nothing, and a race world with a camera.
#pragma once
#include <map>
#include <memory>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Camera.h"

namespace moduletest {

class Behaviour : public GCLib::GraphicBehaviourInterface {
public:
    uint32_t GetClassId() const override { return 0x7E57u; }
    void Update(GCLib::BehaviourInput*) override {}
};

class Component : public GCLib::GraphicComponentInterface {
public:
    GCLib::BehaviourInput* GetInput() const override { return m_pInput; }
    void SetInput(GCLib::BehaviourInput* input) override { m_pInput = input; }
    GCLib::GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const override
    {
        auto it = children.find(id.Get64());
        return it == children.end() ? nullptr : it->second;
    }
    GCLib::GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const override
    {
        auto it = behaviours.find(nameHash);
        return it == behaviours.end() ? nullptr : it->second;
    }
    std::map<uint64_t, GCLib::GraphicComponentInterface*> children;
    std::map<uint64_t, GCLib::GraphicBehaviourInterface*> behaviours;

private:
    GCLib::BehaviourInput* m_pInput = nullptr;
};

// A race world whose current camera stands at the origin looking along +z.
struct CameraWorld {
    CameraWorld()
    {
        world = MemNew<ZUN::CGameWorld>();
        ZUN::ObjectRef::AddRef(world);
        camera = new ZUN::CCamera();
        ZUN::ObjectRef::AddRef(camera);
        camera->SetProjection(0.785398f, 16.0f / 9.0f, 0.1f, 1000.0f);
        world->SetCurrentCamera(camera);
    }
    ~CameraWorld()
    {
        world->SetCurrentCamera(nullptr);
        ZUN::ObjectRef::Release(camera);
        ZUN::ObjectRef::Release(world);
    }
    CameraWorld(const CameraWorld&) = delete;
    CameraWorld& operator=(const CameraWorld&) = delete;
    ZUN::CGameWorld* world = nullptr;
    ZUN::CCamera* camera = nullptr;
};

// The frame every vehicle reads in a test, set by the test.
inline CXR_GraphicsManager::SVehicleFrame& TestFrame()
{
    static CXR_GraphicsManager::SVehicleFrame frame;
    return frame;
}
inline void ReadTestFrame(const CXR_BaseVehicle&, CXR_GraphicsManager::SVehicleFrame* frame) { *frame = TestFrame(); }

} // namespace moduletest
