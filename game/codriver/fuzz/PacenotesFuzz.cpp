// Fuzz entry: any bytes as a stage's pace-note file. Whatever it holds, the reader keeps at
// most 8 words of at most 7 characters per point and icon types of at most 255, and a car
// driving the points it read calls only points it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/codriver/CodriverPacenotesController.h"
#include "game/codriver/fuzz/CodriverFuzzInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = CodriverFuzz::InputFile("codriver_pacenotes_fuzz");
    CodriverFuzz::Write(path, data, size);
    CodriverPacenotesController controller(nullptr, "input.xml", nullptr, nullptr);
    const auto& notes = controller.GetAudioNotes();
    for (size_t i = 0; i < notes.Count(); ++i) {
        if (notes[i].NumOfNotes < 0 || notes[i].NumOfNotes > 8) std::abort();
        for (size_t w = 0; w < 8; ++w)
            if (std::strlen(notes[i].Note(w)) > 7) std::abort();
    }
    const auto& icons = controller.GetNoteIcons();
    for (size_t i = 0; i < icons.Count(); ++i)
        if (std::strlen(icons[i].PaceNoteType) > 255) std::abort();
    CodriverPacenotesController::CarState car;
    car.PhysicsActive = true;
    car.Speed = 10.0f;
    for (float d = -50.0f; d < 2000.0f; d += 37.0f) {
        car.StageDistance = d;
        controller.Step(car);
        if (controller.GetLastCalled() >= int(notes.Count())) std::abort();
        while (CodriverNotification* n = controller.TakeNotification())
            if (static_cast<CodriverPacenotesNotification*>(n)->NoteCount > 8) std::abort();
    }
    return 0;
}
