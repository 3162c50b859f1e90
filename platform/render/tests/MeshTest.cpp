// Meshes: each holds the material it is drawn with, and objects hold their meshes until
// they go.
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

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
