/*
 * Gives the shared standings table the widget names and data paths of the rally page. The rows are
 * filled when the data requesters are bound, while the buttons, titles and stage markers are set
 * each time page data is received.
 */
#include "game/menu/views/RallyStandingsView.h"

namespace {

StandingsTableView::TableShape RallyStandingsTableShape()
{
    StandingsTableView::TableShape shape;
    shape.clips = {"MOV_penalty"};
    shape.texts = {"TXT_num", "TXT_player", "TXT_value2", "TXT_penalty"};
    shape.images = {"IMG_carBrandBig", "IMG_flag", "IMG_rating", "IMG_hot_seat"};
    return shape;
}

} // namespace

RallyStandingsView::RallyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, RallyStandingsTableShape())
{
}

void RallyStandingsView::BindWidgets() { CollectMarkers("MOV_stage%02u", kStageMarkers, "TXT_stage"); }

void RallyStandingsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    FillTable(context, "Controller/Standings", "Results/Result");
}

void RallyStandingsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    // The reader keeps its compiled paths if this is the context it already has; another context
    // makes it drop them.
    m_reader.SetContext(context);
    // Both buttons are set before the standings are checked, so they follow the controller even
    // when there is no table yet. A path that reaches nothing reads as 0 and hides its button.
    if (Widgets::Widget* restart = FindNavBarButton("PCBTN_extra1"))
        restart->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableRestart") != 0);
    if (Widgets::Widget* replay = FindNavBarButton("PCBTN_extra2"))
        replay->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableReplay") != 0);
    // Without standings the titles and markers stay as they were.
    if (m_reader.CountRegistryPathResults("Controller/Standings") == 0) return;
    ShowTitles("Controller/Standings/CurrentRally/Name", "Controller/Standings/CurrentStage/Name",
               "Controller/Standings/CurrentRally/Logo");
    ColourMarkers(int32_t(m_reader.CountRegistryPathResults("Controller/Standings/CurrentRally/Stages/Stage")),
                  m_reader.ResolveRegistryPathInt("Controller/Standings/CurrentStageNum"));
}
