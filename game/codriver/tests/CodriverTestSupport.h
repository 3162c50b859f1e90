// The co-driver's tests read their files as the game does: a folder of the test's own
// mounted as the installation, text XML parsed.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "cmake/TestTempFolder.h"

namespace CodriverTest {

class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = QelTest::TempFolder() + "codriver_" + info->test_suite_name() + "_" + info->name() + "/";
        m_previousRoot = ZUN::GetInstallRoot();
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        ASSERT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
        ZUN::IFileSystem::MountDefaultFileSystem();
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot(m_previousRoot.c_str());
    }
    // Writes a file under the installation (folders made; '\' counts as '/').
    void Write(std::string rel, const std::string& text)
    {
        for (char& c : rel)
            if (c == '\\') c = '/';
        const std::filesystem::path path = std::filesystem::path(m_root) / rel;
        std::filesystem::create_directories(path.parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    std::string m_root;
    std::string m_previousRoot;
    uint32_t m_options = 0;
};

// A straight stage along x, a sample every 2 m, each carrying the number of split lines
// (one every `splitEvery` metres) behind it; a play component follows it.
struct StraightStage {
    explicit StraightStage(float length = 1200.0f, float splitEvery = 100.0f)
    {
        const int n = int(length / 2.0f) + 1;
        std::vector<CXR_SplineInfo> samples(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            samples[size_t(i)].m_vPosition = {2.0f * float(i), 0.0f, 0.0f};
            samples[size_t(i)].m_fDistanceToEnd = length - 2.0f * float(i);
            samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 6.0f;
            samples[size_t(i)].m_ucSector = uint8_t(2.0f * float(i) / splitEvery);
        }
        spline.Assign(samples.data(), n, length, false);
        play.Init(&spline, nullptr, 1, {0.0f, 0.0f, 0.0f}, nullptr);
        play.ResetAll(length, 0, 0);
        play.BindSplines({0.0f, 0.0f, 0.0f});
    }
    // Moves the car to that distance along the stage, in steps of at most 2 m.
    void DriveTo(float x)
    {
        for (float at = here; at < x;) {
            at = at + 2.0f < x ? at + 2.0f : x;
            play.UpdateTrackProgress({at, 0.0f, 0.0f}, 0.02f);
        }
        if (x < here) play.UpdateTrackProgress({x, 0.0f, 0.0f}, 0.02f);
        here = x;
    }
    CXR_SampledSpline spline;
    CXR_PlayComponent play;
    float here = 0.0f;
};

} // namespace CodriverTest
