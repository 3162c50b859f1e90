/*
 * Writes the "Qel2 online" lines of the run report from the live online manager, its session and
 * the records that the online pages keep of what they showed. PrintRunning is the entry,
 * registered with the report by the last statement. It first runs the printers that need the
 * manager, then those that read the pages by themselves. A printer whose page, record or session
 * has nothing to tell leaves its line out, so a missing line means that part of online play was
 * not reached. The printers share small helpers that find the shown page or nav bar and bring
 * names down to ASCII.
 */
#include "game/flow/reports/OnlineRunReport.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/modules/OnlineErrorModule.h"
#include "game/flow/modes/RecordUploadController.h"
#include "game/online/views/OL_GhostUploadView.h"
#include "game/online/controllers/OL_LevelUPLoadingController.h"
#include "game/online/views/OL_LevelUPLoadingView.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/menu/views/CarSettingsView.h"
#include "game/online/controllers/OL_ChampionshipStandingsController.h"
#include "game/online/controllers/OL_RallyStandingsController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/dialogs/OLRematchDialog.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/online/views/CXR_ZVOLLobbyStd.h"
#include "game/online/views/OL_BaseMatchParamsView.h"
#include "game/online/views/OL_BaseView.h"
#include "game/online/views/OL_ChampionshipFinalResultsView.h"
#include "game/online/views/OL_ChampionshipStandingsView.h"
#include "game/online/views/OL_CreateMatchView.h"
#include "game/online/views/OL_RallyStandingsView.h"
#include "game/online/views/OL_VotingView.h"
#include "game/online/widgets/SpectatorSectorWidget.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/NavBarView.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/Switch.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/controllers/OL_SearchResultInfoController.h"
#include "game/online/controllers/OL_SpecialStageResultsController.h"
#include "game/online/controllers/OL_StartingGridController.h"
#include "game/online/views/CXR_ZVOLSearchResult.h"
#include "game/online/views/OL_SearchResultInfoView.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

