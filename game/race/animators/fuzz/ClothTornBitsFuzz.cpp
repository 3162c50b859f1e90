// Fuzz entry: any bytes as the cloths' part of a replay frame, read by a manager with three
// cloths hung (one of them torn). A frame is taken whole or changes nothing; a taken frame's
// clear bit leaves its cloth whole, and what the manager writes it reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/race/animators/ClothManager.h"
#include "game/race/animators/tests/ClothTestSupport.h"
#include "libs/network/base/BitStream.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > NET::BitStream::kMaxCapacity) return 0;
    using namespace PhysicsAnimators;
    ClothProperties tape;
    tape.HorizontalSteps = 4;
    tape.VerticalSteps = 1;
    tape.TopAttachPoint = {0.0f, 1.0f, 0.0f};
    ClothTest::SetKinds(tape, 1);

    ClothManager manager;
    ClothTest::PolePairs poles(3, 4.0f, 10.0f);
    poles.Hang(manager, ClothDictionary::kTape);
    manager.GetInstance(1).Tear(0);

    bool before[ClothManager::kInstanceCount];
    for (size_t i = 0; i < manager.GetInstanceCount(); ++i) before[i] = manager.GetInstance(i).IsTorn();
    NET::BitStream frame(data, uint32_t(size));
    if (!manager.ReadTornBits(frame)) {
        for (size_t i = 0; i < manager.GetInstanceCount(); ++i)
            if (manager.GetInstance(i).IsTorn() != before[i]) std::abort();
    }
    for (size_t i = 0; i < manager.GetInstanceCount(); ++i) {
        const ClothInstance& c = manager.GetInstance(i);
        if (c.active && c.IsTorn() && !before[i]) std::abort(); // a frame never tears
        for (int32_t r = 0; c.active && r < c.rows; ++r)
            for (int32_t k = 0; k < c.columns; ++k)
                if (!std::isfinite(c.Position(r, k).x) || !std::isfinite(c.Position(r, k).y)) std::abort();
    }
    NET::BitStream out;
    manager.WriteTornBits(out);
    NET::BitStream back(out.GetData(), out.GetByteLength());
    if (!manager.ReadTornBits(back)) std::abort();
    SetClothDictionary(nullptr);
    return 0;
}
