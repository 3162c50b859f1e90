#include "libs/widget/PanBar.h"

#include "libs/genericlib/Random.h"
#include "libs/widget/Bitmap.h"
#include "platform/engine/Threads.h"

namespace Widgets {

namespace {
constexpr int kMostDraws = 10000;
}

void PanBar::AddPanImage(const char* name)
{
    if (name && name[0]) m_aPanImages.emplace_back(name);
}

void PanBar::AddPanImages(const PropertyStringList64& names)
{
    for (const auto& name : names) AddPanImage(name.c_str());
}

void PanBar::OnShow()
{
    int64_t count = 0, frequency = 0;
    uint32_t seed = 0;
    if (ZUN::QueryPerformanceCounter(&count) && ZUN::QueryPerformanceFrequency(&frequency) && frequency > 0)
        seed = uint32_t(int64_t(double(count) / double(frequency) * 1000000.0));
    ShowImages(seed);
    Plugin::OnShow();
}

void PanBar::ShowImages(uint32_t seed)
{
    for (size_t s = 0; s < kSlotCount; ++s) {
        m_apSlots[s] = dynamic_cast<Bitmap*>(FindChildByName(kSlotNames[s]));
        m_aiShown[s] = -1;
    }
    const size_t n = m_aPanImages.size();
    if (n == 0) return;
    // One flag per image, however many: every image can be drawn, and a list shorter than
    // the slots ends once each image is shown.
    m_abUsed.assign(n, false);
    const size_t slots = n < kSlotCount ? n : kSlotCount;
    for (size_t s = 0; s < slots; ++s) {
        size_t index = 0;
        int draws = 0;
        do {
            index = size_t(float(n) * RandomUnitFloat(&seed));
            if (index >= n) index = n - 1;
        } while (m_abUsed[index] && ++draws < kMostDraws);
        // Should the draws keep meeting used images, the first unused one is taken.
        for (size_t i = 0; m_abUsed[index] && i < n; ++i) index = i;
        m_abUsed[index] = true;
        m_aiShown[s] = int32_t(index);
        if (m_apSlots[s]) m_apSlots[s]->SetTextureByName(m_aPanImages[index].c_str());
    }
}

} // namespace Widgets
