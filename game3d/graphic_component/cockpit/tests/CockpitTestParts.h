// Graphic components for the cockpit and car tests: objects by logical name, an id of the
// test's choosing and a Prepare that answers what the test says.
#pragma once
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "platform/render/Object3d.h"

namespace CockpitTest {

class Part : public GCLib::GraphicComponent {
public:
    explicit Part(const char* id = "") { m_id = ZUN::CObjectId(id); }
    bool Prepare() override { return prepares; }
    // A new object under the logical name, kept by the component.
    ZUN::CObject3d* Add(const char* name)
    {
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        AddObject3d(object.Get(), name);
        return object.Get();
    }
    bool prepares = true;
};

} // namespace CockpitTest
