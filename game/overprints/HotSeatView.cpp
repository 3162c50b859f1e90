#include "game/overprints/HotSeatView.h"

#include <memory>

#include "game/overprints/HotSeatStandingsController.h"

HotSeatView::HotSeatView(CXR_ZFlashFile* movie)
    : SingleStageView(movie, std::make_unique<HotSeatStandingsController>()), m_oPlayerName("TXT_player_name"),
      m_oPlayerPicture("IMG_player"), m_oHotSeat("MOV_hot_seat")
{
}

bool HotSeatView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&m_oPlayerName),
                               static_cast<Widgets::Widget*>(&m_oPlayerPicture), &m_oHotSeat})
        if (w->Attach(object) || w->Offer(object)) return true;
    return SingleStageView::OnObjectEvent(object);
}

void HotSeatView::Setup(const GameData::OverprintConfig* config)
{
    SingleStageView::Setup(config);
    GetSplitTimeController().SetPerBarColours(true);
}

void HotSeatView::ApplyVideoOptions()
{
    SingleStageView::ApplyVideoOptions();
    m_oHotSeat.SetVisible(true);
}

void HotSeatView::OnNamesFilled()
{
    const int index = int(TargetIndex());
    // Without a target the movie's own name stays.
    if (GetTarget() && index < GetNameCount()) m_oPlayerName.SetText(GetName(index));
}
