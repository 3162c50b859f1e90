// Effect manifests: technique names with their pass counts, damaged manifests refused
// whole with the offset of the fault, and effects declared from the installation's
// "Media/Shaders" folder when first loaded.
#include "platform/render/Effect.h"
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

using namespace ZUN;

TEST(EffectManifest, TechniquesTakeTheirPassCounts)
{
    CEffect effect("Glow.fx");
    TString error = "untouched";
    EXPECT_EQ(4u, effect.LoadManifest("Glow:2; Plain\r\n Outline : 16 ,\n\nLast:1", &error));
    ASSERT_EQ(4u, effect.GetTechniqueCount());
    const uint32_t passes[] = {2, 1, 16, 1};
    const char* names[] = {"Glow", "Plain", "Outline", "Last"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], effect.GetTechnique(i).name);
        EXPECT_EQ(passes[i], effect.GetTechnique(i).passes) << names[i];
        EXPECT_EQ(&effect.GetTechnique(i), effect.FindTechnique(effect.GetTechnique(i).handle));
    }
    EXPECT_EQ(nullptr, effect.FindTechnique(nullptr));
    EXPECT_EQ(nullptr, effect.FindTechnique(reinterpret_cast<const void*>(uintptr_t(5))));
}

TEST(EffectManifest, DamagedManifestsAddNothingAndSayWhere)
{
    const struct {
        const char* manifest;
        const char* offset;
    } cases[] = {
        {"Good\nBad:0", "offset 9"},
        {"Bad:17", "offset 4"},
        {"Bad:x", "offset 4"},
        {"Bad:", "offset 4"},
        {"Bad:1:2", "offset 4"},
        {":2", "offset 0"},
        {"Ok\nTab\x01Name", "offset 6"},
        {"Bad:100", "offset 4"},
    };
    for (const auto& c : cases) {
        CEffect effect("Broken.fx");
        TString error;
        EXPECT_EQ(0u, effect.LoadManifest(c.manifest, &error)) << c.manifest;
        EXPECT_EQ(0u, effect.GetTechniqueCount()) << c.manifest;
        EXPECT_NE(TString::npos, error.find(c.offset)) << c.manifest << ": " << error;
        EXPECT_FALSE(CEffect::CheckManifest(c.manifest));
    }
}

class EffectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game mounts the disk's file system at start.
        IFileSystem::MountDefaultFileSystem();
        m_savedRoot = GetInstallRoot();
        m_folder = QelTest::TempFolder() + "effects-" + std::to_string(std::random_device{}()) + "/";
        std::filesystem::create_directories(m_folder + "Media/Shaders");
        ASSERT_TRUE(SetInstallRoot(m_folder.c_str()));
    }
    void TearDown() override
    {
        SetInstallRoot(m_savedRoot.empty() ? nullptr : m_savedRoot.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void Write(const char* name, const char* text)
    {
        FILE* f = std::fopen((m_folder + "Media/Shaders/" + name).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs(text, f);
        std::fclose(f);
    }

    std::string m_savedRoot;
    std::string m_folder;
};

TEST_F(EffectFiles, AnUndeclaredEffectIsDeclaredFromItsManifestFile)
{
    Write("Water.fx", "Surface:2\nUnder\n");
    CRenderDevice device(64, 64);
    CEffect* effect = device.LoadEffect("Water.fx");
    ASSERT_NE(nullptr, effect);
    ASSERT_EQ(2u, effect->GetTechniqueCount());
    EXPECT_EQ(2u, effect->GetTechnique(0).passes);
    EXPECT_TRUE(device.GetLastEffectError().empty());
    ObjectRef::Release(effect);
    // Declared now: a changed file is not read again.
    Write("Water.fx", "Other\n");
    effect = device.LoadEffect("water.FX");
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ("Surface", effect->GetTechnique(0).name);
    ObjectRef::Release(effect);
}

TEST_F(EffectFiles, ADamagedOrMissingManifestDeclaresNothingAndIsReported)
{
    Write("Broken.fx", "Fine\nBroken:99\n");
    CRenderDevice device(64, 64);
    EXPECT_EQ(nullptr, device.LoadEffect("Broken.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("Media/Shaders/Broken.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("offset 12"));
    // Mended on disk, it loads: nothing of the damaged one was kept.
    Write("Broken.fx", "Fine\n");
    CEffect* effect = device.LoadEffect("Broken.fx");
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(1u, effect->GetTechniqueCount());
    ObjectRef::Release(effect);

    EXPECT_EQ(nullptr, device.LoadEffect("Missing.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("Missing.fx"));
}
