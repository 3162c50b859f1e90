/*
 * Fills the standings rows when the data requesters are bound, and refreshes what surrounds them
 * each time data arrives. ReceiveData points the reader at the context it is given before any
 * lookup, sets the buttons, titles and rally markers from the registry, and calls the base last.
 */
#include "game/menu/views/ChampionshipStandingsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

namespace {

StandingsTableView::TableShape ChampionshipStandingsTableShape()
{
    StandingsTableView::TableShape shape;
    shape.texts = {"TXT_num", "TXT_player", "TXT_value", "TXT_value2"};
    shape.images = {"IMG_carBrandBig", "IMG_flag", "IMG_rating", "IMG_hot_seat"};
    shape.rowsStartHidden = false;
    return shape;
}

} // namespace

ChampionshipStandingsView::ChampionshipStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, ChampionshipStandingsTableShape())
{
}

void ChampionshipStandingsView::BindWidgets() { CollectMarkers("MOV_stage%02u", kRallyMarkers, "TXT_stage"); }

void ChampionshipStandingsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    FillTable(context, "Controller/Standings", "Results/Result");
}

void ChampionshipStandingsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    m_reader.SetContext(context);
    // A button the bar does not have is skipped; one it has is shown or hidden on every call, so a
    // permission withdrawn later takes effect.
    if (Widgets::Widget* restart = FindNavBarButton("PCBTN_extra1"))
        restart->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableRestart") != 0);
    if (Widgets::Widget* replay = FindNavBarButton("PCBTN_extra2"))
        replay->SetVisible(m_reader.ResolveRegistryPathInt("Controller/EnableReplay") != 0);
    ShowWidget("TXT_title_power_stage", m_reader.ResolveRegistryPathInt("Controller/HasCurrRallyAPowerStage") != 0);
    // Without standings in the registry the titles and markers below keep what they last showed;
    // the buttons above are set either way.
    if (m_reader.CountRegistryPathResults("Controller/Standings") != 0) {
        // The event's name with its category in the parameter "category".
        const auto* event =
            static_cast<const TextLib::TextEntry*>(m_reader.ResolveRegistryPathText("Controller/Standings/EventName"));
        const auto* category = static_cast<const TextLib::TextEntry*>(
            m_reader.ResolveRegistryPathText("Controller/Standings/CurrentCategory"));
        if (auto* title = dynamic_cast<Widgets::Label*>(FindWidget("TXT_title")); title && event) {
            // The registry's entry is const, so the category is put into a copy. Without a
            // category the title shows the event's entry as it came.
            TextLib::TextEntry shown(*event);
            if (category) shown.SetParamEntry(u"category", *category);
            title->SetText(shown);
        }
        ShowTitles(nullptr, "Controller/Standings/CurrentRally/Name", "Controller/Standings/CurrentRally/Logo");
        ColourMarkers(m_reader.ResolveRegistryPathInt("Controller/Standings/NumRallies"),
                      m_reader.ResolveRegistryPathInt("Controller/Standings/CurrentRallyID"));
    }
    StandingsTableView::ReceiveData(context);
}
