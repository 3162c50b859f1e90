// Meshes: each holds the material it is drawn with, and objects hold their meshes until
// they go.
#include "platform/render/Mesh.h"
#include "platform/render/HeatDistortionMaterial.h"
#include "platform/render/MaterialManager.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

#include <gtest/gtest.h>

using namespace ZUN;

TEST(Mesh, ObjectsHoldTheirMeshesAndMeshesTheirMaterials)
{
    const int64_t before = CRenderObject::GetLiveCount();
    {
        auto* material = new Material();
        ObjectRef::AddRef(material);
        auto* object = new CObject3d();
        ObjectRef::AddRef(object);
        EXPECT_EQ(nullptr, object->GetMeshArray());
        {
            TRef<CMesh> first(new CMesh(material));
            TRef<CMesh> second(new CMesh());
            object->AddMesh(first.Get());
            object->AddMesh(second.Get());
            object->AddMesh(nullptr);
            second->SetMaterial(material);
            second->SetMaterial(nullptr);
        }
        ASSERT_NE(nullptr, object->GetMeshArray());
        ASSERT_EQ(2u, object->GetMeshArray()->size());
        EXPECT_EQ(material, (*object->GetMeshArray())[0]->GetMaterial());
        EXPECT_EQ(nullptr, (*object->GetMeshArray())[1]->GetMaterial());
        EXPECT_EQ(2, material->GetRefCount());
        ObjectRef::Release(object);
        EXPECT_EQ(1, material->GetRefCount());
        ObjectRef::Release(material);
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount());
}

TEST(Mesh, RenderDrawsEveryPassOfItsMaterialAndTellsTheMaterial)
{
    CRenderDevice device;
    device.DeclareEffect("Shimmer.fx", "Bend:2");
    TRef<IHeatDistorsionMaterial> material(static_cast<IHeatDistorsionMaterial*>(
        CMaterialManager::Create(IHeatDistorsionMaterial::kClassId, 0)));
    ASSERT_TRUE(material);
    ObjectRef::Release(material.Get()); // the holder keeps the one reference
    ASSERT_TRUE(material->Initialize(&device, "Shimmer.fx"));
    TRef<CMesh> mesh(new CMesh(material.Get()));
    mesh->SetGeometry(CMesh::kTriangleStrip, 4, 4, 2);

    CRenderDeviceStateContext closed;
    EXPECT_EQ(0, mesh->Render(&closed)) << "no device to draw on";
    material->SetScale({2.0f, 3.0f});
    material->SetTimeScale(1.5f);
    material->SetStrength(0.25f);
    device.BeginFrame();
    CRenderDeviceStateContext context(&device);
    EXPECT_EQ(1, mesh->Render(&context));
    size_t draws = 0;
    for (const RenderEvent& e : device.GetEvents())
        if (e.kind == RenderEventKind::kDraw) {
            ++draws;
            EXPECT_EQ(2u, e.value);
        }
    EXPECT_EQ(2u, draws) << "one draw per pass";
    ASSERT_EQ(1u, material->GetDraws().size()) << "the material notes each mesh draw once";
    EXPECT_EQ(3.0f, material->GetDraws()[0].scale.y);
    EXPECT_EQ(1.5f, material->GetDraws()[0].timeScale);
    EXPECT_EQ(0.25f, material->GetDraws()[0].strength);

    // Another class gets the plain effect material; a refused creation gives none.
    TRef<Material> plain(CMaterialManager::Create(0xAAD71FACu, 1));
    ObjectRef::Release(plain.Get());
    EXPECT_EQ(0xAAD71FACu, plain->GetClassId());
    EXPECT_EQ(nullptr, dynamic_cast<IHeatDistorsionMaterial*>(plain.Get()));
    CMaterialManager::SetCreateFilter([](uint32_t) { return false; });
    EXPECT_EQ(nullptr, CMaterialManager::Create(IHeatDistorsionMaterial::kClassId, 0));
    CMaterialManager::SetCreateFilter(nullptr);
}

TEST(Mesh, UnknownParametersAreSetByTheirIndexAndTheDeviceInvertsItsProjection)
{
    Material material;
    ASSERT_TRUE(material.AddUnknownParam(Graphics::ParamSemantic("SECOND"), 4));
    ASSERT_TRUE(material.AddUnknownParam(Graphics::ParamSemantic("FIRST"), 12));
    const int32_t at = material.GetUnknownParamIndex(Graphics::ParamSemantic("FIRST"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(-1, material.GetUnknownParamIndex(Graphics::ParamSemantic("NONE")));
    const float v[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_TRUE(material.SetUnknownParamRawByIndex(at, v, sizeof v));
    float out[3] = {};
    material.GetUnknownParamRaw(Graphics::ParamSemantic("FIRST"), out, sizeof out);
    EXPECT_EQ(3.0f, out[2]);
    float other = -1.0f;
    material.GetUnknownParamRaw(Graphics::ParamSemantic("SECOND"), &other, 4);
    EXPECT_EQ(0.0f, other) << "the copy stops at the parameter's size";
    EXPECT_FALSE(material.SetUnknownParamRawByIndex(-1, v, 4));
    EXPECT_FALSE(material.SetUnknownParamRawByIndex(2, v, 4));

    CRenderDevice device;
    GMatrix projection = GMatrix::IDENTITY;
    D3DXMatrixScaling(&projection, 2.0f, 4.0f, 0.5f);
    device.SetTransform(kTransformProjection, projection);
    const GMatrix& inverse = device.GetTransform(kTransformInverseProjection);
    EXPECT_FLOAT_EQ(0.5f, inverse.m[0][0]);
    EXPECT_FLOAT_EQ(0.25f, inverse.m[1][1]);
    EXPECT_FLOAT_EQ(2.0f, inverse.m[2][2]);
}
