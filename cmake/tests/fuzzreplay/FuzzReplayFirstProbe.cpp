// A fuzz target of the replay programs' own check: its entry point takes only inputs that
// begin with "first", so that its seeds replayed through another target's entry point, or
// another target's seeds through it, end the replay with a failure status (an exit, not a
// crash, so that the check expecting it reads the status under the sanitizers too).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof("first") - 1 || std::memcmp(data, "first", sizeof("first") - 1) != 0) std::exit(3);
    return 0;
}
