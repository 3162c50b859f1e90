// Fuzz entry for what the computer drivers read from outside: the first byte picks the
// reader (0 the AI parameters file, 1 the drivers file, 2 a track's "AI" element, 3 an AI
// component's state record from a replay or a peer), the rest is its input. Whatever the
// bytes, a reader keeps its values or takes checked ones, and never crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AITrackData.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

struct AIDataStage {
    AIDataStage()
    {
        std::vector<CXR_SplineInfo> samples(101);
        for (int i = 0; i <= 100; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.0f, 2.0f * float(i)};
            // The distance runs down as the position runs up: sample 25 lies at 50 with 150 left,
            // and sample 100 at 200 with 0 left.
            samples[size_t(i)].m_fDistanceToEnd = 200.0f - 2.0f * float(i);
            samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 6.0f;
        }
        line.Assign(samples.data(), 101, 200.0f, false);
        const CXR_SampledSpline* lines[1] = {&line};
        ai.Initialise(lines, 1, &line, nullptr, nullptr, 0);
    }
    CXR_SampledSpline line;
    CXR_CarAIComponent ai;
};

// Each input overwrites the same file, and an empty input leaves an empty one. The path is
// returned even if the file could not be opened.
std::string WriteInput(const uint8_t* data, size_t size)
{
    const std::string path = QelTest::TempFolder() + "ai_input.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool rooted = [] {
        ZUN::SetInstallRoot("/");
        return true;
    }();
    (void)rooted;
    if (size == 0) return 0;
    // The remainder gives every byte value a reader; 7, for example, picks reader 3.
    const uint8_t which = data[0] % 4;
    ++data;
    --size;
    if (which == 3) {
        // Kept between inputs, so a record that was taken is the starting state for the next one.
        static AIDataStage stage;
        CXR_CarAIComponent& ai = stage.ai;
        // A marker set before each read: a refused record that had already changed this field
        // would show up as something other than 7.
        ai.StoppedSteps = 7;
        NET::BitStream in(data, uint32_t(size));
        if (!ai.ReadState(in)) {
            if (ai.StoppedSteps != 7) std::abort();
            return 0;
        }
        if (ai.GetCurrentLine() != 0 || ai.GetFollower().GetCurrentSampleIndex() > 100 ||
            (ai.GetFSM().GetCurrentIndex() != GameFSM::kNoState && ai.GetFSM().GetCurrentIndex() >= 9) ||
            !std::isfinite(ai.BrakeOnTime) || !std::isfinite(ai.HandbrakeOnTime) || !std::isfinite(ai.AimOffset))
            std::abort();
        return 0;
    }
    const std::string path = WriteInput(data, size);
    // The XML manager is shared, so its options are saved here and put back at the end.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (which == 0 || which == 1) {
        AIConfig config;
        config.FindDriver(ZUN::Hash64("Before"));
        std::string report;
        const bool read = which == 0 ? config.LoadParams(path.c_str(), &report) : config.LoadDrivers(path.c_str(), &report);
        if (!read && report.empty()) std::abort();
        const AIParams& p = config.GetParams();
        for (const AIRubberBand& c : p.RubberBand) {
            const bool allZero = c.MinGap == 0.0f && c.MaxGap == 0.0f;
            // An all-zero band is allowed; otherwise the maximum has to lie above the minimum, so
            // 10 and 10 aborts. The negated comparison catches NaN too.
            if (!allZero && !(c.MaxGap > c.MinGap)) std::abort();
            if (!std::isfinite(config.EvaluateRubberBand(0, 0.0f))) std::abort();
        }
        if (p.CategoryCount < 0 || p.CategoryCount > AIParams::kMaxCategories) std::abort();
        // This holds after a refused file as well: at least one driver is there in either case.
        if (config.GetDriverCount() < 1) std::abort();
    } else {
        ScopedXmlDocument doc(path.c_str());
        AITrackData track;
        // A marker again: a refused element has to leave this grip at 0.75 and the list of grips
        // empty.
        track.DefaultGrip.Dry = 0.75f;
        // Bytes that give no root element end the input here, with nothing to check.
        if (const CXR_XmlElement* root = doc.GetRoot()) {
            std::string error;
            if (!track.Read(*root, &error)) {
                if (error.empty() || track.DefaultGrip.Dry != 0.75f || !track.Grips.empty()) std::abort();
            } else {
                for (const AITrackData::ZoneList& z : track.Zones) {
                    if (z.Line < 0 || z.Line > 4) std::abort();
                    // Equal bounds pass, while reversed or NaN bounds abort.
                    for (const AISpeedZone& s : z.Zones)
                        if (!(s.Lower <= s.Upper)) std::abort();
                }
            }
        }
    }
    GetXmlManager()->SetOptions(options);
    return 0;
}
