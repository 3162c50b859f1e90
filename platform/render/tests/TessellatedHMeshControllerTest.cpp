// The tessellated height-mesh controller of a terrain patch: of its object's sub-meshes it
// finds those the camera's frustum takes in and, of them, those lying wholly on the height
// map's rectangle; the plug-in asks it about the ones it was handed. A world's object whose
// properties ask for it gets one when the archive is built.
#include "platform/render/TessellatedHMeshController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Archive.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

using namespace ZUN;

namespace {

class TessellatedPatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_object = new CObject3d();
        ObjectRef::AddRef(m_object);
        // The object stands 10 m along x: its sub-meshes' boxes are placed by its matrix.
        GMatrix place = GMatrix::IDENTITY;
        place.SetTranslation({10.0f, 0.0f, 0.0f});
        m_object->SetLocalMatrix(place);
        ASSERT_TRUE(TessellatedHMeshController::AttachTo(m_object));
        m_controller = static_cast<TessellatedHMeshController*>(m_object->GetControllerById(TessellatedHMeshController::kControllerId));
        ASSERT_NE(nullptr, m_controller);
        EXPECT_TRUE(TessellatedHMeshController::AttachTo(m_object)) << "a second attach keeps the first";
        EXPECT_EQ(m_controller, m_object->GetControllerById(TessellatedHMeshController::kControllerId));
        // A camera at the origin looking along +z, a right angle across, out to 1000 m.
        m_camera = new CCamera();
        ObjectRef::AddRef(m_camera);
        m_camera->SetProjection(1.5707964f, 1.0f, 0.1f, 1000.0f);
    }
    void TearDown() override
    {
        ObjectRef::Release(m_camera);
        ObjectRef::Release(m_object);
    }
    // A sub-mesh whose box spans x0..x1 and z0..z1 in the object (none without a box).
    CMesh* SubMesh(float x0, float z0, float x1, float z1, bool boxed = true)
    {
        auto* mesh = new CMesh();
        if (boxed) mesh->SetLocalBoundingBoxSingleInstance({{x0, 0.0f, z0}, {x1, 2.0f, z1}});
        m_object->AddMesh(mesh);
        return mesh;
    }

    CObject3d* m_object = nullptr;
    CCamera* m_camera = nullptr;
    TessellatedHMeshController* m_controller = nullptr;
};

TEST_F(TessellatedPatch, FindsTheSubMeshesInSightAndThoseOfThemOnTheHeightMap)
{
    const struct {
        const char* what;
        float x0, z0, x1, z1;
        bool boxed, seen, onMap;
    } cases[] = {
        {"ahead, on the map", -14.0f, 16.0f, -6.0f, 24.0f, true, true, true},
        {"behind the camera", -14.0f, -24.0f, -6.0f, -16.0f, true, false, false},
        {"ahead, across the map's far edge", -14.0f, 43.0f, -6.0f, 51.0f, true, true, false},
        {"ahead, just inside the margin", -14.0f, 40.0f, -6.0f, 49.9f, true, true, true},
        {"ahead, inside the margin's tenth", -14.0f, 40.0f, -6.0f, 49.95f, true, true, false},
        {"far ahead, off the map", -14.0f, 300.0f, -6.0f, 308.0f, true, true, false},
        {"past the far plane", -14.0f, 2000.0f, -6.0f, 2008.0f, true, false, false},
        {"without a box", 0.0f, 0.0f, 0.0f, 0.0f, false, true, false},
    };
    std::vector<CMesh*> meshes;
    for (const auto& c : cases) meshes.push_back(SubMesh(c.x0, c.z0, c.x1, c.z1, c.boxed));
    CGrowableArray<CMesh*> visible, second;
    // The map's rectangle as the section hands it: x0, z0, x1, z1.
    m_controller->FindVisibleMeshes({-50.0f, -50.0f, 50.0f, 50.0f}, &m_camera->GetFrustum(), visible, second);
    const auto holds = [](const CGrowableArray<CMesh*>& list, const CMesh* mesh) {
        for (size_t i = 0; i < list.Count(); ++i)
            if (list[i] == mesh) return true;
        return false;
    };
    for (size_t i = 0; i < meshes.size(); ++i) {
        EXPECT_EQ(cases[i].seen, holds(visible, meshes[i])) << cases[i].what;
        EXPECT_EQ(cases[i].onMap, holds(second, meshes[i])) << cases[i].what;
    }
    EXPECT_EQ(1u, m_controller->GetFindCount());

    // Handed over, the controller answers for each mesh; one not handed is not drawn.
    m_controller->SetVisibleMeshes(visible, second);
    for (size_t i = 0; i < meshes.size(); ++i) {
        bool onMap = !cases[i].onMap;
        EXPECT_EQ(cases[i].seen, m_controller->IsMeshVisible(meshes[i], onMap)) << cases[i].what;
        EXPECT_EQ(cases[i].onMap, onMap) << cases[i].what;
    }
    CMesh other;
    bool onMap = true;
    EXPECT_FALSE(m_controller->IsMeshVisible(&other, onMap));
    EXPECT_FALSE(onMap);
    EXPECT_FALSE(m_controller->IsMeshVisible(nullptr, onMap));
}

