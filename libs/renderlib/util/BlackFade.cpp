/*
 * Writes one fade value into three parameters of every effect material on an object's meshes.
 */
#include "libs/renderlib/util/BlackFade.h"

#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

void SetBlackFade(ZUN::CObject3d* object, float value)
{
    if (!object || !object->GetMeshArray()) return;
    // The named fade and the two fixed ones the effects read it under.
    static const ZUN::Graphics::ParamSemantic kFades[] = {ZUN::Graphics::ParamSemantic("g_fBlackFade"),
                                                          ZUN::Graphics::ParamSemantic::FromId(0x4024BAD3u),
                                                          ZUN::Graphics::ParamSemantic::FromId(0x46D51B85u)};
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
        // A null mesh entry gives a null material, and the next test skips both.
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!material || material->GetClassId() != ZUN::Material::kClassEffectMaterial) continue;
        // The result of each call is ignored, so a parameter that fails does not keep the others
        // from being set.
        for (const ZUN::Graphics::ParamSemantic& fade : kFades) material->SetFloatParam(fade, &value);
    }
}
