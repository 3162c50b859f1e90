// Fuzz entry: any bytes as what a client sends the service. The assembler cuts frames
// the same way whatever the pieces, stops at damage with a reason, and every frame's
// fields read without leaving the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/onlineservice/ServiceFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    FrameAssembler whole, pieces;
    whole.Feed(data, size);
    std::vector<Frame> a, b;
    Frame f;
    while (whole.Next(f)) a.push_back(f);
    // The same bytes in pieces of a size the input picks.
    const size_t step = size ? size_t(data[0] % 7) + 1 : 1;
    for (size_t at = 0; at < size; at += step) {
        pieces.Feed(data + at, size - at < step ? size - at : step);
        while (pieces.Next(f)) b.push_back(f);
    }
    if (a.size() != b.size() || whole.Damaged() != pieces.Damaged()) __builtin_trap();
    if (whole.Damaged() && whole.Error().empty()) __builtin_trap();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].requestId != b[i].requestId || a[i].fields != b[i].fields) __builtin_trap();
        if (a[i].fields.size() + kFrameHeaderLength > kMaxFrameLength) __builtin_trap();
        FieldReader in(a[i]);
        while (in.Ok() && !in.Done()) in.Text();
    }
    return 0;
}
