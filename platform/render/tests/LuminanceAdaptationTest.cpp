// The bloom's adaptation to the scene's brightness: each frame's picture goes to the backend to
// be measured, and the weight the effect answers follows what the backend reports, eased by the
// delay between the minimum and the maximum.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace luminance_adaptation_test {

constexpr uint32_t kBloomId = 0x913C9FEBu;

struct Adapting {
    ZUN::CRenderDevice device{64, 64};
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(kBloomId);
    ZUN::CTexture2D* picture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    Adapting()
    {
        ZUN::ObjectRef::AddRef(fx);
        picture->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
        fx->SetTexture("SetInputTexture", picture);
    }
    ~Adapting()
    {
        fx->SetTexture("SetInputTexture", nullptr);
        ZUN::ObjectRef::Release(fx);
        ZUN::ObjectRef::Release(picture);
    }
    // One frame's measure with the backend's report of an earlier one (NaN: no report).
    float Frame(float reported)
    {
        if (!std::isnan(reported)) device.ReportAverageLuminance(reported);
        fx->ComputeAverageLuminance(&device);
        return fx->Answer("GetLuminanceWeight", -1.0f);
    }
};

size_t MeasuresOf(const ZUN::CRenderDevice& device, const ZUN::ITexture* picture)
{
    size_t measures = 0;
    for (size_t i = 0; i < device.GetEventCount(); ++i) {
        const ZUN::RenderEvent& e = device.GetEvent(i);
        if (e.kind == ZUN::RenderEventKind::kLuminanceMeasure) {
            EXPECT_EQ(picture->GetSerial(), e.source);
            ++measures;
        }
    }
    return measures;
}

TEST(LuminanceAdaptation, TheWeightFollowsTheReportedLuminanceEasedByTheDelayBetweenTheMinimumAndMaximum)
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::vector<float> parameters; // delay, minimum, maximum (none: never set)
        std::vector<float> reports;
        std::vector<float> weights; // -1: the asker's fallback
    } cases[] = {
        {"unmeasured until a report comes", {0.5f, 0.2f, 0.7f}, {kNone, kNone, 0.7f}, {-1.0f, -1.0f, 1.0f}},
        {"the first report sets the weight outright", {0.9f, 0.2f, 0.7f}, {0.45f}, {0.5f}},
        {"a darker picture eases the weight down by the delay", {0.5f, 0.2f, 0.7f}, {0.7f, 0.2f, 0.2f, 0.2f},
         {1.0f, 0.5f, 0.25f, 0.125f}},
        {"a frame with no report keeps the weight", {0.5f, 0.2f, 0.7f}, {0.7f, 0.2f, kNone}, {1.0f, 0.5f, 0.5f}},
        {"held within 0 and 1 beyond the bounds", {0.0f, 0.2f, 0.7f}, {1.0f, 0.0f, 0.95f}, {1.0f, 0.0f, 1.0f}},
        {"a delay of 1 never moves", {1.0f, 0.2f, 0.7f}, {0.7f, 0.2f}, {1.0f, 1.0f}},
        {"a delay above 1 is held to 1", {3.0f, 0.2f, 0.7f}, {0.7f, 0.2f}, {1.0f, 1.0f}},
        {"never set: 0.9 between 0.2 and 0.7", {}, {0.7f, 0.2f}, {1.0f, 0.9f}},
        {"a maximum not above the minimum: 0.2 and 0.7", {0.0f, 0.5f, 0.5f}, {0.45f}, {0.5f}},
        {"a report that is no number is passed over", {0.5f, 0.2f, 0.7f}, {0.7f, kEndless}, {1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Adapting a;
        if (!c.parameters.empty()) a.fx->Set("SetLuminanceParameters", {c.parameters[0], c.parameters[1], c.parameters[2]});
        for (size_t i = 0; i < c.reports.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_NEAR(c.weights[i], a.Frame(c.reports[i]), 1e-5f);
        }
        // Every frame sent its picture to be measured.
        EXPECT_EQ(c.reports.size(), MeasuresOf(a.device, a.picture));
    }
}

TEST(LuminanceAdaptation, AResetTakesTheNextReportOutrightAndAScriptedAnswerStandsOverTheMeasure)
{
    Adapting a;
    a.fx->Set("SetLuminanceParameters", {0.75f, 0.2f, 0.7f});
    EXPECT_FLOAT_EQ(1.0f, a.Frame(0.7f));
    EXPECT_FLOAT_EQ(0.75f, a.Frame(0.2f));
    a.fx->Set("Reset", {});
    EXPECT_FLOAT_EQ(0.0f, a.Frame(0.2f));
    EXPECT_FLOAT_EQ(0.25f, a.Frame(0.7f));
    a.fx->Script("GetLuminanceWeight", 0.6f);
    EXPECT_FLOAT_EQ(0.6f, a.Frame(0.7f));
    // Forgetting everything set forgets the measure too (the script stays a script).
    Adapting b;
    EXPECT_FLOAT_EQ(1.0f, b.Frame(0.9f));
    b.fx->ClearAll();
    EXPECT_FLOAT_EQ(-1.0f, b.fx->Answer("GetLuminanceWeight", -1.0f));
}

TEST(LuminanceAdaptation, WithoutADeviceOrAPictureNothingIsMeasured)
{
    Adapting a;
    a.fx->ComputeAverageLuminance(nullptr);
    EXPECT_EQ(0u, a.device.GetEventCount());
    EXPECT_TRUE(a.fx->Has("ComputeAverageLuminance"));
    a.fx->SetTexture("SetInputTexture", nullptr);
    EXPECT_EQ(0, a.device.RecordLuminanceMeasure(nullptr));
    EXPECT_FLOAT_EQ(-1.0f, a.Frame(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(0u, MeasuresOf(a.device, a.picture));
}

} // namespace luminance_adaptation_test
