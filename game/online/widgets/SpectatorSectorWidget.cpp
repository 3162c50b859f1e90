/*
 * Copies the sector colours of a row's model onto five bitmaps, which are bound to the movie by
 * name as its objects are offered.
 */
#include "game/online/widgets/SpectatorSectorWidget.h"

#include "game/online/models/SpectatorSectorFillerModel.h"

SpectatorSectorWidget::SpectatorSectorWidget()
{
    for (uint32_t i = 0; i < kBarCount; ++i) m_aBars[i].SetName(kBarNames[i]);
}

SpectatorSectorWidget::~SpectatorSectorWidget() = default;

void SpectatorSectorWidget::Fill(int32_t, PTK_ListModel* model, PTK_CellListener*)
{
    // A null model or one of another type fails the cast, and the bars are left untouched.
    auto* sectors = dynamic_cast<SpectatorSectorFillerModel*>(model);
    if (!sectors) return;
    for (uint32_t i = 0; i < kBarCount; ++i) m_aBars[i].SetColor(sectors->GetSectorColour(i).ToArgb());
}

bool SpectatorSectorWidget::OnOffer(CXR_ZPlacedObj* object)
{
    for (Widgets::Bitmap& bar : m_aBars)
        if (bar.Attach(object)) return true;
    return PTK_AbstractObjectSet::OnOffer(object);
}
