// Shared by the graphic module tests: a component that holds an input, children and named
// behaviours, a behaviour that does nothing, and a race world with a camera.
#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Camera.h"

namespace moduletest {

// For places where some behaviour must exist but its work is of no interest.
class Behaviour : public GCLib::GraphicBehaviourInterface {
public:
    uint32_t GetClassId() const override { return 0x7E57u; }
    void Update(GCLib::BehaviourInput*) override {}
};

// The lookups answer from the public containers, which a test fills directly. All pointers in them
// are borrowed: the component deletes neither children, behaviours, items nor its input.
class Component : public GCLib::GraphicComponentInterface {
public:
    GCLib::BehaviourInput* GetInput() const override { return m_pInput; }
    void SetInput(GCLib::BehaviourInput* input) override { m_pInput = input; }
    GCLib::GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const override
    {
        // Keys are the 64-bit value of the object id, so a test has to insert with Get64() of the
        // same id. A missing key gives null.
        auto it = children.find(id.Get64());
        return it == children.end() ? nullptr : it->second;
    }
    GCLib::GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const override
    {
        auto it = behaviours.find(nameHash);
        return it == behaviours.end() ? nullptr : it->second;
    }
    size_t GetItemCount() const override { return items.size(); }
    // An index past the end gives null instead of reading outside the vector.
    GCLib::GraphicItem* GetItemAt(size_t index) const override { return index < items.size() ? items[index] : nullptr; }
    std::map<uint64_t, GCLib::GraphicComponentInterface*> children;
    std::map<uint64_t, GCLib::GraphicBehaviourInterface*> behaviours;
    std::vector<GCLib::GraphicItem*> items;

private:
    GCLib::BehaviourInput* m_pInput = nullptr;
};

// A race world whose current camera stands at the origin looking along +z.
struct CameraWorld {
    CameraWorld()
    {
        world = MemNew<ZUN::CGameWorld>();
        // The references on the world and the camera are taken by hand here and given back in the
        // destructor.
        ZUN::ObjectRef::AddRef(world);
        camera = new ZUN::CCamera();
        ZUN::ObjectRef::AddRef(camera);
        camera->SetProjection(0.785398f, 16.0f / 9.0f, 0.1f, 1000.0f);
        world->SetCurrentCamera(camera);
    }
    ~CameraWorld()
    {
        // The world lets go of the camera first, so that the releases below act on objects that no
        // longer point at each other.
        world->SetCurrentCamera(nullptr);
        ZUN::ObjectRef::Release(camera);
        ZUN::ObjectRef::Release(world);
    }
    // A copy would release the same two references a second time.
    CameraWorld(const CameraWorld&) = delete;
    CameraWorld& operator=(const CameraWorld&) = delete;
    ZUN::CGameWorld* world = nullptr;
    ZUN::CCamera* camera = nullptr;
};

// The frame every vehicle reads in a test, set by the test.
inline CXR_GraphicsManager::SVehicleFrame& TestFrame()
{
    // One object for the whole program: values set by one test are still there in the next, so a
    // test must set what it reads.
    static CXR_GraphicsManager::SVehicleFrame frame;
    return frame;
}
// Has the shape of a frame reader and ignores which car is asked for, so all cars share one frame.
inline void ReadTestFrame(const CXR_BaseVehicle&, CXR_GraphicsManager::SVehicleFrame* frame) { *frame = TestFrame(); }

// A document written to the test's folder and parsed from its text.
struct Document {
    // The file is written anew on each construction, so two documents that live at the same time
    // need different names.
    explicit Document(const char* text, const char* name = "ModuleList.xml")
    {
        const std::string path = QelTest::TempFolder() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
        const uint32_t options = GetXmlManager()->GetOptions();
        // Text parsing must be on before the document opens on the next line; the former options
        // return right after, which leaves other users of the shared manager unaffected.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        doc = std::make_unique<ScopedXmlDocument>(path.c_str());
        GetXmlManager()->SetOptions(options);
    }
    // Null when the text did not parse; tests assert on it and print Error(). Use the element only
    // while this object lives, since doc holds the document.
    const CXR_XmlElement* Root() const { return doc->GetRoot(); }
    std::string Error() const { return doc->GetDocument() ? doc->GetDocument()->GetLastError() : "not opened"; }
    std::unique_ptr<ScopedXmlDocument> doc;
};

} // namespace moduletest
