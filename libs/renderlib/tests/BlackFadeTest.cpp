// The menu scenes' fade to black: every effect material of an object's meshes takes the
// value in each fade parameter it declares.
#include <gtest/gtest.h>

#include "libs/renderlib/util/BlackFade.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

using ZUN::Graphics::ParamSemantic;

namespace {

// One parameter is given by name and two by id alone. They are separate: a material may declare
// any subset of them, and the fade must fill each one that is present.
const ParamSemantic kNamed("g_fBlackFade");
const ParamSemantic kFirst = ParamSemantic::FromId(0x4024BAD3u);
const ParamSemantic kSecond = ParamSemantic::FromId(0x46D51B85u);

ZUN::TRef<ZUN::Material> MakeMaterial(uint32_t classId, std::initializer_list<ParamSemantic> params)
{
    ZUN::TRef<ZUN::Material> material(new ZUN::Material(classId));
    // A start value no fade in these tests uses, so an untouched parameter can be told from a
    // written one.
    const float start = -1.0f;
    for (const ParamSemantic& p : params) material->AddParam(p, 4, &start);
    return material;
}

float Read(const ZUN::Material& material, ParamSemantic semantic)
{
    // Differs from both the start value and the fades, so a parameter that was not found cannot
    // pass for one that was.
    float value = -2.0f;
    material.FindFloatParam(semantic, &value);
    return value;
}

} // namespace

TEST(BlackFade, EveryEffectMaterialOfTheObjectTakesTheValue)
{
    ZUN::TRef<ZUN::Material> all = MakeMaterial(ZUN::Material::kClassEffectMaterial, {kNamed, kFirst, kSecond});
    ZUN::TRef<ZUN::Material> some = MakeMaterial(ZUN::Material::kClassEffectMaterial, {kSecond});
    ZUN::TRef<ZUN::Material> other = MakeMaterial(0x12345678u, {kNamed, kFirst, kSecond});
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    // The temporary reference to each mesh ends with the statement, which leaves the object as the
    // mesh's holder.
    for (ZUN::Material* m : {all.Get(), some.Get(), other.Get()})
        object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m)).Get());
    object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh()).Get()); // no material

    SetBlackFade(object.Get(), 0.25f);
    EXPECT_EQ(Read(*all, kNamed), 0.25f);
    EXPECT_EQ(Read(*all, kFirst), 0.25f);
    EXPECT_EQ(Read(*all, kSecond), 0.25f);
    EXPECT_EQ(Read(*some, kSecond), 0.25f);
    EXPECT_FALSE(some->HasParam(kNamed)) << "a parameter the material lacks is not added";
    EXPECT_EQ(Read(*other, kNamed), -1.0f) << "not an effect material";

    ZUN::TRef<ZUN::CObject3d> bare(new ZUN::CObject3d());
    SetBlackFade(bare.Get(), 1.0f); // no meshes: nothing to do
    SetBlackFade(nullptr, 1.0f);
    // The call must not create a mesh array on an object that had none; a null object is accepted
    // as well.
    EXPECT_EQ(bare->GetMeshArray(), nullptr);
}
