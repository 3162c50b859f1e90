// An instancing model's preparation for a camera: the copies in view, each at the level its
// distance from the eye gives, written level after level into the buffer the meshes draw
// from; and the levels an object's properties give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/InstanceLevels.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Mesh.h"

using namespace ZUN;

namespace {

// A model of two levels, one mesh each (a box 2 m across round the origin), with copies at
// the places given (scale 1, no turn) in both of its buffers.
struct TwoLevelForest {
    TRef<CInstancingLODModel3d> model{new CInstancingLODModel3d()};
    TRef<CMesh> nearMesh{new CMesh()}, farMesh{new CMesh()};

    explicit TwoLevelForest(const std::vector<GVector3>& places, std::vector<float> distances = {50.0f, 400.0f})
    {
        for (CMesh* mesh : {nearMesh.Get(), farMesh.Get()}) {
            mesh->SetLocalBoundingBoxSingleInstance({{-1, -1, -1}, {1, 1, 1}});
            model->AddMesh(mesh);
        }
        model->AddLODMesh(0, nearMesh.Get());
        model->AddLODMesh(1, farMesh.Get());
        model->SetLevelDistances(std::move(distances));
        for (bool previous : {false, true}) {
            CInstanceBuffer* buffer = model->GetInstanceBuffer(previous);
            buffer->SetFormat(InstanceData::kTranslation | InstanceData::kRotation | InstanceData::kUniformScale);
            for (size_t i = 0; i < places.size(); ++i) {
                InstanceData copy;
                copy.translation = places[i];
                copy.instanceId = int32_t(i);
                buffer->GetEntries().push_back(copy);
            }
        }
        model->SetLevelInstances(0, 0, uint32_t(places.size()));
        model->SetLevelInstances(1, 0, 0);
    }
    // The ids of the copies the preparation gave a level, in their order.
    std::vector<int32_t> Level(uint32_t level) const
    {
        std::vector<int32_t> ids;
        const CInstanceBuffer* chosen = model->GetSelectionBuffer();
        if (!chosen) return ids;
        uint32_t first = 0;
        for (uint32_t l = 0; l < level; ++l) first += model->GetLevelInstances(l);
        for (uint32_t i = 0; i < model->GetLevelInstances(level); ++i) ids.push_back(chosen->GetEntries()[first + i].instanceId);
        return ids;
    }
};

// The camera at the origin looking along +z, 90 degrees up and down, seeing to 1 km.
void LookAlongZ(CCamera& camera)
{
    camera.SetProjection(1.5707963f, 1.0f, 0.5f, 1000.0f);
}

} // namespace

TEST(InstancingPreparation, TheCopiesInViewGoToTheLevelTheirDistanceGivesAndNoneElse)
{
    // 0 near ahead, 1 behind, 2 ahead beyond the first level, 3 far to the side, 4 beyond the
    // last level, 5 near ahead again, 6 just behind the near plane but its box reaching in.
    TwoLevelForest forest({{0, 0, 10}, {0, 0, -30}, {5, 0, 200}, {300, 0, 20}, {0, 0, 450}, {-3, 2, 30}, {0, 0, -0.8f}});
    CCamera camera;
    LookAlongZ(camera);
    forest.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(forest.Level(0), (std::vector<int32_t>{0, 5, 6}));
    EXPECT_EQ(forest.Level(1), (std::vector<int32_t>{2}));
    // The meshes draw from the selection, each its level's part of it.
    EXPECT_EQ(forest.model->SetCurrentInstanceBufferRange(1, 0), 1);
    EXPECT_EQ(forest.farMesh->GetInstanceBuffer(), forest.model->GetSelectionBuffer());
    EXPECT_EQ(forest.farMesh->GetInstanceBufferOffset(), 3u);
    EXPECT_EQ(forest.farMesh->GetNumInstances(), 1u);
    // The copies' own buffers keep every copy where it was.
    ASSERT_EQ(forest.model->GetDrawnInstanceBuffer()->GetEntries().size(), 7u);
    EXPECT_EQ(forest.model->GetDrawnInstanceBuffer()->GetEntries()[1].instanceId, 1);

    // Turned round, the camera sees the copy behind it and loses the others.
    GMatrix turned;
    D3DXMatrixRotationY(&turned, 3.14159265f);
    camera.SetLocalMatrix(turned);
    forest.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(forest.Level(0), (std::vector<int32_t>{1, 6}));
    EXPECT_TRUE(forest.Level(1).empty());
    uint32_t first = 9, last = 9;
    forest.model->GetCurrentLodRange(&first, &last);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 1u) << "no draw for a level without copies";
}