TEST_F(TessellatedPatch, WithoutAFrustumEveryBoxIsSeenAndAnEmptyMapHoldsNone)
{
    CMesh* behind = SubMesh(-14.0f, -24.0f, -6.0f, -16.0f);
    CMesh* ahead = SubMesh(-14.0f, 16.0f, -6.0f, 24.0f);
    CGrowableArray<CMesh*> visible, second;
    // No height map: a rectangle of no size.
    m_controller->FindVisibleMeshes({0.0f, 0.0f, 0.0f, 0.0f}, nullptr, visible, second);
    ASSERT_EQ(2u, visible.Count());
    EXPECT_EQ(behind, visible[0]);
    EXPECT_EQ(ahead, visible[1]);
    EXPECT_EQ(0u, second.Count());
    // A map whose corners come in the other order is the same rectangle.
    visible.Clear();
    m_controller->FindVisibleMeshes({50.0f, 50.0f, -50.0f, -50.0f}, nullptr, visible, second);
    ASSERT_EQ(2u, second.Count());
    // Handed nothing (out of sight), it draws nothing.
    m_controller->SetVisibleMeshes(CGrowableArray<CMesh*>(), CGrowableArray<CMesh*>());
    bool onMap = false;
    EXPECT_FALSE(m_controller->IsMeshVisible(ahead, onMap));
    EXPECT_EQ(0u, m_controller->GetVisibleMeshes().Count());
}

// The property "TessellatedHMesh" set true gives the built object a controller of its own;
// set false, or as text, none.
TEST(TessellatedArchive, AnObjectWhosePropertyAsksForItGetsAController)
{
    Archive::Contents c;
    c.meshes.push_back({"Patch"});
    const struct {
        const char* name;
        uint8_t type;
        float number;
        bool controller;
    } cases[] = {
        {"Asked", Archive::kValueBool, 1.0f, true},
        {"Refused", Archive::kValueBool, 0.0f, false},
        {"AsText", Archive::kValueText, 0.0f, false},
        {"Without", 255, 0.0f, false},
    };
    for (const auto& k : cases) {
        Archive::ObjectRecord o;
        o.name = k.name;
        for (int i = 0; i < 4; ++i) o.matrix.m[i][i] = 1.0f;
        o.meshes = {0};
        if (k.type != 255) {
            Archive::PropertyRecord p;
            p.name = TessellatedHMeshController::kPropertyName;
            p.type = Archive::eValue(k.type);
            p.number = k.number;
            p.value = "true";
            o.properties.push_back(p);
        }
        c.objects.push_back(o);
    }
    CWorld* world = Archive::BuildWorld(c, Archive::kFileWorldClassId);
    ASSERT_NE(nullptr, world);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CObject3d* object = world->GetObjectManager().GetAt(i);
        auto* controller = object->GetControllerById(TessellatedHMeshController::kControllerId);
        EXPECT_EQ(cases[i].controller, controller != nullptr) << cases[i].name;
        if (controller) {
            EXPECT_EQ(object, controller->GetOwner()) << cases[i].name;
            EXPECT_NE(nullptr, dynamic_cast<TessellatedHMeshController*>(controller));
        }
    }
    ObjectRef::Release(world);
}

} // namespace
