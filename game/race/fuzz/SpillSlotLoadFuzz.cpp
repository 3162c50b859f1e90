// Fuzz entry: any bytes as a spill table and spill file for four elements of every kind. The
// first two bytes give the table's length, the next byte the frame to load; the table follows,
// then the spill file. A table taken must let the rings be refilled from any slot and read
// ahead to the end without harm.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/StateSpillStream.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/MemInputStream.h"

using namespace Replay;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const size_t tableSize = size_t(data[0]) | size_t(data[1]) << 8;
    const uint32_t frame = data[2];
    if (tableSize > size - 3) return 0;
    static const bool s_root = ZUN::SetSaveRoot(QelTest::TempFolder().c_str());
    if (!s_root) __builtin_trap();
    {
        std::ofstream file(QelTest::TempFolder() + "fuzz.spill", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 3 + tableSize), std::streamsize(size - 3 - tableSize));
    }
    ZUN::MemInputStream table(data + 3, tableSize);
    std::string error;
    std::unique_ptr<StateSpillStream> spill = StateSpillStream::CreateForReading("fuzz.spill", table, error);
    if (!spill) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    ReplayTest::CounterRecordable recordable(512, 64);
    ReplayTest::ScriptedPolicy policy;
    policy.fireAll = true;
    ConstantFrameRateElement constant(&recordable, 6, 2, true);
    VariableFrameRateElement variable(&recordable, 6, &policy, nullptr, true);
    RunLengthReplayElement runLength(&recordable, 6, nullptr, true);
    HighlightReplayElement highlight(&recordable, 6, 4, &policy, nullptr, true);
    ReplayElement* list[] = {&constant, &variable, &runLength, &highlight};
    std::vector<ReplayElement*> elements;
    for (uint32_t k = 0; k < 4; ++k) {
        list[k]->SetIndex(k);
        list[k]->SetOverwritable(k % 2 == 0);
        elements.push_back(list[k]);
    }
    spill->LoadSlotOf(frame, elements);
    for (uint32_t f = frame; f < frame + 400; ++f) {
        spill->ReadAhead(f, elements);
        for (ReplayElement* e : elements) e->PlayForward(f);
    }
    return 0;
}
