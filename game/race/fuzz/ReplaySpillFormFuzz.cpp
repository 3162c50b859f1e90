// Fuzz entry: any bytes, as they are and with their check value made right, as a replay file
// for a recording that keeps its states in a spill file (one element, a ring of 16 frames, 5 frames a slot, 20 frames recorded and saved). A
// file it refuses says why and leaves the recording as it was; a file it takes plays both
// ways and seeks without harm.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "platform/engine/FilePaths.h"

using namespace Replay;

// The recording whose saved file the seeds are: the same frames every run.
bool RecordSpilled(ReplayController& c, ReplayTest::CounterRecordable& r, CAbsRaceSettings& settings,
                   std::vector<uint8_t>& saved)
{
    c.AddElement(new ConstantFrameRateElement(&r, 16, 1, true), false);
    for (uint32_t f = 1; f <= 20; ++f) {
        r.value = f;
        c.RecordStep();
    }
    settings.NumLaps = 3;
    settings.Track = ZUN::CObjectId("Monza");
    std::string error;
    return c.WriteReplay(settings, saved, error);
}

void LoadSpilled(const uint8_t* data, size_t size)
{
    static const bool s_root = ZUN::SetSaveRoot(QelTest::TempFolder().c_str());
    if (!s_root) __builtin_trap();
    ReplayTest::CounterRecordable r(4096, 64);
    ReplayController c(2, 5, 100, "QEL2REPLAY", "Qel2", "1.0", "fuzz.spill");
    CAbsRaceSettings settings;
    std::vector<uint8_t> saved;
    if (!c.GetSpillStream() || !RecordSpilled(c, r, settings, saved)) __builtin_trap();
    const uint32_t frame = size ? data[0] % 32 : 0;
    std::string error;
    const int32_t result = c.LoadReplay(settings, data, size, error, frame);
    if (result != 0) {
        if (result < -5 || error.empty() || c.GetLastFrame() != 20) __builtin_trap();
        return;
    }
    const uint32_t last = c.GetLastFrame();
    c.Seek(1);
    for (uint32_t f = 1; f <= last && f < 200; ++f) c.StepForward();
    for (uint32_t f = 0; f < 200 && c.StepBackward(); ++f) {
    }
    c.Seek(last < 200 ? last : 200);
    c.Seek(frame);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadSpilled(data, size);
    // The same bytes with their check value made right, so that what follows the check is
    // reached too.
    std::vector<uint8_t> sealed(data, data + size);
    if (ReplayController::SealReplay(sealed)) LoadSpilled(sealed.data(), sealed.size());
    return 0;
}
