// Every car of the built sample installation has a windscreen in its cockpit for the rain's
// drops to lie on: seen from the cockpit camera, the drops lie on that glass and not over the
// dashboard, the clocks or the bars.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "libs/iolib/FileLayer.h"
#include "libs/zunutils/ArchiveLoading.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/AfterFX.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/World.h"

namespace sample_cockpit_glass_test {

std::string SampleSource(const std::string& path)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The car folders the sample's vehicle list names ("id" of each "Vehicle" record).
std::set<std::string> SampleCarFolders()
{
    const std::string list = SampleSource("Data/Cars/Vehicles.xml");
    std::set<std::string> folders;
    for (size_t at = list.find("<Vehicle "); at != std::string::npos; at = list.find("<Vehicle ", at + 1)) {
        const size_t end = list.find('>', at);
        const size_t id = list.find(" id=\"", at);
        if (id == std::string::npos || id > end) continue;
        folders.insert(list.substr(id + 5, list.find('"', id + 5) - id - 5));
    }
    return folders;
}

// The built installation mounted as the program mounts it, the root and source given back after.
class MountedInstallation {
public:
    bool Mount() { return ZUN::SetInstallRoot(QEL_SAMPLE_ROOT) && MountInstallationArchives("mixfiles.lst"); }
    ~MountedInstallation()
    {
        UnmountInstallationArchives();
        SetGlobalFileSource(m_iSource);
        ZUN::SetInstallRoot(m_root.c_str());
    }

private:
    const int m_iSource = GetGlobalFileSource();
    const std::string m_root = ZUN::GetInstallRoot();
};

ZUN::CObject3d* FindCockpitObject(ZUN::CWorld* world, const std::string& name)
{
    const uint64_t id = ZUN::CObjectId(std::string_view(name)).Get64();
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (objects.GetAt(i)->GetId() == id) return objects.GetAt(i);
    return nullptr;
}

// For each of the sample's cars: its cockpit's configuration names the windscreen "Glass_F",
// its behaviours tag it as the windscreen the race hands the drops and hide it with the rest
// of the interior, and its cockpit scene (the built archive the race loads) holds the glass
// under the cockpit's root, a list of triangles whose lens coordinates (set 2) span the
// drops' whole lens space: the drops' effect lays a pass on every triangle of it. Without the
// glass, from that car's cockpit the drops would lie over the whole picture.
TEST(SampleCockpitGlass, EverySampleCarsCockpitHasAWindscreenTheDropsLieOn)
{
    const std::set<std::string> cars = SampleCarFolders();
    ASSERT_GE(cars.size(), 3u) << "the test car and the two bikes at least";
    MountedInstallation installation;
    ASSERT_TRUE(installation.Mount());
    for (const std::string& car : cars) {
        SCOPED_TRACE(car);
        const std::string folder = "Data/Cars/" + car + "/";
        EXPECT_NE(SampleSource(folder + "Cockpit.xml").find("m_szObject3dName=\"Glass_F\""), std::string::npos)
            << "the cockpit's configuration names its windscreen";
        const std::string behaviours = SampleSource(folder + "CockpitBehaviours.xml");
        EXPECT_NE(behaviours.find("<m_pGraphicItemEntry m_szItemName=\"Windscreen\" m_szTag=\"Glass_F\">"), std::string::npos)
            << "the windscreen the race looks up by its tag";
        const size_t interior = behaviours.find("m_szItemName=\"Interior\"");
        ASSERT_NE(interior, std::string::npos);
        const size_t glassInInterior = behaviours.find("m_szObjLogicalName=\"Glass_F\"", interior);
        EXPECT_LT(glassInInterior, behaviours.find("</m_pGraphicItemEntry>", interior))
            << "hidden with the interior from every other camera";

        ZUN::CWorld* scene = nullptr;
        std::string error;
        ASSERT_TRUE(LoadWorldArchive(nullptr, ("Data\\Cars\\" + car + "\\CockpitScene.bin").c_str(), &scene, nullptr,
                                     ArchiveLoadSettings(), 0x2A22B0F8u, &error))
            << error;
        ZUN::CObject3d* glass = FindCockpitObject(scene, "Glass_F@" + car);
        ZUN::CObject3d* root = FindCockpitObject(scene, "COCKPIT@" + car);
        ASSERT_NE(glass, nullptr) << "the windscreen in the cockpit's scene";
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(glass->GetParent(), root) << "placed with the cockpit";
        ASSERT_NE(glass->GetMeshArray(), nullptr);
        ASSERT_EQ(glass->GetMeshArray()->size(), 1u);
        ZUN::CMesh* mesh = (*glass->GetMeshArray())[0].Get();
        EXPECT_EQ(mesh->GetPrimitiveType(), ZUN::CMesh::kTriangleList);

        ZUN::CRenderDevice device(1280, 720);
        device.BeginFrame();
        ZUN::AFX_EffectBased_WaterDrops effect(ZUN::AfterFXManager::kWaterDrops);
        const float rect[4] = {0, 0, 1, 1};
        effect.KeepPasses(true);
        effect.BeginDropUpdate(&device, 1);
        effect.DrawDrop(0.5f, 0.5f, rect, 1.0f, 0.05f);
        effect.EndDropUpdate();
        effect.KeepPasses(false);
        effect.RenderDropsOnMesh(&device, nullptr, 0, mesh, glass->GetWorldMatrix());
        EXPECT_GE(effect.GetLastMeshCorners(), 6u) << "two triangles at least";
        EXPECT_EQ(effect.GetLastMeshCorners(), mesh->GetNumIndices()) << "every triangle of the glass takes drops";
        const ZUN::RenderEvent* laid = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kLensDrops) laid = &e;
        ASSERT_NE(laid, nullptr) << "the drops laid on the glass";
        float low[2] = {1, 1}, high[2] = {0, 0};
        for (uint32_t i = 0; i < laid->GetLensDrops().cornerCount; ++i) {
            const ZUN::SLensDropCorner* c = laid->GetLensDropCorner(i);
            low[0] = std::min(low[0], c->u), low[1] = std::min(low[1], c->v);
            high[0] = std::max(high[0], c->u), high[1] = std::max(high[1], c->v);
        }
        std::printf("%s: the windscreen's %u corners span lens u %.2f .. %.2f, v %.2f .. %.2f\n", car.c_str(),
                    effect.GetLastMeshCorners(), low[0], high[0], low[1], high[1]);
        EXPECT_EQ(low[0], 0.0f);
        EXPECT_EQ(low[1], 0.0f);
        EXPECT_EQ(high[0], 1.0f);
        EXPECT_EQ(high[1], 1.0f);
        ZUN::ObjectRef::Release(scene);
    }
}

} // namespace sample_cockpit_glass_test
