// Fuzz entry: any bytes as the binary image of a world XML, read into its records and
// configured into a world: every section and scene the records name is created or skipped,
// and a frame runs with them. The same bytes are read as the world's environment first, so
// the thresholds and camera it gives meet the sections. Damaged or hostile data must never
// reach outside what it holds.
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/WorldManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CEngine* engine = new ZUN::CEngine(ZUN::SEngineParams());
    static RenderLib::PrivateRenderTargetManager* targets = [] {
        auto* t = new RenderLib::PrivateRenderTargetManager();
        t->Initialize(engine, RenderLib::RenderTargetSettings());
        return t;
    }();
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        auto* record = static_cast<RenderLib::sWorldXmlConfigXML*>(XmlMetadataSerializer().ReadRootObject(
            doc->GetRootElement(), RenderLib::sWorldXmlConfigXML::GetMetaClass()));
        auto* env = static_cast<RenderLib::SceneEnvSettings*>(XmlMetadataSerializer().ReadRootObject(
            doc->GetRootElement(), RenderLib::SceneEnvSettings::GetMetaClass()));
        auto* world = MemNew<RenderLib::Base3dWorld>();
        ZUN::ObjectRef::AddRef(world);
        world->SetSceneEnvSettings(env);
        if (world->AttachToEngine(engine, targets)) {
            engine->GetWorldManager()->AddWorld(world);
            if (world->TakeConfiguration(record)) {
                for (const RenderLib::sWorldSceneXML& scene : world->GetConfiguration()->Scene)
                    world->CreateSceneFromConfig(scene.Type.c_str(), scene.Type.c_str(), nullptr);
            }
            engine->RunFrame(0.0f, 0.5f);
            world->Clear();
            engine->RunFrame(0.0f, 0.5f);
            engine->GetWorldManager()->RemoveWorld(world);
        } else if (record) {
            RenderLib::sWorldXmlConfigXML::GetMetaClass()->GetInstancer()->Destroy(record);
        }
        ZUN::ObjectRef::Release(world);
    }
    mng->Close(doc);
    return 0;
}
