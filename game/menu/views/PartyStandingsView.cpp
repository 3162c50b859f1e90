/*
 * Fills a seven-row standings table through the base class and, for a place below 3, reveals a
 * congratulations panel with that place and a player's name.
 */
#include "game/menu/views/PartyStandingsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

namespace {

// A free function, so the constructor can call it before the base class is built.
StandingsTableView::TableShape PartyTableShape()
{
    StandingsTableView::TableShape shape;
    shape.rows = 7;
    shape.texts = {"TXT_num", "TXT_player", "TXT_title_pos"};
    shape.images = {"IMG_carBrandBig", "IMG_medal", "IMG_hot_seat", "IMG_car_icon"};
    shape.initialValue = 1;
    shape.marker = "BTN_your_pos";
    shape.rowPrefix = "BTN_pos";
    return shape;
}

} // namespace

PartyStandingsView::PartyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StandingsTableView(movie, name, parent, PartyTableShape())
{
}

// BindDataRequesters only ever turns the panel on, so its early returns rely on this hidden state.
void PartyStandingsView::BindWidgets() { ShowWidget("MOV_congratulations", false); }

void PartyStandingsView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    StandingsTableView::BindDataRequesters(context);
    // Must precede the m_reader lookups below; FillTable gets the context directly.
    m_reader.SetContext(context);
    FillTable(context, "Controller/Standings", "Results/Result");
    Widgets::Widget* panel = FindWidget("MOV_congratulations");
    if (!panel) return;
    // A place of 3 or more (or none, read unsigned) leaves the panel hidden.
    const uint32_t place = uint32_t(m_reader.ResolveRegistryPathInt("Controller/FirstPlayerPos"));
    if (place >= 3) return;
    if (auto* number = dynamic_cast<Widgets::Label*>(panel->FindChild("TXT_num_pos"))) {
        TextLib::TextEntry text;
        text.SetNumber(int32_t(place));
        number->SetText(text);
    }
    // A null name leaves the label's text untouched, yet the panel still appears.
    const auto* name =
        static_cast<const TextLib::TextEntry*>(m_reader.ResolveRegistryPathText("Controller/FirstPlayerName"));
    if (auto* player = dynamic_cast<Widgets::Label*>(panel->FindChild("TXT_player")); player && name)
        player->SetText(*name);
    panel->SetVisible(true);
}
