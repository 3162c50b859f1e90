// Fuzz entry: any bytes as a co-driver message-tree file (split times or rally standing,
// by the first byte). Whatever it holds, the tree reads without exhausting the stack and
// evaluates over the published facts.
#include <cstddef>
#include <cstdint>

#include "game/codriver/CodriverMessageNode.h"
#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "game/codriver/fuzz/CodriverFuzzInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = CodriverFuzz::InputFile("codriver_message_tree_fuzz");
    // The controllers publish their facts under their names for the conditions to query.
    static CodriverSplitTimeController s_split(nullptr, nullptr, "");
    static CodriverRaceController s_race(nullptr, nullptr, "");
    if (size == 0) return 0;
    const bool rally = (data[0] & 1) != 0;
    CodriverFuzz::Write(path, data + 1, size - 1);
    auto tree = rally ? CodriverMessageNode::ReadFile("input.xml", "CodriverRallyChampionship", "Node")
                      : CodriverMessageNode::ReadFile("input.xml", "SplitTimeList", "SplitTime");
    if (tree) {
        CodriverMessageNode::Result result;
        (void)tree->Evaluate(result);
    }
    return 0;
}
