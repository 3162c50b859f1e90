/*
 * Fills the special stage's results page on top of the shared standings table. BindDataRequesters
 * builds the rows and, for power-stage results, adds the medal column and the title. ReceiveData
 * runs the base first, then sets the buttons, titles, stage markers and red times from the current
 * data. Both point the shared reader at the context they were given before reading any path.
 */
#include "game/menu/views/SpecialStageResultsView.h"

#include <string_view>

#include "libs/widget/Label.h"
#include "libs/widget/PTK_AbstractObjectSet.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/Plugin.h"

namespace {

// Names the clips, texts and images of a row. Their order matters: a column refers to a part by
// its index, so clip 0 is "MOV_power_stage" and text 2 is "TXT_value".
StandingsTableView::TableShape SpecialStageTableShape()
{
    StandingsTableView::TableShape shape;
    shape.clips = {"MOV_power_stage"};
    shape.texts = {"TXT_num", "TXT_player", "TXT_value", "TXT_value2"};
    shape.images = {"IMG_power_stage", "IMG_carBrandBig", "IMG_flag", "IMG_hot_seat"};
    return shape;
}

} // namespace

SpecialStageResultsView::SpecialStageResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, SpecialStageTableShape())
{
}

// The pattern pads the stage number to two digits, as in "MOV_stage03".
void SpecialStageResultsView::BindWidgets() { CollectMarkers("MOV_stage%02u", kStageMarkers, "TXT_stage"); }

void SpecialStageResultsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    m_reader.SetContext(context);
    FillTable(context, "Controller/Standings", "Results/Result");
    // Other results end here, with neither medals nor the power-stage title.
    if (m_reader.ResolveRegistryPathInt("Controller/ArePowerStageResults") == 0) return;
    // The power stage's final results show the medals of its first three places: the row's
    // clip 0 follows its place.
    if (m_reader.ResolveRegistryPathInt("Controller/AreFinalResults") != 0) {
        // The converter is given the row's "Position" and decides from it whether the clip shows.
        Widgets::DynamicColumnEntry medal;
        medal.column = 0;
        medal.path = std::string_view("Position");
        medal.converter = ZUN::CObjectId(kMedalConverter);
        GetModel().AddWidgetColumn(0, medal);
        // The column joins the model after FillTable has run, so the table is refreshed to take it
        // in.
        GetTable().Refresh();
    }
    if (auto* title = dynamic_cast<Widgets::Label*>(FindWidget("TXT_current_title")))
        title->SetTextById("POWER_STAGE_STANDINGS_TITLE", 0);
}

Widgets::Label* SpecialStageResultsView::GetRowTimeLabel(uint32_t row)
{
    // Checked first, so that GetRow is asked only for a row the table has.
    if (row >= GetTable().GetRowCount()) return nullptr;
    // The super-rally mark goes to the row's cell of layout kind 5 (its normal look).
    return GetTable().GetRow(row).GetCellByKind(5).GetLabel(2);
}

void SpecialStageResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::ReceiveData(context);
    m_reader.SetContext(context);
    // Here the restart is the second extra button and the replay the first.
    if (Widgets::Widget* restart = FindNavBarButton("PCBTN_extra2"))
        restart->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableRestart") != 0);
    if (Widgets::Widget* replay = FindNavBarButton("PCBTN_extra1"))
        replay->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableReplay") != 0);
    if (Widgets::Plugin* bar = FindPlugin("NavBar"))
        if (Widgets::Widget* upload = bar->FindChildByName("PCBTN_extra3"))
            upload->SetVisible(m_reader.ResolveRegistryPathInt("Controller/ShowUploadButton") != 0);
    // The buttons above follow their flags even without standings; titles, markers and row colours
    // need them.
    if (m_reader.CountRegistryPathResults("Controller/Standings") == 0) return;
    ShowTitles("Controller/Standings/CurrentRally/Name", "Controller/Standings/CurrentStage/Name",
               "Controller/Standings/CurrentRally/Logo");
    ColourMarkers(m_reader.ResolveRegistryPathInt("Controller/Standings/StageNumber"),
                  m_reader.ResolveRegistryPathInt("Controller/Standings/CurrentStage/Number"));
    // The rows the super-rally rule brought back: four indexes, -1 for none.
    const size_t marked = m_reader.CountRegistryPathResults("Controller/SuperRallyRuleRows");
    const uint32_t rows = GetTable().GetRowCount();
    // Entries past the fourth are ignored, and an empty table skips the loop, which also keeps the
    // modulo below from dividing by zero.
    for (size_t i = 0; i < marked && i < kSuperRallyRows && rows > 0; ++i) {
        const auto* index = static_cast<const int32_t*>(m_reader.ResolveRegistryPathItem("Controller/SuperRallyRuleRows", i));
        // An unused entry is passed over rather than ending the loop, so a valid index after a -1
        // still counts.
        if (!index || *index < 0) continue;
        // The index wraps at the row count: with 8 rows, index 9 colours row 1.
        if (Widgets::Label* time = GetRowTimeLabel(uint32_t(*index) % rows)) time->SetColor(NamedColour("RED"));
    }
}
