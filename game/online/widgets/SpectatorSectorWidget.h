// A racing player's five sector bars in the lobby's players table while the local player
// spectates: the bars "IMG_bar_00" to "IMG_bar_04" under the row's "MOV_sectors" take the
// colours of the row's sector model; without one they keep theirs.
#pragma once
#include <array>
#include <cstdint>

#include "libs/widget/Bitmap.h"
#include "libs/widget/PTK_AbstractObjectSet.h"

class SpectatorSectorWidget : public PTK_AbstractObjectSet {
public:
    static constexpr uint32_t kBarCount = 5;
    static constexpr const char* kBarNames[kBarCount] = {"IMG_bar_00", "IMG_bar_01", "IMG_bar_02", "IMG_bar_03",
                                                         "IMG_bar_04"};

    SpectatorSectorWidget();
    ~SpectatorSectorWidget() override;

    // Bar i takes the colour of sector i of the model when it is a sector model.
    void Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener) override;
    // A placed object goes to the first bar that binds it, else to the base.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    Widgets::Bitmap& GetBar(uint32_t i) { return m_aBars[i < kBarCount ? i : kBarCount - 1]; }
    const Widgets::Bitmap& GetBar(uint32_t i) const { return m_aBars[i < kBarCount ? i : kBarCount - 1]; }

private:
    std::array<Widgets::Bitmap, kBarCount> m_aBars;
};
