/*
 * Shows the standings table for one chosen stage of the rally and lets the player step through the
 * stages. The base class owns the table and the stage buttons as its markers; this class supplies
 * the table's shape and the registry path of the rows. A left or right press only sends an event,
 * and the new choice shows once ReceiveData reads "SelectedStage" again.
 */
#include "game/menu/views/RallyOverviewView.h"

#include <cstdio>

#include "platform/engine/Variant.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/Bitmap.h"

namespace {

StandingsTableView::TableShape RallyOverviewTableShape()
{
    StandingsTableView::TableShape shape;
    shape.clips = {"MOV_penalty"};
    shape.texts = {"TXT_num", "TXT_player", "TXT_value2", "TXT_penalty"};
    shape.images = {"IMG_carBrandBig", "IMG_rating", "IMG_hot_seat"};
    return shape;
}

} // namespace

RallyOverviewView::RallyOverviewView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, RallyOverviewTableShape())
{
}

void RallyOverviewView::BindWidgets() { CollectMarkers("BTN_stage%02u", kStageButtons, nullptr); }

void RallyOverviewView::FillSelectedStage(ZUN::CXR_MetadataRegistryContext* context)
{
    m_reader.SetContext(context);
    const int32_t selected = m_reader.ResolveRegistryPathInt("Controller/Standings/SelectedStage");
    char rows[64];
    // The path is relative to "Controller/Standings": stage 2 reads
    // "Standings/Standing[2]/Results/Result". A negative selection falls back to the first
    // standing.
    std::snprintf(rows, sizeof rows, "Standings/Standing[%d]/Results/Result", int(selected < 0 ? 0 : selected));
    FillTable(context, "Controller/Standings", rows);
}

void RallyOverviewView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    FillSelectedStage(context);
}

void RallyOverviewView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::ReceiveData(context);
    m_reader.SetContext(context);
    // Without standings the rest is skipped, so buttons, titles and logos stay as they were.
    if (m_reader.CountRegistryPathResults("Controller/Standings") == 0) return;
    const int32_t selected = m_reader.ResolveRegistryPathInt("Controller/Standings/SelectedStage");
    const int32_t current = m_reader.ResolveRegistryPathInt("Controller/Standings/CurrentStage");
    const int32_t count = m_reader.ResolveRegistryPathInt("Controller/Standings/StageCount");
    // A stage not run yet has nobody to show.
    ShowWidget("MOV_no_players", selected >= current);
    FillSelectedStage(context);
    const std::vector<Widgets::Widget*>& buttons = GetMarkers();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // With five stages the buttons at indexes 0 to 4 are offered; with one stage, or none, no
        // button is.
        const bool offered = count != 1 && int64_t(i) + 1 <= count;
        buttons[i]->SetVisible(offered);
        buttons[i]->SetEnabled(offered);
        // The buttons are numbered from 1 as the markers' labels are.
        if (offered && int64_t(i) == selected) buttons[i]->RequestFocus();
    }
    ShowTitles("Controller/Standings/CurrentRally/Name", nullptr, "Controller/Standings/CurrentRally/Logo");
    // The chosen stage's icon from the rally's stage list.
    char icon[80];
    std::snprintf(icon, sizeof icon, "Controller/Standings/CurrentRally/Stages/Stage[%d]/Icon", int(selected));
    // A negative selection has no list entry, so the lookup is skipped and the logo keeps its
    // picture.
    const char* iconName = selected >= 0 ? m_reader.ResolveRegistryPathString(icon) : nullptr;
    if (auto* logo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_logo")); logo && iconName)
        logo->SetTextureByName(iconName);
}

// Both codes of a direction send the same event. They are tested before the base class sees the
// press, and returning false there keeps it from the base.
bool RallyOverviewView::OnInputPress(const SInputMessage& message)
{
    for (int8_t code : kLeftCodes)
        if (message.code == code) {
            SendEventToController("SELECT_STAGE_LEFT", ZUN::GVariant());
            return false;
        }
    for (int8_t code : kRightCodes)
        if (message.code == code) {
            SendEventToController("SELECT_STAGE_RIGHT", ZUN::GVariant());
            return false;
        }
    return StandingsTableView::OnInputPress(message);
}
