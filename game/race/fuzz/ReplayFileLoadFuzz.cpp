// Fuzz entry: any bytes as a replay file for the main controller of two elements, as they are
// and with their check value made right. A file it
// takes saves back to bytes that load again to the same bytes, and plays without harm; a
// file it refuses says why and leaves the race settings and the recording as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/race/tests/ReplayTestSupport.h"
#include "libs/gamelib/AbsRaceSettings.h"

namespace {

void LoadAsReplay(const uint8_t* data, size_t size)
{
    ReplayTest::MainRecording target;
    target.Record(4);
    const std::vector<uint32_t> keysBefore = ReplayTest::HeldValues(*target.controller.GetElement(0));
    // Stored participants read into those of the race: it has room for two.
    CAbsRaceSettings settings;
    settings.AddParticipant();
    settings.AddParticipant();
    settings.NumLaps = 77;

    std::string error;
    const int32_t result = target.controller.LoadReplay(settings, data, size, error);
    if (result != 0) {
        if (result < -5 || error.empty() || settings.NumLaps != 77 || target.controller.GetLastFrame() != 4 ||
            ReplayTest::HeldValues(*target.controller.GetElement(0)) != keysBefore)
            __builtin_trap();
        return;
    }
    std::vector<uint8_t> saved, again;
    if (!target.controller.WriteReplay(settings, saved, error)) return; // settings the file format cannot hold
    ReplayTest::MainRecording copy;
    CAbsRaceSettings copySettings;
    copySettings.AddParticipant();
    copySettings.AddParticipant();
    if (copy.controller.LoadReplay(copySettings, saved.data(), saved.size(), error) != 0 ||
        !copy.controller.WriteReplay(copySettings, again, error) || again != saved)
        __builtin_trap();

    ReplayTest::MainRecording& c = target;
    const uint32_t last = c.controller.GetLastFrame();
    c.controller.Seek(1);
    for (uint32_t f = 1; f <= last && f < 600; ++f) c.controller.StepForward();
    if (last) c.controller.Seek(last < 600 ? last : 600);
    for (uint32_t f = 0; f < 600 && c.controller.StepBackward(); ++f) {
    }
    c.controller.Truncate(last / 2 + 1);
    c.Record(5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadAsReplay(data, size);
    // The same bytes with their check value made right, so that what follows the check is
    // reached too (the seeds of replays older than the check value among them).
    std::vector<uint8_t> sealed(data, data + size);
    if (Replay::ReplayController::SealReplay(sealed)) LoadAsReplay(sealed.data(), sealed.size());
    return 0;
}
