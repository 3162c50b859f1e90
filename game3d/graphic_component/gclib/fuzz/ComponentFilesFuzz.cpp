// Fuzz entry: any bytes as the two configuration images of a graphic component (a 4-byte
// little-endian length, the graphic configuration's binary image of that length, then the
// behaviour configuration's image), built in a small world holding a car's objects, prepared,
// updated, faded, reset and released through the synchronisation point. Damaged or hostile
// files must never reach outside what they hold.
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"

namespace {

// Builds a car in miniature: a chassis mesh with an opacity parameter and a resource slot, a wheel
// as its child, and one texture, each under a name or id by which it can be looked up.
ZUN::CWorld* MakeWorld()
{
    auto* world = MemNew<ZUN::CWorld>();
    // This reference isn't given back, so the world lasts as long as the process.
    ZUN::ObjectRef::AddRef(world);
    auto* material = new ZUN::Material();
    material->SetNameId(ZUN::Hash64("Paint@Car"));
    material->AddParam(ZUN::Graphics::ParamSemantic::FromId(GCLib::GraphicComponent::kOpacityParameter), 16);
    material->AddResourceSlot(ZUN::Graphics::ParamSemantic::FromId(0x264084FEu));
    auto* chassis = new ZUN::CLODModel3d();
    chassis->SetId(ZUN::CObjectId("CHASSIS@Car").Get64());
    chassis->AddMesh(new ZUN::CMesh(material));
    auto* wheel = new ZUN::CLODModel3d(ZUN::CLODModel3d::kClassLODModelSecond);
    wheel->SetId(ZUN::CObjectId("WHEEL_FL").Get64());
    chassis->AddChild(wheel);
    world->GetObjectManager().Add(chassis);
    world->GetObjectManager().Add(wheel);
    auto* texture = new ZUN::CTexture2D();
    texture->SetNameId(ZUN::Hash64("Livery"));
    world->GetTextureManager().Add(texture);
    return world;
}

// Gives null when the document can't be opened, the image doesn't load or there is no root
// element. The record is used after the document is closed.
template <typename T>
T* ReadImage(const uint8_t* data, size_t size, const char* name)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(name, true);
    T* record = nullptr;
    // The cast is unchecked: it relies on the reader building the class that the meta class
    // describes.
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement())
        record = static_cast<T*>(XmlMetadataSerializer().ReadRootObject(doc->GetRootElement(), T::GetMetaClass()));
    mng->Close(doc);
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call and shared by later ones, so changes made to its objects carry over
    // from one input to the next.
    static ZUN::CWorld* world = MakeWorld();
    if (size < 4) return 0;
    // Each byte is widened before the shift, so a high top byte can't run into the sign bit of an
    // int. Bytes 05 01 00 00 give 261.
    const size_t first = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    // Subtracting can't wrap because size is at least 4 here. With 10 bytes, a length of 6 passes
    // and leaves an empty behaviour image.
    if (first > size - 4) return 0;
    auto* graphic = ReadImage<GCLib::sGraphicConfig>(data + 4, first, "FuzzGraphic.xml");
    if (!graphic) return 0;
    auto* graphicHandle = new GCLib::GraphicConfigHandle();
    graphicHandle->Adopt("FuzzGraphic.xml", graphic, nullptr);

    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager::Instance().Start(&threads, 16);
    GCLib::GraphicComponentInterface* component =
        GCLib::CreateGraphicComponent(graphicHandle->GetClassId(), &threads);
    // An id the factory doesn't know falls back to the plain component, so the rest of the input
    // is still exercised.
    if (!component) component = GCLib::CreateGraphicComponent(GCLib::GraphicComponent::kClassId, &threads);
    component->Build(graphicHandle, world);

    // May be null; the result of Adopt decides whether the component receives the handle or it is
    // deleted here.
    auto* behaviours = ReadImage<GCLib::sGraphicBehaviourConfig>(data + 4 + first, size - 4 - first, "FuzzBehaviour.xml");
    auto* behaviourHandle = new GCLib::BehaviourConfigHandle();
    if (behaviourHandle->Adopt("FuzzBehaviour.xml", behaviours)) component->ApplyBehaviourConfig(behaviourHandle);
    else delete behaviourHandle;

    // The component holds a pointer to this, so it is declared outside the loop and outlives the
    // release below.
    GCLib::BehaviourInput input;
    component->SetInput(&input);
    component->Prepare();
    for (size_t i = 0; i < 4; ++i) {
        // The four rounds pass activation values 0, 1, 2, 0, opacities 0, 60, 120, 180 and levels
        // 0 to 3, and hide the component in the second and fourth.
        component->SetGroupActivation(ZUN::Hash64("Main"), int32_t(i % 3));
        component->Update(float(i), 0.0f, nullptr);
        component->PostUpdate(float(i), 0.0f, nullptr);
        component->SetOpacity(uint8_t(i * 60));
        component->SetHidden((i & 1) != 0);
        component->ForceLod(int32_t(i));
        // Runs the synchronisation point in each round, so buffered writes are applied between
        // updates.
        threads.RunFrame();
    }
    component->Reset();
    component->SetLowQualityLod(1);
    component->Release();
    // One more frame after the release lets the synchronisation point finish what the component
    // left to it.
    threads.RunFrame();
    // The manager is a singleton started on the local thread manager, so it must be stopped before
    // that goes out of scope and before the next input starts it again.
    GCLib::BufferControllersManager::Instance().Stop();
    return 0;
}
