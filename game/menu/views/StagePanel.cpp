/*
 * Fills the stage panel and the statistics beside it from the data structures it is handed. Bind
 * must come first: it finds the widgets and ties the picture slots to the view. The Show methods
 * then write into whatever was found and skip null parts. The stage picture and the rally logo go
 * through ShowPicture, which picks between loading into the movie and only naming the texture,
 * while the map, surface icons and car logo are set by name directly.
 */
#include "game/menu/views/StagePanel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "game/dataviews/RallyRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/View.h"
#include "platform/engine/Variant.h"

namespace {

template <typename W>
W* PanelChild(Widgets::Widget* parent, const char* name)
{
    // Null for a missing parent, a missing child or a child of another widget type, so callers
    // need just one check.
    return parent ? dynamic_cast<W*>(parent->FindChild(name)) : nullptr;
}

void ShowPanelPicture(Widgets::Bitmap* bitmap, const char* texture)
{
    // A null texture leaves the picture already there.
    if (bitmap && texture) bitmap->SetTextureByName(texture);
}

std::u16string PanelDecimal(long long value)
{
    // Room for the longest value: 19 digits, a minus sign and the closing zero.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    // Digits and the minus sign are plain ASCII, so widening each char gives valid UTF-16.
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

void ShowPanelNumber(Widgets::Label* label, long long value)
{
    if (!label) return;
    TextLib::TextEntry text;
    text.SetText(std::u16string_view(PanelDecimal(value)));
    label->SetText(text);
}

} // namespace

namespace FrontEnd {

bool StagePanel::IsRallyIconHidden(const Widgets::View& view)
{
    const Widgets::NamedParameters* params = view.GetViewParameters();
    const ZUN::GVariant* hide = params ? params->Find("HideRallyIcon") : nullptr;
    // The logo is hidden only if the parameter exists and is true; a view without parameters keeps
    // it.
    return hide && hide->GetBool();
}

void StagePanel::Bind(Widgets::View& view)
{
    // Released before the reset below, which overwrites the slots and with them the record of what
    // is loaded.
    pictures.Release();
    *this = StagePanel();
    // Set after the reset, which would have wiped it, and before the images are handed to their
    // slots.
    pictures.SetOwner(&view);
    clip = view.FindWidget("MOV_stage_sel");
    if (clip) {
        difficultyText = PanelChild<Widgets::Label>(clip, "TXT_difficulty");
        name = PanelChild<Widgets::Label>(clip, "TXT_stage_name");
        length = PanelChild<Widgets::Label>(clip, "TXT_lenght");
        terrainTitle = PanelChild<Widgets::Label>(clip, "TXT_terrain");
        picture = PanelChild<Widgets::Bitmap>(clip, "IMG_stage");
        pictures.SetImages(kPictureSlot, picture, nullptr);
        rallyLogo = PanelChild<Widgets::Bitmap>(clip, "IMG_rallylogo_big");
        pictures.SetImages(kRallyLogoSlot, rallyLogo, nullptr);
        difficulty = PanelChild<Widgets::ProgressBar>(clip, "MOV_bar_difficulty");
        // Set here once, so that ShowStage only has to give the bar its value.
        if (difficulty) difficulty->SetRange(0, kMaxDifficulty);
        map = PanelChild<Widgets::Bitmap>(clip, "IMG_bkg_track1");
        for (int r = 0; r < kTerrainRows; ++r) {
            // Rows count from 0 here but from 1 in the movie: row 0 is "IMG_terrain1" and
            // "TXT_terrain1".
            const std::string number = std::to_string(r + 1);
            terrains[r].picture = PanelChild<Widgets::Bitmap>(clip, ("IMG_terrain" + number).c_str());
            terrains[r].text = PanelChild<Widgets::Label>(clip, ("TXT_terrain" + number).c_str());
        }
    }
    // Looked up in the view rather than in the stage clip, so either may be present without the
    // other.
    statistics.clip = view.FindWidget("MOV_info_switch");
    if (Widgets::Widget* stats = statistics.clip) {
        statistics.carLogo = PanelChild<Widgets::Bitmap>(stats, "IMG_car_logo");
        statistics.playerName = PanelChild<Widgets::Label>(stats, "TXT_player_name");
        statistics.time = PanelChild<Widgets::Label>(stats, "TXT_time");
        statistics.rallyRaced = PanelChild<Widgets::Label>(stats, "TXT_races");
        statistics.stageRaced = PanelChild<Widgets::Label>(stats, "TXT_racestage");
        statistics.rallyWon = PanelChild<Widgets::Label>(stats, "TXT_victories");
        statistics.stageWon = PanelChild<Widgets::Label>(stats, "TXT_victoriestage");
    }
}

void StagePanel::ShowStage(const DataView::Stage& stage, bool metric)
{
    // A negative difficulty becomes 0; cast directly to unsigned it would turn into a huge value.
    if (difficulty) difficulty->SetValue(stage.Difficulty > 0 ? uint32_t(stage.Difficulty) : 0u);
    if (length) {
        const long long metres = stage.Length > 0 ? stage.Length : 0;
        // The text is chosen first, then its unit and number are filled in.
        length->SetTextById("LENGTH_PARAM", 0);
        length->SetParamFromName(u"SpeedUnit", metric ? "METERS" : "YARDS", 0);
        // Whole yards, cut as the stage lists show them.
        const long long shown = metric ? metres : (long long)(double(metres) * kYardsPerMetre);
        length->SetTextParameter(u"Length", PanelDecimal(shown).c_str());
    }
    ShowPanelPicture(map, stage.Icon);
    ShowPicture(kPictureSlot, picture, stage.Preview);
    ShowName(stage);
    for (int r = 0; r < kTerrainRows; ++r) {
        const TerrainRow& row = terrains[r];
        // A stage with two surfaces fills rows 0 and 1 and hides rows 2 to 4; surfaces past the
        // fifth are not shown.
        const bool shown = size_t(r) < stage.Terrains.Count();
        if (shown) {
            const DataView::Terrain& terrain = stage.Terrains[size_t(r)];
            ShowPanelPicture(row.picture, terrain.Picture);
            if (row.text) {
                row.text->SetTextById("TERRAIN_PERCENTAGE_TEXT", 0);
                row.text->SetTextParameter(u"Percentage", PanelDecimal(terrain.Percentage).c_str());
                row.text->SetParamEntry(u"Type", terrain.Name);
            }
        }
        // Set both ways each time, so a row hidden for one stage comes back for a stage with more
        // surfaces.
        if (row.picture) row.picture->SetVisible(shown);
        if (row.text) row.text->SetVisible(shown);
    }
}

void StagePanel::ShowName(const DataView::Stage& stage)
{
    if (name) name->SetText(stage.Name);
}

void StagePanel::ShowRallyLogo(const char* texture)
{
    // A null name keeps the logo shown before.
    if (texture) ShowPicture(kRallyLogoSlot, rallyLogo, texture);
}

void StagePanel::ShowPicture(size_t slot, Widgets::Bitmap* image, const char* texture)
{
    // The slot finds its image through the SetImages calls in Bind, so `image` is used only on the
    // path without a movie.
    if (pictures.GetOwner() && pictures.GetOwner()->GetMovie())
        pictures.Show(slot, texture);
    else
        ShowPanelPicture(image, texture);
}

void StagePanel::ShowStatistics(const DataView::GameSpecialStageStats& stats)
{
    if (!statistics.clip) return;
    // A missing logo is passed on as an empty name instead of being skipped as in
    // ShowPanelPicture, so the call is made for each record.
    if (statistics.carLogo) statistics.carLogo->SetTextureByName(stats.PlayerCarLogo ? stats.PlayerCarLogo : "");
    if (statistics.playerName) statistics.playerName->SetText(stats.PlayerName);
    if (statistics.time) statistics.time->SetText(stats.StageRecord);
    ShowPanelNumber(statistics.rallyRaced, stats.RacedRally);
    ShowPanelNumber(statistics.stageRaced, stats.RacedSpecialStage);
    ShowPanelNumber(statistics.rallyWon, stats.VictoriesRally);
    ShowPanelNumber(statistics.stageWon, stats.VictoriesSpecialStage);
}

} // namespace FrontEnd