namespace {

std::string AsciiOfName(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

// How the details page shows the rally's picture: the texture its view holds, by size.
std::string PictureShown(const DataView::OLMatchInfo& info)
{
    const OL_SearchResultInfoView* view = OL_SearchResultInfoView::GetShown();
    if (!view) return " (no details view)";
    // The picture is known by its name, the view's by an id, so the name is turned into an id to
    // compare them. The null test comes first, so no id is built from a null name, and a match
    // without a picture is told as showing another.
    if (!info.RallyPicture || view->GetShownPicture() != ZUN::CObjectId(info.RallyPicture))
        return " (the view shows another)";
    // A width of zero is read as a view that has the right picture id but holds no texture for it.
    if (view->GetPictureWidth() == 0) return " (shown without a texture)";
    return " (shown as a " + std::to_string(view->GetPictureWidth()) + "x" + std::to_string(view->GetPictureHeight()) +
           " texture)";
}

// The shared nav bar's page shown now (null when none is).
const Widgets::NavBar* ShownNavBar()
{
    // The layers may not exist when the report is printed, so HasInstance is asked before
    // GetInstance.
    if (!Layers::LayerManager::HasInstance()) return nullptr;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        if (!layer || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        // A nav bar page in which no bar is found does not end the search: the next layer is
        // tried. With several shown bars, the one at the lowest position is returned.
        if (const auto* view = dynamic_cast<const Widgets::NavBarView*>(layer->GetPage()))
            if (const Widgets::NavBar* bar = view->FindNavBar()) return bar;
    }
    return nullptr;
}

// How a button of the shared nav bar stands: "hidden", "greyed" (shown, but its pad button
// does not press it) or "shown".
const char* NavButtonShown(const Widgets::Widget& button)
{
    // Visibility is tested first, so a button that is both hidden and disabled reads "hidden";
    // "greyed" is kept for one that the player can see.
    if (!button.IsVisible()) return "hidden";
    return button.IsEnabled() ? "shown" : "greyed";
}

// The online page shown now: a layer's page, or a page held by one (null when none is).
const OL_BaseView* ShownOnlinePage()
{
    if (!Layers::LayerManager::HasInstance()) return nullptr;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        if (!layer || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        const Widgets::View* page = layer->GetPage();
        if (!page) continue;
        if (const auto* online = dynamic_cast<const OL_BaseView*>(page)) return online;
        // The layer's own page was tested first; here its direct child views are tried in order.
        // The search goes one level deep, so an online page nested inside a child view is not
        // found.
        for (size_t i = 0; i < page->GetChildViewCount(); ++i)
            if (const auto* online = dynamic_cast<const OL_BaseView*>(page->GetChildView(i))) return online;
    }
    return nullptr;
}

// "Qel2 online nav bar buttons: PAGE: NAME shown|greyed|hidden ["TEXT"], ...; presses taken
// N[, last RESPONSE on PAGE]" while an online page and the shared nav bar are shown: each of
// the bar's buttons as the player sees it (a shown one with its text), and the presses of
// the bar's extra buttons the online pages took.
void PrintNavBarButtons(std::FILE* out)
{
    const OL_BaseView* page = ShownOnlinePage();
    // The bar is looked for just when an online page is up, so a bar over other menus prints no
    // line. The page and the bar may stand on different layers, which is why they are searched for
    // separately.
    const Widgets::NavBar* bar = page ? ShownNavBar() : nullptr;
    if (!bar) return;
    std::string line = std::string("Qel2 online nav bar buttons: ") + page->GetName().c_str() + ":";
    const char* separator = " ";
    for (size_t i = 0; i < Widgets::NavBar::kButtonCount; ++i) {
        const Widgets::Button* button = bar->GetButton(i);
        // A button that the bar does not have is passed over before the separator changes, so the
        // first one printed still follows the colon: "PAGE: A shown "TEXT", B hidden".
        if (!button) continue;
        line += separator + std::string(Widgets::NavBar::kButtonNames[i]) + " " + NavButtonShown(*button);
        // A shown button's text as the player reads it.
        const std::string text = button->IsVisible()
                                     ? InRacePagesWatch::Shown(button->GetLabel().GetText(), CXR_ZPlayer::GetInstance())
                                     : std::string();
        if (!text.empty()) line += " \"" + text + "\"";
        separator = ", ";
    }
    const OL_BaseView::NavBarPresses& presses = OL_BaseView::GetNavBarPresses();
    // With no press taken the last response and its page have nothing to tell, so the line ends at
    // "presses taken 0".
    line += "; presses taken " + std::to_string(presses.taken) +
            (presses.taken ? ", last " + presses.last + " on " + presses.page : std::string());
    std::fprintf(out, "%s\n", line.c_str());
}

// The search results' nav bar: whether the list offers its confirm button and what the bar's
// button shows, and the scrolling text the list gave as the player reads it on the bar.
void PrintSearchNavBar(std::FILE* out, const CXR_ZVOLSearchResult::Record& list)
{
    // What the list asked for and what the bar's button shows are told side by side, since they
    // come from different objects and may differ: "confirm withheld (the bar's button greyed)".
    std::string line = std::string("Qel2 online search nav bar: confirm ") + (list.confirm ? "offered" : "withheld");
    // The bar read only while the list's page is up: another page lays the bar out its way.
    const Widgets::NavBar* bar = CXR_ZVOLSearchResult::GetShown() ? ShownNavBar() : nullptr;
    // Each lookup yields null when the one before it did, so a missing bar, a missing clip and a
    // missing button all end as a null confirm and share one text below.
    const Widgets::Widget* buttons = bar ? bar->FindChildByName("MOV_BTN_NAV") : nullptr;
    const Widgets::Widget* confirm = buttons ? buttons->FindChild("PCBTN_confirm") : nullptr;
    // The page that has left is tested before the null button, because the bar was not even looked
    // for in that case and confirm is null then too.
    line += !CXR_ZVOLSearchResult::GetShown() ? std::string(" (the list's page has left)")
            : !confirm                        ? std::string(" (no bar's button shown)")
                     : std::string(" (the bar's button ") + NavButtonShown(*confirm) + ")";
    line += ", scrolling text given " + std::to_string(list.scrollingShown) + " time(s), last \"" +
            AsciiOfName(list.scrolling) + "\"";
    const auto* label = bar ? dynamic_cast<const Widgets::Label*>(bar->FindChildByName("TXT_scrolling")) : nullptr;
    if (label)
        line += ", the bar's \"" + InRacePagesWatch::Shown(label->GetText(), CXR_ZPlayer::GetInstance()) + "\"";
    std::fprintf(out, "%s\n", line.c_str());
}

// The search results list as the player last read it (the page may have left since): each
// shown row's place, host, players, rally and stage, its category's picture and its marks (racing, locked); or the
// no-match panel. Nothing when no list was shown.
void PrintSearchList(std::FILE* out)
{
    const CXR_ZVOLSearchResult::Record& list = CXR_ZVOLSearchResult::GetRecord();
    // The record outlives the page, so this flag, and not a page on screen, decides whether there
    // is anything to print. The pager and nav bar lines below depend on it as well.
    if (!list.shown) return;
    std::string line = "Qel2 online search list: " + std::to_string(list.rows) + " row(s) shown";
    for (size_t i = 0; i < list.rows; ++i) {
        // Just the first list.rows entries of the row array are read; the count, not the array's
        // size, says how many were shown.
        const CXR_ZVOLSearchResult::ShownRow& row = list.row[i];
        line += (i == 0 ? ": " : "; ") + AsciiOfName(row.number) + " " + AsciiOfName(row.host) + " " +
                AsciiOfName(row.players) + " \"" + AsciiOfName(row.event) + "\"" +
                (row.category.empty() ? std::string() : " category " + row.category) + (row.ready ? " racing" : "") +
                (row.locked ? " locked" : "");
    }
    // The panel is told after the row count on the same line, so an empty search reads "0 row(s)
    // shown, no match panel shown" with the panel's text after it when there is one.
    if (list.noMatch)
        line += ", no match panel shown" +
                (list.noMatchText.empty() ? std::string() : ": \"" + AsciiOfName(list.noMatchText) + "\"");
    std::fprintf(out, "%s\n", line.c_str());
    // The pager as the player read it last: the matches listed, the window shown and the
    // selected match, its texts and whether its arrows work.
    std::string pager = "Qel2 online search pager: " + std::to_string(list.listed) + " match(es) listed";
    // The window's start counts from 0 and is printed from 1, while start plus count is already
    // the last row's printed number: a start of 5 with 4 rows gives "rows 6 to 9". Without rows
    // this would read "rows 1 to 0", so it is left out.
    if (list.rows > 0)
        pager += ", rows " + std::to_string(list.windowStart + 1) + " to " +
                 std::to_string(list.windowStart + int32_t(list.rows)) + " shown";
    // A negative selection means that no match is selected; index 0 is printed as 1, in step with
    // the rows above.
    pager += ", selected " + (list.selected < 0 ? std::string("none") : std::to_string(list.selected + 1)) +
             ", texts \"" + AsciiOfName(list.page) + "\" of \"" + AsciiOfName(list.pageOf) + "\" (\"" +
             AsciiOfName(list.pageCount) + "\"), arrows up " + (list.upArrow ? "on" : "off") + " down " +
             (list.downArrow ? "on" : "off") + ", " + std::to_string(list.steps) + " step(s)";
    std::fprintf(out, "%s\n", pager.c_str());
    PrintSearchNavBar(out, list);
}

// The match parameter page on screen: its mode, the rows in use with each row's kind, entry
// and entry count, the rows without an option, and the mode's picture and icon.
void PrintMatchParameters(std::FILE* out)
{
    const OL_BaseMatchParamsView* view = OL_BaseMatchParamsView::GetShown();
    if (!view) return;
    std::string line = std::string("Qel2 online match parameters: ") + view->GetName().c_str() + ", mode " +
                       std::to_string(view->GetGameMode()) + ", init sent " + std::to_string(view->GetInitsSent()) +
                       " time(s), changes sent " + std::to_string(view->GetChangesSent()) + " (" +
                       std::to_string(view->GetEchoesSent()) + " echoed), setting switch " +
                       (view->WasLastAppliedSetting() ? "on" : "off") + ", rows in use " +
                       std::to_string(view->GetRowsInUse());
    const char* separator = ": ";
    int32_t without = 0;
    for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row) {
        const OL_BaseMatchParamsView::Row& shown = view->GetRow(row);
        // A row not in use is counted and not listed, so the listed rows and the count at the end
        // of the line add up to kRows. The separator is left alone, so the first row listed still
        // follows the colon.
        if (!shown.enabled) {
            ++without;
            continue;
        }
        line += separator + std::string("kind ") + std::to_string(shown.kind) + " at " + std::to_string(shown.value) +
                " of " + std::to_string(shown.entries);
        separator = ", ";
    }
    // The game mode switch stands on the controller's mode.
    const Widgets::Switch* modes = view->GetModeSwitch();
    // Three cases, tested in this order because each later one needs what the earlier ones rule
    // out: no switch, a switch without a model, and a switch with a value to read, such as "at 2".
    const std::string modeSwitch = !modes                ? std::string("missing")
                                   : !modes->GetModel() ? std::string("without a list")
                                                        : "at " + std::to_string(modes->GetValue());
    line += "; mode switch " + modeSwitch + ", mode changes sent " + std::to_string(view->GetModeChangesSent());
    // The picture and icon names may be null, and adding a null pointer to a std::string is
    // undefined, so each is replaced by a word first.
    line += "; " + std::to_string(without) + " row(s) without an option, picture " +
            (view->GetShownPicture() ? view->GetShownPicture() : "none") + ", icon " +
            (view->GetShownIcon() ? view->GetShownIcon() : "hidden");
    std::fprintf(out, "%s\n", line.c_str());
    // What the nav bar's scrolling text shows, and whose description it is.
    if (const Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView()) {
        const int32_t described = view->GetDescribed();
        // The bar's description is shared with other pages, so it counts as this page's just when
        // it still holds the text the page gave. Both id and row are compared, as one text id can
        // stand for several rows.
        const bool ours = described != OL_BaseMatchParamsView::kDescribeNone &&
                          bar->Description.Get().GetId() == view->GetShownDescription().GetId() &&
                          bar->Description.Get().GetRow() == view->GetShownDescription().GetRow();
        // The order matters: a described value is used as a row index in the last case, so the
        // value for no description and the one for the mode switch must be sorted out before
        // GetRow is called with it.
        const std::string of = !ours ? std::string("not the page's")
                               : described == OL_BaseMatchParamsView::kDescribeMode
                                   ? std::string("the game mode switch")
                                   : "row " + std::to_string(described) + " (kind " +
                                         std::to_string(view->GetRow(described).kind) + ")";
        std::fprintf(out, "Qel2 online nav bar text: %s, %s: %s\n", view->GetName().c_str(), of.c_str(),
                     InRacePagesWatch::Shown(bar->Description.Get(), CXR_ZPlayer::GetInstance()).c_str());
    }
    // For a parameter page of another type the cast gives null, and the report stops before the
    // package line.
    auto* create = const_cast<OL_CreateMatchView*>(dynamic_cast<const OL_CreateMatchView*>(view));
    if (!create) return;
    // The creation page's package drop-down: the packages listed, where the drop-down stands
    // and what its check boxes show (their own state: a tick is told to the controller, which
    // does not lay the rows out again).
    std::string packages = "Qel2 online packages: " + std::to_string(create->GetPackageCount()) + " listed from " +
                           std::to_string(create->GetFirstPackage()) + ", drop-down " +
                           (create->IsDropDownShown() ? "shown at " + std::to_string(int(create->GetDropDownY()))
                                                      : std::string("hidden")) +
                           ", scroll bar " +
                           (!create->IsScrollBarShown() ? std::string("hidden")
                            : "shown at " + std::to_string(create->GetScrollBar().GetCurrent()) + " of 0 to " +
                                  std::to_string(create->GetScrollBar().GetMaximum()) +
                                  (create->GetScrollBar().IsLaidOut() ? ", laid out" : ", not laid out")) +
                           ", arrows flashed " + std::to_string(create->GetArrowFlashes()) + ", boxes";
    for (int32_t box = 0; box < OL_CreateMatchView::kPackageRows; ++box) {
        const OL_CreateMatchView::PackageBox& shown = create->GetPackageBox(box);
        const Widgets::Switch* target = create->GetPackageSwitch(box);
        packages += box == 0 ? " " : ", ";
        // A missing switch is tested first, as its value is read in the last case. A disabled box
        // prints "off" without its package, and a tick is a switch value of 1, so three boxes may
        // read "3 ticked, off, missing".
        packages += !target ? std::string("missing")
                    : !shown.enabled ? std::string("off")
                                     : std::to_string(shown.package) + (target->GetValue() == 1 ? " ticked" : " clear");
    }
    // The description is judged by its text id: the EMPTY_STRING entry reads as empty, and any
    // other id is told as a package's.
    packages += std::string(", description ") +
                (create->GetPackageDescription().GetId() == ZUN::CObjectId("EMPTY_STRING") ? "empty" : "a package's");
    std::fprintf(out, "%s\n", packages.c_str());
}

// The online pages' one player menu: how often a player's and a row's were posted, the one
// open now with its entries and whose it is.
void PrintPlayerMenu(const ONLINE::CXR_OnlineManager& manager, std::FILE* out)
{
    const CXR_OLBaseViewHelper* helper = manager.GetViewHelper();
    // The two counts are added, so one menu of either kind is enough for the line; with neither
    // posted, nothing is printed.
    if (!helper || helper->GetPlayerMenuPostCount() + helper->GetLeaderboardMenuPostCount() == 0) return;
    std::string line = "Qel2 online player menu: players' posted " + std::to_string(helper->GetPlayerMenuPostCount()) +
                       " time(s), rows' " + std::to_string(helper->GetLeaderboardMenuPostCount()) + " time(s), ";
    if (!helper->IsPlayerMenuOpen()) {
        line += "none open";
    } else {
        line += std::string(helper->GetPlayerMenuDialog()) + " open";
        // The player is named just inside a session and while no drop-down is open. Otherwise the
        // line goes straight from the dialog's name to its entries.
        if (ONLINE::OnlineSessionBase* session = manager.GetSession(); session && !helper->IsDropDownOpen()) {
            const uint64_t id = helper->GetPlayerMenuPlayer();
            const ONLINE::PlayerData* player = session->GetPlayers().Find(id);
            std::string name = player ? AsciiOfName(player->m_sName) : std::string();
            // A player who is not in the session's list, or whose name is still empty, falls back
            // to the manager's nickname when the id is the local player's, and to "?" for anyone
            // else.
            if (name.empty()) name = id == session->GetLocalPlayerId() ? manager.GetNickname() : "?";
            line += " for " + name + (id == session->GetLocalPlayerId() ? " (this player)" : "");
        }
        line += ", entries";
        for (const std::string& entry : helper->GetPlayerMenuEntries()) line += " " + entry;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// The lobby on screen: the local player's car as it shows it, its picture and its name, and how
// many of its rows' sector bars are bound to the movie.
void PrintLobby(std::FILE* out)
{
    const CXR_ZVOLLobbyStd* lobby = CXR_ZVOLLobbyStd::GetShown();
    if (!lobby) return;
    TextLib::TextEntry vehicle(lobby->GetShownVehicle());
    const char16_t* name = nullptr;
    // The loaded texts are asked first. Without a texts manager, or when it gives null, the
    // entry's raw text is used, and if that is null or empty too the line says "none".
    if (PlixTextsManager* texts = GetPlixTextsManager()) name = texts->GetText(vehicle);
    if (!name) name = vehicle.GetRawText(nullptr);
    const std::string& logo = lobby->GetShownCarLogo();
    // The string made by AsciiOfName is a temporary that lives until the whole fprintf call has
    // ended, so its c_str() can be passed directly here but must not be kept in a pointer
    // beforehand.
    std::fprintf(out, "Qel2 online lobby: car logo %s, vehicle %s, sector bars in %u of %u rows\n",
                 logo.empty() ? "none" : logo.c_str(), name && *name ? AsciiOfName(name).c_str() : "none",
                 lobby->CountBoundSectors(), CXR_ZVOLLobbyStd::kSectorWidgets);
}

// A bar's colour as a sector's state of the lobby's colours; "unset" for the bar's own.
const char* SectorStateShown(const Widgets::Widget& bar)
{
    const auto& c = bar.GetColorTransform();
    // The first multiplier alone is tested. While it is not zero, part of the bar's own colour
    // still shows, so the added parts are not the full colour and are not compared.
    if (c.mul[0] != 0) return "unset";
    // Packs the added parts as ARGB, with add[3] as alpha in the top byte: 255, 128, 0 with an
    // alpha of 255 gives 0xFFFF8000. A part fits its byte when it lies from 0 to 255.
    const uint32_t argb = (uint32_t(uint16_t(c.add[3])) << 24) | (uint32_t(c.add[0]) << 16) |
                          (uint32_t(c.add[1]) << 8) | uint32_t(c.add[2]);
    // The match is exact, alpha included, so a bar in the middle of a fade between two states
    // reads "another colour".
    if (argb == PTK_OLPlayersListModel::kSectorDone.ToArgb()) return "done";
    if (argb == PTK_OLPlayersListModel::kSectorDriven.ToArgb()) return "driven";
    if (argb == PTK_OLPlayersListModel::kSectorToCome.ToArgb()) return "to come";
    return "another colour";
}

// A spectator's sector bars as the lobby's rows show them: each row (numbered from 1, in its
// own look or the local player's) whose bars are shown, with the name the row shows and each
// bar's state read back from its colour ("unset": the bar's own). Printed while this player
// spectates or any row shows them.
void PrintSpectatorSectors(const ONLINE::OnlineManagerBase& manager, std::FILE* out)
{
    const CXR_ZVOLLobbyStd* lobby = CXR_ZVOLLobbyStd::GetShown();
    if (!lobby) return;
    const ONLINE::OnlineSessionBase* session = manager.GetSession();
    // The widgets are numbered in two halves, the rows' normal looks and then the local player's
    // looks of the same rows. Taking 16 widgets as an example, there are 8 rows, and widget 11 is
    // row index 3 in its own look, printed as "row 4 (own look)".
    const uint32_t rows = CXR_ZVOLLobbyStd::kSectorWidgets / 2;
    std::string line;
    for (uint32_t i = 0; i < CXR_ZVOLLobbyStd::kSectorWidgets; ++i) {
        const SpectatorSectorWidget& sectors = lobby->GetSectors(i);
        // A row has two widgets, one in each look; skipping those unbound or hidden leaves the
        // look that is in use.
        if (!sectors.IsBound() || !sectors.IsVisible()) continue;
        // The row's name as its own look or the local player's shows it.
        std::string name = "?";
        const PTK_Table& table = lobby->GetPlayersTable();
        // The table may not be built yet or may hold fewer rows than there are widgets, so the
        // index is checked before GetRow. The name stays "?" in those cases, and also when the
        // look has no name label or the label is empty.
        if (table.IsBuilt() && i % rows < table.GetRowCount()) {
            const PTK_TableRow& row = table.GetRow(i % rows);
            const PTK_TableObjectSet& look = i >= rows ? row.m_oAlternative : row.m_oNormal;
            if (const Widgets::Label* label = look.GetLabel(PTK_OLPlayersListModel::kTextName))
                if (const char16_t* text = label->GetText().GetRawText(nullptr); text && *text) name = AsciiOfName(text);
        }
        // The first row brings its own colon, because the final line puts this text straight after
        // "sectors": "sectors: row 1 NAME bars done, driven; row 2 ...".
        line += (line.empty() ? ": row " : "; row ") + std::to_string(i % rows + 1) + (i >= rows ? " (own look) " : " ") +
                name + " bars";
        for (uint32_t b = 0; b < SpectatorSectorWidget::kBarCount; ++b)
            line += (b ? ", " : " ") + std::string(SectorStateShown(sectors.GetBar(b)));
    }
    // With no bars shown, the line is still printed for a local player who spectates, as ": none
    // shown", since bars are expected then. For anyone else it is left out.
    if (line.empty() && !(session && session->IsLocalNetSpectator())) return;
    std::fprintf(out, "Qel2 online spectator sectors%s\n", line.empty() ? ": none shown" : line.c_str());
}

} // namespace

void OnlineRunReport::Print(const ONLINE::OnlineManagerBase& manager, std::FILE* out)
{
    // Login level 0 ends the method here, so the search lines printed at its end are missing too
    // when nobody is logged in.
    if (manager.GetLoginLevel() == 0) return;
    std::string line = "Qel2 online: login level " + std::to_string(manager.GetLoginLevel()) + " as " +
                       (manager.GetNickname().empty() ? std::string("?") : manager.GetNickname());
    ONLINE::OnlineSessionBase* session = manager.GetSession();
    if (session) {
        line += ", match " + std::to_string(session->GetMatchData().m_iMatchType) +
                (session->IsHost() ? " hosted" : " joined") + " (lobby route " +
                std::to_string(manager.GetLobbyRoute()) + ")";
        // The content packs the match asks its players for, as the bits it was sent with.
        const ONLINE::MatchData& match = session->GetMatchData();
        // The parameter is read just when the match carries it, and a mask of 0 is the same as no
        // packs. Bits 0 and 2 set print as "0x5". The buffer is large enough, as "0x", eight hex
        // digits and the final null take 11 of its 16 bytes.
        if (match.IsParameterSet("dlc") && match.GetInt("dlc") != 0) {
            char bits[16];
            std::snprintf(bits, sizeof bits, "0x%X", unsigned(match.GetInt("dlc")));
            line += std::string(", content packs ") + bits;
        }
        if (const NET::INetMatchMaker* maker = manager.GetMatchMaker())
            line += ", match maker state " + std::to_string(maker->GetState());
        std::vector<uint64_t> ids;
        // The ids are collected first and each player is then looked up by id, so Find may give
        // null. The player is still listed then, under a fallback name and with the status the
        // session holds for the id.
        session->GetPlayers().GetIds(ids);
        line += ", players " + std::to_string(ids.size());
        const char* separator = ": ";
        for (uint64_t id : ids) {
            const ONLINE::PlayerData* player = session->GetPlayers().Find(id);
            std::string name = player ? AsciiOfName(player->m_sName) : std::string();
            if (name.empty()) name = id == session->GetLocalPlayerId() ? manager.GetNickname() : "?";
            line += separator + name + " status " + std::to_string(session->GetPlayerStatus(id));
            separator = ", ";
        }
        line += ", chat lines " + std::to_string(session->GetChatLog().GetCount());
    } else {
        line += ", no match";
    }
    const ONLINE::OnlineErrorPair error = manager.GetError();
    if (error.IsSet()) line += ", error (" + std::to_string(error.m_iCode) + ", " + std::to_string(error.m_iSubcode) + ")";
    // "none" means that the manager has no results to offer, which is not the same as a result
    // count of 0.
    if (const ONLINE::SearchManagerBase* search = manager.GetSearchManager())
        line += ", search results " + (search->HasResults() ? std::to_string(search->GetResultCount()) : std::string("none"));
    if (const ONLINE::SearchManagerBase* search = manager.GetSearchManager())
        if (!search->GetQuery().m_sServerFilter.empty()) line += " (filter " + search->GetQuery().m_sServerFilter + ")";
    std::fprintf(out, "%s\n", line.c_str());
    // The searches follow the main line and need no match. PrintSearch tells what the search
    // manager holds, PrintSearchList what the player saw of it, so the two can be compared.
    PrintSearch(manager, out);
    PrintSearchList(out);
}

void OnlineRunReport::PrintSearch(const ONLINE::OnlineManagerBase& manager, std::FILE* out)
{
    ONLINE::SearchManagerBase* search = manager.GetSearchManager();
    if (!search || !search->HasResults()) return;
    std::string line = "Qel2 online search: " + std::to_string(search->GetResultCount()) + " match(es)";
    const char* separator = ": ";
    for (uint32_t i = 0; i < search->GetResultCount(); ++i) {
        const ONLINE::SearchManagerBase::ResultSummary summary = search->GetResultSummary(i);
        // The description is made anew for each result, so a parameter that one match lacks cannot
        // keep the value of the match before.
        ONLINE::MatchData description;
        search->ReadResultInto(i, description);
        // The host and the player count come from the summary, the mode, the limit and the privacy
        // from the description: "HOST (mode 2, players 3 of 8, private)".
        line += separator + AsciiOfName(summary.m_sHostName) + " (mode " + std::to_string(description.m_iMatchType) +
                ", players " + std::to_string(summary.m_iPlayerCount) + " of " +
                std::to_string(description.GetInt("maxplayers")) +
                (description.GetInt("privacy") == 1 ? ", private" : "") + ")";
        separator = ", ";
    }
    // An open details page adds its own reading to the same line, with the row index it was opened
    // on as the controller holds it.
    if (const OL_SearchResultInfoController* details = OL_SearchResultInfoController::GetOpen()) {
        const DataView::OLMatchInfo& info = details->GetInfo();
        // The last two parts are told from text ids and not from flags: the PROGRESS_FRACTION text
        // means a series, and the OL_MATCH_INRACE text means racing. Any other id reads as "no
        // series" and "in the lobby", so a change of those ids must be made here too.
        line += ", details of row " + std::to_string(details->GetRow()) + ": " + (info.ValidInfo ? "valid" : "invalid") +
                ", policy " + std::to_string(info.SelPolicy) + ", damage " + std::to_string(info.Damages) +
                ", rally picture " + (info.RallyPicture ? info.RallyPicture : "none") + PictureShown(info) + ", " +
                (info.StageNumOf.GetId() == ZUN::CObjectId("PROGRESS_FRACTION") ? "a series in progress" : "no series") +
                ", " + (info.MatchStatus.GetId() == ZUN::CObjectId("OL_MATCH_INRACE") ? "racing" : "in the lobby");
    }
    std::fprintf(out, "%s\n", line.c_str());
    // Reached just when the search has results, so the packs of the page's rows are not printed
    // without them.
    PrintSearchRowPacks(out);
}

// The results page's rows of matches on content packs: each one's packs and whether the
// page shows it locked (packs not all installed here). Nothing when no row has a pack.
void OnlineRunReport::PrintSearchRowPacks(std::FILE* out)
{
    const OL_SearchResultController* page = OL_SearchResultController::GetOpen();
    if (!page) return;
    const auto& rows = page->GetSearchResults().Results.Match;
    std::string line;
    for (size_t i = 0; i < rows.Count(); ++i) {
        // Rows without packs are skipped but still counted by i, so the number printed is the
        // row's index in the list, from 0. With packs on the first and third rows the line names
        // row 0 and row 2.
        if (rows[i].DLCMask == 0) continue;
        char mask[16];
        std::snprintf(mask, sizeof mask, "0x%X", unsigned(rows[i].DLCMask));
        // The heading is written along with the first row that has packs, so an empty line
        // afterwards means there was none and nothing is printed.
        line += (line.empty() ? "Qel2 online search rows: row " : ", row ") + std::to_string(i) + " packs " + mask +
                (rows[i].DLCLocked ? " locked" : " open");
    }
    if (!line.empty()) std::fprintf(out, "%s\n", line.c_str());
}

// Tells the upload of a record from three sides: the flow's state, the controller's page and what
// the view received from it. Reading them together shows where an upload stopped.
void OnlineRunReport::PrintUpload(const ONLINE::CXR_OnlineManager& manager, std::FILE* out)
{
    // A dynamic_cast of a null pointer gives null, so a manager without an upload flow and one
    // with a flow of another type both end at the next line.
    const auto* flow = dynamic_cast<const PhantomUploadFlowHelper*>(manager.GetGhostUploadFlow());
    if (!flow || RecordUploadController::GetOpenedCount() == 0) return;
    // The ending is read through the pointer below and must not be null; an empty string stands
    // for no ending so far.
    const char* ending = RecordUploadController::GetLastEnding();
    std::string line = "Qel2 record upload: page opened " + std::to_string(RecordUploadController::GetOpenedCount()) +
                       " time(s), last end " + (*ending ? ending : "none") + ", flow state " +
                       std::to_string(flow->GetState()) + ", clip result " +
                       std::to_string(flow->GetLastClipResult().state);
    if (const RecordUploadController* page = RecordUploadController::GetOpen()) {
        // An empty text id means that the page shows no progress text, so its row number would
        // have no meaning and "none" is printed.
        line += ", page: progress row " +
                (page->GetInfoText().GetId().IsEmpty() ? std::string("none") : std::to_string(page->GetInfoText().GetRow())) +
                (page->IsCancelShown() ? ", cancel shown" : ", no cancel");
    } else {
        line += ", page closed";
    }
    // What the page's view showed of the controller's data.
    const OL_GhostUploadView::Shown& view = OL_GhostUploadView::GetShown();
    // The view's own tally counts its deliveries, so a controller that set a row which the view
    // did not show can be told apart. A negative row means that no progress row was shown.
    line += ", view: " + std::to_string(view.deliveries) + " deliveries, progress row " +
            (view.infoRow < 0 ? std::string("none") : std::to_string(view.infoRow)) + ", cancel shown in " +
            std::to_string(view.cancelShown) + ", page hidden in " + std::to_string(view.pageHidden);
    std::fprintf(out, "%s\n", line.c_str());
}

// The online errors the player was told of: how many error dialogs, the last one's error
// and text, and whether the game's manager holds a connection failure (error 44), which the
// pages that move on by themselves wait on.
static void PrintErrors(const ONLINE::CXR_OnlineManager& manager, std::FILE* out)
{
    // A held connection failure is worth a line even when no dialog was shown, so both must be
    // absent for the line to be left out.
    if (OnlineErrorModule::GetShownCount() == 0 && !manager.HasConnectionFailure()) return;
    std::string line = "Qel2 online errors: " + std::to_string(OnlineErrorModule::GetShownCount()) + " told";
    if (const char* text = OnlineErrorModule::GetLastShownText()) {
        const ONLINE::OnlineErrorPair& error = OnlineErrorModule::GetLastShownError();
        // This "with" or "without" is the state at the moment the dialog was shown, while the end
        // of the line tells the state now. The two may differ when the failure was set or cleared
        // in between.
        line += ", the last (" + std::to_string(error.m_iCode) + ", " + std::to_string(error.m_iSubcode) + ") as " + text +
                (OnlineErrorModule::WasFailureHeldWhenShown() ? " with" : " without") + " a connection failure held";
    }
    line += std::string(", connection failure ") + (manager.HasConnectionFailure() ? "held now" : "none now");
    std::fprintf(out, "%s\n", line.c_str());
}

// Prints in a fixed order, which is the order of the lines in the report. Without an online
// manager the first group is skipped as a whole. The second group takes no manager and reads the
// pages' own records, so it runs in either case.
void OnlineRunReport::PrintRunning(std::FILE* out)
{
    if (const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance()) {
        Print(*manager, out);
        PrintUpload(*manager, out);
        PrintWaitDialog(*manager, out);
        PrintPlayerMenu(*manager, out);
        PrintMatchOptions(*manager, out);
        PrintSpectatorSectors(*manager, out);
        PrintErrors(*manager, out);
    }
    PrintNavBarButtons(out);
    PrintMatchParameters(out);
    PrintLobby(out);
    PrintStartingGrid(out);
    PrintCarSetup(out);
    PrintStageResults(out);
    PrintLevelUp(out);
    PrintRematch(out);
    PrintVoting(out);
    PrintSeriesStandings(out);
}

// The rally, championship and final results pages keep separate records, each with its own count,
// so from none to three lines are printed. One page's line does not depend on the others.
void OnlineRunReport::PrintSeriesStandings(std::FILE* out)
{
    const OL_RallyStandingsView::Record& rally = OL_RallyStandingsView::GetRecord();
    if (rally.refreshed > 0) {
        // The stage indexes count from 0 and are printed from 1: a selected index of 0 with 3
        // stages reads "stage 1 of 3", and an index of -1 for the last raced stage would read 0.
        std::string line = "Qel2 online rally standings: page refreshed " + std::to_string(rally.refreshed) +
                           " time(s), stage " + std::to_string(rally.selected + 1) + " of " + std::to_string(rally.stages) +
                           " shown, last raced " + std::to_string(rally.lastRaced + 1) + ", markers shown " +
                           std::to_string(rally.markersShown) + ", rows " + std::to_string(rally.rows.size());
        const char* separator = ": ";
        for (const OL_RallyStandingsView::Record::Row& row : rally.rows) {
            char time[32];
            std::snprintf(time, sizeof time, "%.2f s", double(row.time));
            line += separator + std::to_string(row.position) + " " + AsciiOfName(row.name) + " " + time +
                    (row.local ? " (this player)" : "");
            separator = ", ";
        }
        line += "; filled again on the session's notices " + std::to_string(OL_RallyStandingsController::GetRefillsHeard()) +
                " time(s)";
        std::fprintf(out, "%s\n", line.c_str());
    }
    const OL_ChampionshipStandingsView::Record& overview = OL_ChampionshipStandingsView::GetRecord();
    if (overview.delivered > 0) {
        std::string line = "Qel2 online championship standings: page filled " + std::to_string(overview.delivered) +
                           " time(s), flags " + std::to_string(overview.flags.size());
        const char* separator = ": ";
        for (const std::string& flag : overview.flags) {
            line += separator + flag;
            separator = ", ";
        }
        line += ", rows " + std::to_string(overview.rows.size());
        separator = ": ";
        for (const OL_ChampionshipStandingsView::Record::Row& row : overview.rows) {
            // The events' points as the row's cells read on the screen ("blank" for an event
            // missed), then how many cells show nothing (the events still to come).
            std::string points = row.shown.empty() ? "not in view" : "";
            int32_t toCome = 0;
            for (const std::optional<std::u16string>& cell : row.shown) {
                // An unset cell and an empty one differ: unset counts as an event to come, empty
                // is an event missed. Cells of "25", "" and unset give "[25 blank] 1 to come".
                // When the row has no cells at all the loop does not run, and "not in view" stays
                // as the text.
                if (!cell) {
                    ++toCome;
                    continue;
                }
                const std::string text = AsciiOfName(*cell);
                points += (points.empty() ? "" : " ") + (text.empty() ? std::string("blank") : text);
            }
            line += separator + std::to_string(row.position) + " " + AsciiOfName(row.name) + " [" + points + "] " +
                    std::to_string(toCome) + " to come, total " + std::to_string(row.total) +
                    (row.local ? " (this player)" : "");
            separator = ", ";
        }
        line += "; filled again on the session's notices " +
                std::to_string(OL_ChampionshipStandingsController::GetRefillsHeard()) + " time(s)";
        std::fprintf(out, "%s\n", line.c_str());
    }
    const OL_ChampionshipFinalResultsView::Record& final = OL_ChampionshipFinalResultsView::GetRecord();
    if (final.filled > 0) {
        std::string line = "Qel2 online final championship results: page filled " + std::to_string(final.filled) +
                           " time(s), " + (final.otherPlaces ? "other places" : "podium") + " table, cups shown " +
                           std::to_string(final.cupsShown) + ", rows " + std::to_string(final.rows.size());
        const char* separator = ": ";
        for (const OL_ChampionshipFinalResultsView::Record::Row& row : final.rows) {
            line += separator + std::to_string(row.position) + " " + AsciiOfName(row.name) + " " +
                    std::to_string(row.score) + " points" + (row.local ? " (this player)" : "");
            separator = ", ";
        }
        std::fprintf(out, "%s\n", line.c_str());
    }
}

// Prints up to three lines once the voting page was opened: the votes, the previews' pictures and
// the nav bar's text. They come from the page's record, apart from the match's stage, which is
// read from the session now.
void OnlineRunReport::PrintVoting(std::FILE* out)
{
    const OL_VotingView::Record& record = OL_VotingView::GetRecord();
    if (record.opened == 0) return;
    std::string line = "Qel2 online voting: page opened " + std::to_string(record.opened) + " time(s), votes shown " +
                       std::to_string(record.votesShown) + ", kind " + std::to_string(record.kind) + ", options " +
                       std::to_string(record.options) + ", this player voted " +
                       (record.castRow < 0 ? std::string("nothing") : "row " + std::to_string(record.castRow)) +
                       ", winner " +
                       (record.winnerRow < 0 ? std::string("not shown") : "row " + std::to_string(record.winnerRow)) +
                       ", leaders coloured " + std::to_string(record.leadersColoured);
    // The match's stage as the vote left it.
    if (const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
        if (const ONLINE::OnlineSessionBase* session = manager->GetSession()) {
            // The match keeps its stage as a hash in an integer parameter. The cast makes it
            // unsigned, so that it compares equal to Hash32 even when the top bit is set.
            const uint32_t track = uint32_t(session->GetMatchData().GetInt("track"));
            const char* name = "another";
            // A name cannot be read back from a hash, so the known keys are hashed and compared
            // one by one. A stage outside this list prints "another".
            for (const char* key : {"RANDOM_TRACK", "TRACK_TEST_SSS", "TRACK_COAST_SSS"})
                if (ZUN::CObjectId(key).Hash32() == track) name = key;
            line += std::string(", match stage ") + name;
        }
    std::fprintf(out, "%s\n", line.c_str());
    // The pictures the page's previews loaded into its movie, each once.
    const auto names = [](const std::vector<std::string>& list) {
        std::string joined;
        for (const std::string& name : list) joined += (joined.empty() ? "" : ", ") + name;
        return joined.empty() ? std::string("none") : joined;
    };
    // Each call of the lambda returns a temporary string, which lives until the fprintf call is
    // over.
    std::fprintf(out, "Qel2 online voting previews: rally pictures %s, stage pictures %s\n",
                 names(record.rallyPictures).c_str(), names(record.stagePictures).c_str());
    // What the nav bar's scrolling text was given for the last vote shown, in the dictionaries'
    // words.
    if (record.navBarKind != 0)
        std::fprintf(out, "Qel2 online nav bar text: %s, the %s vote: %s\n", record.navBarPage.c_str(),
                     record.navBarKind == OL_VotingView::kKindRally ? "rally" : "stage",
                     InRacePagesWatch::Shown(record.navBarText, CXR_ZPlayer::GetInstance()).c_str());
}

// The level-up page after the online race: its rows as revealed (title and points), their
// total, the overall and class meters' points and levels from and to, the level flashes,
// rank animations and bar sounds started, and how the page was left.
void OnlineRunReport::PrintLevelUp(std::FILE* out)
{
    const OL_LevelUPLoadingView::Shown& shown = OL_LevelUPLoadingView::GetShown();
    // The counts and texts below are kept by the view after the page has gone, so the number of
    // pages opened decides whether the line is printed.
    if (shown.pages == 0) return;
    std::string line = "Qel2 online level-up: page opened " + std::to_string(shown.pages) + " time(s), rows " +
                       std::to_string(shown.rows) + ":";
    for (size_t i = 0; i < shown.rowTexts.size(); ++i) line += (i ? ", " : " ") + shown.rowTexts[i];
    // Formats one meter, used for both the overall and the class one: 1200 to 1350 points from
    // level 3 to 4 reads "1200 to 1350 points, level 3 to 4", with " (counting)" added while the
    // meter has not finished.
    const auto meter = [](int32_t from, int32_t to, int32_t levelFrom, int32_t levelTo, bool finished) {
        return std::to_string(from) + " to " + std::to_string(to) + " points, level " + std::to_string(levelFrom) +
               " to " + std::to_string(levelTo) + (finished ? "" : " (counting)");
    };
    line += "; total " + std::to_string(shown.total) + (shown.penaltyShown ? ", penalties shown" : "") +
            "; overall meter " +
            meter(shown.globalFrom, shown.globalTo, shown.globalLevelFrom, shown.globalLevelTo, shown.globalFinished) +
            "; class meter " +
            meter(shown.classFrom, shown.classTo, shown.classLevelFrom, shown.classLevelTo, shown.classFinished) +
            "; level flashes " + std::to_string(shown.levelFlashes) + ", rank animations " +
            std::to_string(shown.rankAnimations) + ", bar sounds started " + std::to_string(shown.barSoundStarts) +
            "; left by " +
            (*OL_LevelUPLoadingController::GetLastExit()
                 ? std::string(OL_LevelUPLoadingController::GetLastExit()) + ", " +
                       std::to_string(OL_LevelUPLoadingController::GetSkippedCount()) + " of " +
                       std::to_string(OL_LevelUPLoadingController::GetLeftCount()) + " page(s) skipped"
                 : std::string("none"));
    std::fprintf(out, "%s\n", line.c_str());
}

// Tells the player's own choice and the dialog's result separately, because this player may have
// confirmed while the result is still open: "this player confirmed yes, decided not yet".
void OnlineRunReport::PrintRematch(std::FILE* out)
{
    const OLRematchDialog::Record& record = OLRematchDialog::GetRecord();
    if (record.opened == 0) return;
    // A value that is neither yes nor no means that no choice was made, so it needs no test of its
    // own.
    const auto choice = [](int32_t value) {
        return value == OLRematchDialog::kYes ? "yes" : value == OLRematchDialog::kNo ? "no" : "nothing";
    };
    std::fprintf(out, "Qel2 online rematch: asked %d time(s), this player confirmed %s, decided %s, answer %s\n",
                 int(record.opened), choice(record.confirmed),
                 record.result == OLRematchDialog::kYes  ? "agreed"
                 : record.result == OLRematchDialog::kNo ? "declined"
                                                         : "not yet",
                 *record.answer ? record.answer : "none");
}

// Shows whether the countdown ran while the car setup page was used in a session, by comparing the
// first and the last seconds recorded.
void OnlineRunReport::PrintCarSetup(std::FILE* out)
{
    const CarSettingsView::OnlineRecord& record = CarSettingsView::GetOnlineRecord();
    if (record.shown == 0) return;
    // This first part ends without a line break; both branches below finish the line, so a new
    // branch must write the break too.
    std::fprintf(out, "Qel2 online car setup: page shown %d time(s) in a session, session menu state %d, countdown %d s to %d s",
                 int(record.shown), int(record.menuState), int(record.firstSeconds), int(record.lastSeconds));
    // From 30 s to 12 s reads "counted down 18 s". An equal or higher last value, as after a
    // single reading or a restarted countdown, reads "not counted down".
    if (record.lastSeconds < record.firstSeconds)
        std::fprintf(out, " (counted down %d s)\n", int(record.firstSeconds - record.lastSeconds));
    else
        std::fprintf(out, " (not counted down)\n");
}

// Depends on the count of openings and not on an open page, so the grid that was last shown is
// still told after the page has closed.
void OnlineRunReport::PrintStartingGrid(std::FILE* out)
{
    const int32_t opened = OL_StartingGridController::GetOpenedCount();
    if (opened == 0) return;
    const OL_StartingGridController::Shown& shown = OL_StartingGridController::GetLastShown();
    const auto& rows = shown.grid.StartingGridRow;
    std::string line = "Qel2 online starting grid: page opened " + std::to_string(opened) + " time(s), stage started " +
                       std::to_string(OL_StartingGridController::GetStartedCount()) + " time(s), mode " +
                       std::to_string(shown.gameMode) + ", rows " + std::to_string(rows.Count());
    const char* separator = ": ";
    for (const DataView::OLStartingGridRow& row : rows) {
        // A grid slot with a player carries the nickname as literal text. One without literal text
        // is printed as "(empty)", keeping its position in the list.
        const std::string name =
            row.PlayerNick.HasLiteralText() ? AsciiOfName(row.PlayerNick.GetLiteralText())
                                            : std::string("(empty)");
        // Ready is a text pointer and not a flag: null means that no ready mark is set, and must
        // not be added to the string.
        line += separator + std::to_string(row.Position) + " " + name + " " + (row.Ready ? row.Ready : "none") +
                (row.IsLocalPlayer ? " (this player)" : "");
        separator = ", ";
    }
    // The head to head scores follow the rows in every mode, with "none" for a logo not set, and
    // the end tells whether the page showed the points.
    line += ", head to head: " + std::string(shown.p1Logo.empty() ? "none" : shown.p1Logo.c_str()) + " " +
            std::to_string(shown.p1Points) + ", " + (shown.p2Logo.empty() ? "none" : shown.p2Logo.c_str()) + " " +
            std::to_string(shown.p2Points) + (shown.showScores2P ? ", points shown" : ", points hidden");
    std::fprintf(out, "%s\n", line.c_str());
}

// Like the starting grid, this goes by the number of openings and prints the results shown last,
// whether or not the page is still up.
void OnlineRunReport::PrintStageResults(std::FILE* out)
{
    const int32_t opened = OL_SpecialStageResultsController::GetOpenedCount();
    if (opened == 0) return;
    const auto& rows = OL_SpecialStageResultsController::GetLastShownResults().Result;
    std::string line = "Qel2 online stage results: page opened " + std::to_string(opened) + " time(s), rows " +
                       std::to_string(rows.Count());
    const char* separator = ": ";
    for (const DataView::OLBaseResultRow& row : rows) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f s", double(row.RaceTime));
        // Disconnected is tested before not finished, so a player with both marks reads
        // "disconnected". The time is printed in all three cases, also for a player who did not
        // finish.
        line += separator + std::to_string(row.Position) + " " + AsciiOfName(row.PlayerName) + " " + time +
                (row.Disconnected ? " disconnected" : row.DidNotFinish ? " not finished" : " finished") +
                (row.IsLocalPlayer ? " (this player)" : "");
        separator = ", ";
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// Prints two lines for the current match, its options and its stage, and nothing outside a match.
// The category and the track are kept as name hashes, and the database turns them back into texts.
void OnlineRunReport::PrintMatchOptions(const ONLINE::OnlineManagerBase& manager, std::FILE* out)
{
    const ONLINE::OnlineSessionBase* session = manager.GetSession();
    if (!session) return;
    const ONLINE::MatchData& match = session->GetMatchData();
    // The category by the name the player reads, when the database knows it.
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(match.GetInt("category")), true);
    // The category's number is its hash printed as a signed integer, so one with the top bit set
    // comes out negative: 0x80000001 reads -2147483647.
    std::fprintf(out, "Qel2 online match options: category %d (%s), stages %d, rallies %d\n",
                 int(match.GetInt("category")),
                 category ? InRacePagesWatch::Shown(category->m_Name, CXR_ZPlayer::GetInstance()).c_str() : "none",
                 int(match.GetInt("numstages")), int(match.GetInt("numrallies")));
    // How the match's stage is chosen and the stage it holds: the database's name, or none
    // for a stage still to be chosen (the random or invalid stand-ins).
    const DB::Track* track = DB::FindTrackByHash32(uint32_t(match.GetInt("track")), false);
    // A track hash that the database does not know gives null and reads "none", so the line stands
    // even before a stage is chosen.
    std::fprintf(out, "Qel2 online match stage: policy %d, host's choice %s, stage %s\n", int(match.GetInt("policy")),
                 session->IsHostChoiceConfirmed() ? "confirmed" : "not confirmed",
                 track ? InRacePagesWatch::Shown(track->m_Texts, CXR_ZPlayer::GetInstance()).c_str() : "none");
}

void OnlineRunReport::PrintWaitDialog(const ONLINE::CXR_OnlineManager& manager, std::FILE* out)
{
    const CXR_OLBaseViewHelper* helper = manager.GetViewHelper();
    // In a match the line stands even with no dialog posted: the lobby must not hold one.
    if (!helper || (helper->GetPleaseWaitPostCount() == 0 && !manager.GetSession())) return;
    // The counts are totals so far, while "open" or "closed" is the state at this moment: "posted
    // 2 time(s), aborted 1 time(s), closed".
    std::fprintf(out, "Qel2 online wait dialog: posted %d time(s), aborted %d time(s), %s\n",
                 int(helper->GetPleaseWaitPostCount()), int(helper->GetAbortCount()),
                 helper->IsPleaseWaitOpen() ? "open" : "closed");
}

namespace {

// Runs while the program's static objects are set up, so no other code here has to call it. The
// constant exists to have an initializer, which hands PrintRunning to the report.
const bool s_onlineReportAdded = ProgramReportLines::Add(&OnlineRunReport::PrintRunning);

} // namespace
