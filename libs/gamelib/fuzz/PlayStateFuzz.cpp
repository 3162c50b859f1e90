// Fuzz entry for a play component's state record (replays and peers): any bytes read into
// a car's component on a 400 m stage. A refused record leaves the component as it was; a
// taken one is written again and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/gamelib/QelPlayComponent.h"
#include "libs/network/base/BitStream.h"

namespace {

struct Stage {
    Stage()
    {
        std::vector<CXR_SplineInfo> samples(201);
        for (int i = 0; i <= 200; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.0f, 2.0f * float(i)};
            samples[size_t(i)].m_fDistanceToEnd = 400.0f - 2.0f * float(i);
            samples[size_t(i)].m_ucSector = uint8_t(i >= 100 ? 1 : 0);
        }
        line.Assign(samples.data(), 201, 400.0f, false);
        play.Init(&line, nullptr, 3, {0.0f, 0.0f, 10.0f}, nullptr);
        play.ResetAll(100.0f, 1, 0);
        play.BindSplines({0.0f, 0.0f, 10.0f});
        play.Reset();
    }
    CXR_SampledSpline line;
    CXR_QelPlayComponent play;
};

std::vector<uint8_t> Bytes(const CXR_PlayComponent& play)
{
    NET::BitStream out(1024);
    play.WriteState(out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetByteLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    static Stage* stage = new Stage();
    CXR_QelPlayComponent& play = stage->play;
    const std::vector<uint8_t> before = Bytes(play);
    NET::BitStream in(data, uint32_t(size));
    if (!play.ReadState(in)) {
        if (Bytes(play) != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> taken = Bytes(play);
    NET::BitStream again(taken.data(), uint32_t(taken.size()));
    if (!play.ReadState(again) || Bytes(play) != taken) std::abort();
    return 0;
}