TEST(InstancingPreparation, ACopysScaleAndTheModelsPlaceMoveItsBallAndItsDistance)
{
    // A copy 30 m to the side of the view's edge is out of view at scale 1; scaled 40 times it
    // reaches into the view. The model moved 300 m along z takes its copies to the far level.
    TwoLevelForest forest({{40, 0, 10}, {0, 0, 10}});
    CCamera camera;
    LookAlongZ(camera);
    forest.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(forest.Level(0), (std::vector<int32_t>{1}));
    forest.model->GetInstanceBuffer(false)->GetEntries()[0].uniformScale = 40.0f;
    forest.model->GetInstanceBuffer(true)->GetEntries()[0].uniformScale = 40.0f;
    forest.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(forest.Level(0), (std::vector<int32_t>{0, 1}));
    GMatrix moved = GMatrix::IDENTITY;
    moved.m[3][2] = 300.0f;
    forest.model->SetLocalMatrix(moved);
    forest.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(forest.Level(1), (std::vector<int32_t>{0, 1}));
}

TEST(InstancingPreparation, AModelHeldAtOneLevelDrawsEveryCopyInViewAtItAndOneWithoutDistancesAtLevelZero)
{
    TwoLevelForest held({{0, 0, 10}, {0, 0, 200}, {0, 0, -10}});
    CInstancingLODModel3d::Config* config = held.model->GetConfig();
    config->m_bFirstSwitch = 1;
    config->m_iLevel = 1;
    CCamera camera;
    LookAlongZ(camera);
    held.model->PrepareForRendering(nullptr, &camera);
    EXPECT_TRUE(held.Level(0).empty());
    EXPECT_EQ(held.Level(1), (std::vector<int32_t>{0, 1}));

    TwoLevelForest anyDistance({{0, 0, 10}, {0, 0, 900}, {0, 0, -10}}, {});
    anyDistance.model->PrepareForRendering(nullptr, &camera);
    EXPECT_EQ(anyDistance.Level(0), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(anyDistance.Level(1).empty());
}

TEST(InstancingPreparation, WithoutACameraNothingIsChosenAndTheMeshesDrawEveryCopy)
{
    TwoLevelForest forest({{0, 0, 10}, {0, 0, -10}});
    forest.model->PrepareForRendering(nullptr, nullptr);
    EXPECT_EQ(forest.model->GetSelectionBuffer(), nullptr);
    EXPECT_EQ(forest.model->GetPrepareCount(), 1u);
    EXPECT_EQ(forest.model->SetCurrentInstanceBufferRange(0, 0), 1);
    EXPECT_EQ(forest.nearMesh->GetInstanceBuffer(), forest.model->GetDrawnInstanceBuffer());
    EXPECT_EQ(forest.nearMesh->GetNumInstances(), 2u);
}

TEST(InstanceLevels, TheTwoPropertiesGiveEachLevelItsDistanceAndMeshesOrTheReason)
{
    const std::string d3 = "60 250 2000", m3 = "2 2 1", d2 = "10 20", bad = "10 x", down = "50 40", zero = "0 10",
                      far = "1 200000", nine = "1 2 3 4 5 6 7 8 9", half = "1.5 3.5", odd = "2 2 2", empty = "";
    struct Case {
        const char* what;
        const std::string *distances, *meshes;
        size_t objectMeshes;
        bool good;
        std::vector<float> levels;
        std::vector<uint32_t> perLevel;
        const char* why;
    } cases[] = {
        {"neither", nullptr, nullptr, 3, true, {}, {}, ""},
        {"distances with their meshes", &d3, &m3, 5, true, {60, 250, 2000}, {2, 2, 1}, ""},
        {"one mesh a level", &d2, nullptr, 2, true, {10, 20}, {1, 1}, ""},
        {"meshes without distances", nullptr, &m3, 5, false, {}, {}, "\"InstanceLevelMeshes\" without \"InstanceLevels\""},
        {"no number", &bad, nullptr, 2, false, {}, {}, "\"InstanceLevels\" needs 1 to 8 distances"},
        {"no distance at all", &empty, nullptr, 0, false, {}, {}, "\"InstanceLevels\" needs 1 to 8"},
        {"nine levels", &nine, nullptr, 9, false, {}, {}, "1 to 8"},
        {"a distance nearer than the one before", &down, nullptr, 2, false, {}, {}, "each beyond the one before"},
        {"a distance of 0", &zero, nullptr, 2, false, {}, {}, "above 0"},
        {"a distance beyond 100 km", &far, nullptr, 2, false, {}, {}, "up to 100000 m"},
        {"too few meshes for one each", &d3, nullptr, 2, false, {}, {}, "gives 3 level(s) to the object's 2 meshes"},
        {"counts not adding up", &d3, &odd, 5, false, {}, {}, "counts 6 meshes of the object's 5"},
        {"a count for another number of levels", &d2, &m3, 5, false, {}, {}, "for each of the 2 level(s)"},
        {"half a mesh", &d2, &half, 5, false, {}, {}, "whole counts"},
    };
    for (const Case& c : cases) {
        InstanceLevels levels;
        levels.distances = {1.0f};
        std::string why;
        EXPECT_EQ(InstanceLevels::Read(c.distances, c.meshes, c.objectMeshes, levels, why), c.good) << c.what;
        EXPECT_EQ(levels.distances, c.levels) << c.what;
        EXPECT_EQ(levels.meshes, c.perLevel) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}
