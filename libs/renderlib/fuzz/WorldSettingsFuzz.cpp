// Fuzz entry: any bytes as the binary image of a world-settings file, read into its list
// of settings (each kind picked by its "ClassID"), and as an environment file that may hold
// such a list itself, normalised as the world does. Every setting then takes an object's
// meshes in and out, selects, holds a material and writes into it, and everything read is
// released. Damaged or hostile
// data must never reach outside what it holds.
#include <cstddef>
#include <cstdint>

#include "libs/renderlib/settings/MaterialWorldSetting.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Material.h"

namespace {

void Exercise(RenderLib::WorldSettingContainer& list, ZUN::CObject3d* object, ZUN::Material* material)
{
    ZUN::TManager<ZUN::CObject3d> objects;
    objects.Add(object);
    list.AddObjects(objects);
    list.Apply();
    list.RemoveObjects(objects);
    for (size_t i = 0; i < list.GetCount(); ++i) {
        auto* setting = dynamic_cast<RenderLib::MaterialWorldSetting*>(list.GetAt(i));
        if (!setting) continue;
        setting->IsSelected(object);
        setting->AddMaterial(material);
    }
    list.Apply();
    list.FindByClassId(ZUN::CObjectId("WorldLighSettings"));
    list.ReleaseMaterials();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZUN::CObject3d* object = [] {
        auto* o = new ZUN::CObject3d();
        ZUN::ObjectRef::AddRef(o);
        o->SetId(ZUN::CObjectId("Tree").Get64());
        o->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText("Forest"));
        return o;
    }();
    static ZUN::Material* material = [] {
        auto* m = new ZUN::Material(ZUN::Material::kClassEffectMaterial);
        ZUN::ObjectRef::AddRef(m);
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(0x6352236Bu), 16);
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(0x3DC3B360u), 8);
        object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m)).Get());
        return m;
    }();
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        auto* list = static_cast<RenderLib::WorldSettingContainer*>(XmlMetadataSerializer().ReadRootObject(
            doc->GetRootElement(), RenderLib::WorldSettingContainer::GetMetaClass()));
        if (list) Exercise(*list, object, material);
        RenderLib::WorldSettingContainer::Destroy(list);

        auto* env = static_cast<RenderLib::SceneEnvSettings*>(XmlMetadataSerializer().ReadRootObject(
            doc->GetRootElement(), RenderLib::SceneEnvSettings::GetMetaClass()));
        if (env) {
            env->Normalize();
            if (RenderLib::WorldSettingContainer* held = env->GetWorldSettingContainer())
                Exercise(*held, object, material);
            RenderLib::SceneEnvSettings::GetMetaClass()->GetInstancer()->Destroy(env);
        }
    }
    mng->Close(doc);
    return 0;
}
