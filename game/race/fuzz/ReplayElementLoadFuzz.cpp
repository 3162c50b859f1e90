// Fuzz entry: any bytes as the saved block of a replay element, as a replay file carries it.
// The first byte picks the kind (constant, variable, run-length, highlight); a block it
// takes must save back to the same bytes and play, seek, cut and record on without harm.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

using namespace Replay;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    ReplayTest::CounterRecordable recordable(512, 64);
    recordable.SetInterpolate(data[0] & 4);
    recordable.catchUp = data[0] & 8;
    ReplayTest::ScriptedPolicy policy;
    policy.fireAll = true;
    std::unique_ptr<ReplayElement> element;
    switch (data[0] & 3) {
    case 0: element.reset(new ConstantFrameRateElement(&recordable, 6, 2, true)); break;
    case 1: element.reset(new VariableFrameRateElement(&recordable, 6, &policy, nullptr, true)); break;
    case 2: element.reset(new RunLengthReplayElement(&recordable, 6, nullptr, true)); break;
    default: element.reset(new HighlightReplayElement(&recordable, 6, 4, &policy, nullptr, true)); break;
    }
    element->SetOverwritable(data[0] & 16);

    ZUN::MemInputStream in(data + 1, size - 1);
    std::string error;
    if (!element->Load(in, error)) {
        // A refused block says why and leaves the element empty, as it was.
        if (error.empty() || !element->GetStateBuffer()->IsEmpty()) __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> saved(size + 64);
    ZUN::MemBufferOutputStream out(saved.data(), saved.size());
    if (!element->Save(out) || out.GetSize() != in.GetPosition() ||
        std::memcmp(saved.data(), data + 1, out.GetSize()) != 0)
        __builtin_trap();

    const uint32_t first = element->GetFirstHeldFrame();
    const uint32_t last = element->GetLastHeldFrame();
    element->Seek(first);
    for (uint32_t f = first; f <= last && f - first < 600; ++f) element->PlayForward(f);
    element->Seek(last);
    for (uint32_t f = last; f >= first && last - f < 600 && f > 0; --f) element->PlayBackward(f);
    element->BlendForward(first, 0.5f);
    element->BlendBackward(last, 0.5f);
    element->KeepHighlight(last);
    element->DropHighlight(first);
    element->Truncate(first + (last - first) / 2);
    for (uint32_t f = 0; f < 8; ++f) {
        recordable.value = f;
        element->Record(last + 1 + f);
    }
    return 0;
}
