/*
 * Adds the player at the wheel to the single stage's HUD. Set-up looks the picture up through the
 * current race's entry for the target, while the name arrives later, when the base reports the
 * field's names filled. Each override but the name's runs the base's version too.
 */
#include "game/overprints/HotSeatView.h"

#include <memory>

#include "game/overprints/HotSeatStandingsController.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/VData.h"
#include "libs/widget/racing/PlayerIcons.h"

HotSeatView::HotSeatView(CXR_ZFlashFile* movie)
    : SingleStageView(movie, std::make_unique<HotSeatStandingsController>()), m_oPlayerName("TXT_player_name"),
      m_oPlayerPicture("IMG_player"), m_oHotSeat("MOV_hot_seat")
{
    // The players' small pictures, beside the flags.
    Widgets::Racing::PlayerIcons::Load(movie);
}

bool HotSeatView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // The casts give the braced list one element type, which the loop needs. The first widget to
    // take the object ends the search, so the base sees only what all three refused.
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&m_oPlayerName),
                               static_cast<Widgets::Widget*>(&m_oPlayerPicture), &m_oHotSeat})
        if (w->Attach(object) || w->Offer(object)) return true;
    return SingleStageView::OnObjectEvent(object);
}

void HotSeatView::Setup(const GameData::OverprintConfig* config)
{
    SingleStageView::Setup(config);
    // Without a target, or a participant that is no player of the party, the movie's own
    // picture stays.
    const CAbsRace* race = CurrentRace.Get();
    const VData* entry = race && GetTarget() ? race->GetVData(int(TargetIndex())) : nullptr;
    // The entry found by index counts only if its vehicle is the target itself, so a mismatched
    // index never shows another player's picture.
    const DB::PlayerConfig* player =
        entry && entry->vehicle == GetTarget() ? DB::FindPlayerConfig(entry->participant.GetId()) : nullptr;
    if (player) m_oPlayerPicture.SetFlag(player->m_szIcon.c_str());
    GetSplitTimeController().SetPerBarColours(true);
}

void HotSeatView::ApplyVideoOptions()
{
    SingleStageView::ApplyVideoOptions();
    // Set after the base has applied the options, so none of them can leave the block hidden.
    m_oHotSeat.SetVisible(true);
}

void HotSeatView::OnNamesFilled()
{
    const int index = int(TargetIndex());
    // Without a target the movie's own name stays.
    if (GetTarget() && index < GetNameCount()) m_oPlayerName.SetText(GetName(index));
}
