/*
 * Walks the layer stack at the end of a frame, reads the pages in the shown state and keeps what
 * they say as texts and counters, which Print later turns into report lines. Pages are told apart
 * by the class of their view or controller, and most of the detailed readings also need the page's
 * name to be in kPages. Lists gain an entry when a page appears and rewrite it while the page
 * stays, steered by flags carried from one frame to the next. After the walk the race clock and
 * the rewind's marks are sampled, but only in the director's race mode 2. Values of -1 and empty
 * texts mean "never seen", and Print leaves their lines out.
 */
#include "game/flow/reports/InRacePagesWatch.h"

#include "game/menu/views/SpecialStageResultsView.h"
#include "game/menu/views/StandingsTableView.h"
#include "libs/widget/PTK_AbstractObjectSet.h"
#include "libs/widget/PTK_TableRow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/dataviews/EndRaceDataView.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modules/GameFlowGlobals.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "game/flow/machine/IReplayModule.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "game/flow/race/VCR.h"
#include "game/flow/race/RewindModule.h"
#include "game/audio/RororSfxHelper.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/soundlib/Sound.h"
#include "game/menu/controllers/ChallengeResultsController.h"
#include "game/menu/controllers/ChampionshipOverviewController.h"
#include "game/menu/controllers/ChampionshipStandingsController.h"
#include "game/menu/controllers/InChampRallyStandingsController.h"
#include "game/menu/controllers/PartyStandingsController.h"
#include "game/menu/controllers/PauseDialogController.h"
#include "game/menu/controllers/RallyOverviewController.h"
#include "game/menu/controllers/SpecialStageResultsController.h"
#include "game/menu/controllers/TimeAttackResultsController.h"
#include "game/menu/views/GammaCorrectionView.h"
#include "game/flow/reports/EventPagesWatch.h"
#include "game/menu/views/OrbitView.h"
#include "game/menu/views/ReplayView.h"
#include "game/menu/views/RewindView.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/Switch.h"
#include "platform/engine/InputManager.h"

// Resolves a copy against the player's dictionaries, so the caller's entry stays unchanged. A
// missing player, a null text and an empty text all come out as "-", which lets callers join the
// result without checks of their own.
std::string InRacePagesWatch::Shown(const TextLib::TextEntry& entry, CXR_ZPlayer* player)
{
    if (!player) return "-";
    TextLib::TextEntry text = entry;
    text.Resolve(&player->GetTextDictionarySet());
    const char16_t* raw = text.GetRawText(&player->GetTextDictionarySet());
    if (!raw || !*raw) return "-";
    return ZUN::ConstructNarrowFromWide(raw).c_str();
}

// The values flag says whether the sliders may be read: without it the text stops after the lists
// with "grading not opened". The caller passes true only while the photo mode is in its
// after-effects state.
std::string InRacePagesWatch::DescribePhotoPanel(const OrbitView& page, CXR_ZPlayer* player, bool values)
{
    // A switch's entry as "N of M 'TEXT'", or "none" without a list.
    const auto entry = [player](Widgets::Switch* control) -> std::string {
        PTK_ListModel* model = control ? control->GetModel() : nullptr;
        // A model whose last index lies below its first has no entries, so it is told like a
        // missing one before GetTextAt is asked for anything.
        if (!model || model->GetFirst() < 0 || model->GetLast() < model->GetFirst()) return "none";
        TextLib::TextEntry text;
        model->GetTextAt(control->GetValue(), 0, &text);
        // The control's value is an index in the model's own range, so both numbers are made to
        // count from 1 by taking off the first index: with first 0, last 4 and value 2 this gives
        // "3 of 5".
        return std::to_string(control->GetValue() - model->GetFirst() + 1) + " of " +
               std::to_string(model->GetLast() - model->GetFirst() + 1) + " '" + Shown(text, player) + "'";
    };
    std::string presets;
    for (size_t i = 0; i < page.GetPresetList().Count(); ++i)
        presets += (i ? ", " : "") + Shown(page.GetPresetList()[i].Name, player);
    std::string text = "preset " + entry(page.FindControlSwitch("AFX_preset")) + " (" + presets + "), frame " +
                       entry(page.FindControlSwitch("AFX_vignetting")) + ", colour preset " +
                       entry(page.FindControlSwitch("AFX_clut"));
    if (!values) return text + ", grading not opened";
    static constexpr struct {
        const char* control;
        const char* shown;
    } kSliders[] = {{"AFX_contrast", "contrast"},
                    {"AFX_saturation", "saturation"},
                    {"AFX_gamma", "gamma"},
                    {"AFX_exposition", "exposition"},
                    {"AFX_motionblur", "motion blur"}};
    for (const auto& slider : kSliders) {
        // A slider the page lacks is written as "none" rather than left out, so the line has the
        // same five names whatever the page holds.
        const Widgets::Switch* control = page.FindControlSwitch(slider.control);
        text += std::string(", ") + slider.shown + " " + (control ? std::to_string(control->GetValue()) : "none");
    }
    return text;
}

namespace {

// The banner of the shared end-race data view: the place (or the time-attack time), whether
// it is a win, and the objective when shown.
std::string ReadBanner(const DataView::EndRaceDataView& view, CXR_ZPlayer* player)
{
    const auto shown = [player](const TextLib::TextEntry& text) { return InRacePagesWatch::Shown(text, player); };
    std::string banner;
    // This part assigns the banner while the later ones append to it, so it has to stay first. The
    // parts do not exclude each other: a place, a time and an objective can all appear, parted by
    // commas.
    if (view.IsPositionVisible.Get())
        banner = shown(view.PositionNumber.Get()) + " " + shown(view.PositionText.Get()) +
                 (view.IsFirstPosition.Get() ? ", first place" : ", not first");
    // The explicit std::string is needed here: the conditional gives a plain char pointer, and
    // adding a literal to that would be adding two pointers, which does not compile.
    if (view.IsTimeAttack.Get())
        banner += (banner.empty() ? "" : ", ") + std::string("time ") + shown(view.TimeAttackTime.Get());
    if (view.IsSSS.Get()) banner += (banner.empty() ? "" : ", ") + shown(view.SSSText.Get());
    if (view.IsObjectiveVisible.Get())
        banner += (banner.empty() ? "" : ", ") + std::string("objective ") + shown(view.ObjectiveText.Get());
    return banner.empty() ? "nothing shown" : banner;
}

// The end-race page's own banner labels as the page shows them: each label's text, or
// "hidden" while the label is switched off.
std::string ReadBannerLabels(const Widgets::View& page)
{
    std::string shown;
    for (const char* name : {"TXT_position", "TXT_position_text", "TXT_time", "TXT_objective"}) {
        // The cast gives null both for a widget that is not there and for one that is not a label,
        // so "missing" covers both. The text of a switched-off label is not read at all.
        const auto* label = dynamic_cast<const Widgets::Label*>(page.FindWidget(name));
        const std::string text = !label ? "missing" : !label->IsVisible() ? "hidden"
                                                 : InRacePagesWatch::Shown(label->GetText(), page.GetPlayer());
        shown += (shown.empty() ? "" : ", ") + std::string(name) + " " + text;
    }
    return shown;
}

// What a standings page shows: the rows filled and the stage or rally markers shown.
std::string ShownTable(StandingsTableView& view)
{
    // A row counts as filled when its cell is visible; the table's own row count also includes
    // rows the page keeps hidden.
    uint32_t rows = 0;
    for (uint32_t r = 0; r < view.GetTable().GetRowCount(); ++r)
        if (view.GetTable().GetRow(r).GetCell().IsVisible()) ++rows;
    size_t markers = 0;
    // The marker total comes from the same list, so "2 of 6 stage markers" means that six exist
    // and two of them are visible.
    for (const Widgets::Widget* marker : view.GetMarkers()) markers += marker->IsVisible() ? 1 : 0;
    return std::to_string(rows) + " rows shown, " + std::to_string(markers) + " of " +
           std::to_string(view.GetMarkers().size()) + " stage markers";
}

// The pause page's buttons as the player sees them: those shown, the one holding the focus
// marked, then those hidden.
std::string ReadPauseButtons(const Widgets::View& page)
{
    std::string shown, hidden;
    for (const char* name : {"resume", "retire", "restart", "leave", "options", "photo"}) {
        const std::string id = std::string("BTN_") + name;
        const Widgets::Widget* button = page.FindWidget(id.c_str());
        // A button this page does not have goes in neither list, so its absence is not mistaken
        // for hiding.
        if (!button) continue;
        // A button hidden under a text still shown would leave its words on the page.
        const Widgets::Widget* text = page.FindWidget((std::string("TXT_") + name).c_str());
        const bool textShown = text ? text->IsVisible() : true;
        std::string& list = button->IsVisible() ? shown : hidden;
        // The mark "(its text not)" is read against the list it stands in: among the shown buttons
        // the text is hidden, among the hidden ones the text still shows. The focus is told only
        // for a visible button.
        list += (list.empty() ? "" : ", ") + id + (button->IsVisible() && button->HasFocus() ? " (focus)" : "") +
                (button->IsVisible() != textShown ? " (its text not)" : "");
    }
    return "shows " + (shown.empty() ? std::string("none") : shown) + ", hides " + (hidden.empty() ? std::string("none") : hidden);
}

// The field of the race a results page belongs to: every entry of its race descriptor by
// its driver's name, the players' entries marked, and the drivers entered more than once
// (a player's driver entered again as a computer driver).
// The stage the program's race runs, as the database describes it: "13601 m, gravel 100 %"
// (its surfaces by their share); "unknown stage" for a stage the database lacks.
std::string RacedStage()
{
    // The stage is taken from the program's race settings at the moment of the call, not from the
    // results page, so the text describes whatever stage is set then.
    const DB::Track* track = DB::FindTrack(GetProgramRaceSettings().Track);
    if (!track) return "unknown stage";
    std::string text = std::to_string(track->m_iLength) + " m";
    static const char* const kSurfaces[] = {"TARMAC", "GRAVEL", "SNOW", "MUD"};
    // Shares are asked for by index until the first null. Two of them read as "13601 m, gravel 80
    // % and tarmac 20 %": the comma goes before the first share and "and" before each later one.
    for (size_t i = 0; const DB::TrackTerrain* share = track->GetTerrainShareAt(i); ++i) {
        std::string name = "other";
        for (const char* surface : kSurfaces)
            if (share->m_oId.EqualsName(surface)) {
                name = surface;
                // Shifts an ASCII capital to its small letter, as 'G' - 'A' + 'a' gives 'g'. This
                // holds because the names in kSurfaces are all capitals; a surface not among them
                // keeps the name "other".
                for (char& c : name) c = char(c - 'A' + 'a');
            }
        text += (i == 0 ? ", " : " and ") + name + " " + std::to_string(share->m_iPercentage) + " %";
    }
    return text;
}

// Goes through the entries once, in the descriptor's order. The given player is used only to
// resolve the drivers' names into text.
std::string ReadRaceField(const GameData::RaceEvent& race, CXR_ZPlayer* shownBy)
{
    std::string field, twice;
    std::vector<ZUN::CObjectId> seen;
    for (const GameData::RaceEvent::Driver& d : race.drivers) {
        bool player = false;
        // An entry is a player's when its participant id equals the configuration id of any player
        // slot, so the mark does not depend on which driver was picked.
        for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i)
            player = player || d.Participant.GetId().IsEqual(DB::GetPlayerConfigByNumber(i));
        const DB::IPilot* pilot = DB::FindPilot(d.DriverId);
        // A driver the database lacks is written as "-" but still counts as an entry and still
        // takes part in the search for doubles.
        const std::string name = pilot ? InRacePagesWatch::Shown(pilot->GetCompleteName(), shownBy) : "-";
        field += (field.empty() ? "" : ", ") + name + (player ? " (player)" : "");
        // Doubles are found by driver id, not by name. The name is added at each repeat, so a
        // driver entered three times stands twice in the "entered twice" list.
        if (std::find_if(seen.begin(), seen.end(), [&d](const ZUN::CObjectId& id) { return id.IsEqual(d.DriverId); }) !=
            seen.end())
            twice += (twice.empty() ? "" : ", ") + name;
        seen.push_back(d.DriverId);
    }
    return std::to_string(race.drivers.Count()) + " entries: " + field + ". entered twice: " +
           (twice.empty() ? "none" : twice);
}

} // namespace

namespace {

// A race time as the HUD's clock writes it at its two digits: "M:SS.HH".
std::string ClockText(int minutes, int seconds, int milliseconds)
{
    // Hundredths are cut, not rounded: 1 minute, 23 seconds and 456 milliseconds give "1:23.45".
    // Both sides of the clock comparison below go through this function, so they are cut alike.
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d.%02d", minutes, seconds, milliseconds / 10);
    return text;
}

// "M:SS.HH on the HUD's clock, M:SS.HH in the player's row (the same|differs)"; "no HUD
// clock" without the base overprint or before its clock showed a time.
std::string ReadHudClockAgainst(float rowTime)
{
    GenericOverprintView* base = OverprintManager::GetInstance()->GetBaseView();
    // Minutes equal to kNone mark a clock that has not shown a time yet; formatting it would put a
    // meaningless time in the report.
    if (!base || base->GetLapTime().GetMinutes() == Widgets::Time::kNone) return "no HUD clock";
    const Widgets::Time& clock = base->GetLapTime();
    const std::string shown = ClockText(clock.GetMinutes(), clock.GetSeconds(), clock.GetMilliseconds());
    int minutes = 0, seconds = 0, milliseconds = 0;
    TextLib::SplitRaceTime(rowTime, &minutes, &seconds, &milliseconds);
    const std::string row = ClockText(minutes, seconds, milliseconds);
    // The two times are compared as written, so a difference below a hundredth does not count: 454
    // ms and 459 ms both print as 45 and are told as "the same".
    return shown + " on the HUD's clock, " + row + " in the player's row (" + (shown == row ? "the same" : "differs") + ")";
}

// "hidden" while the single-stage HUD's gap shows no frame of its own, else "M:SS.HH shown" (its
// time or signed gap as it holds it); "no HUD gap" without that HUD.
std::string ReadHudGap()
{
    SingleStageView* view = OverprintManager::GetInstance()->GetSingleStageView();
    if (!view) return "no HUD gap";
    GapWidget& gap = view->GetGap();
    // A shown frame of 0 or less means that the gap has no frame of its own on screen, so the time
    // it still holds is not reported.
    if (gap.GetShownFrame() <= 0) return "hidden";
    const Widgets::Racing::SplitTime& time = gap.GetSplitTime();
    // The sign is written only for a time that is signed at all; a signed time that is not
    // negative gets "+".
    const std::string sign = time.IsSigned() ? (time.GetSign() == Widgets::Time::kNegative ? "-" : "+") : "";
    return sign + ClockText(time.GetMinutes(), time.GetSeconds(), time.GetMilliseconds()) + " shown";
}

// Where the race's HUD stood to a page this frame: whether a movie of the HUD over the screen
// (an overprint, the gauge) let itself be drawn (its view answers the player's before-frame
// question by the HUD's show count and options), and whether one that did comes after the
// page's movie in the player's order, which is the order their drawing reaches the device:
// over the page. The navigator's map draws into the car's screen in the world, not over it.
struct HudToPage {
    // The second flag is set only together with the first, so a HUD told as over the page was also
    // drawn in that frame.
    bool drawn = false, over = false;
};

// Goes through the movies of the page's player once. A page without a player gives both answers as
// false, since the loop then does not start.
HudToPage PlaceHud(const Widgets::View& page)
{
    HudToPage place;
    CXR_ZPlayer* player = page.GetPlayer();
    const CXR_ZFlashFile* pageMovie = page.GetMovie();
    bool afterPage = false;
    for (size_t i = 0; player && i < player->GetMovieCount(); ++i) {
        CXR_ZFlashFile* movie = player->GetMovieAt(i);
        // From the page's movie on, this stays set. With the order gauge, page, overprint, a drawn
        // gauge gives only "drawn", and a drawn overprint also gives "over". The check for a null
        // movie keeps an empty slot from matching a page that has no movie.
        if (movie && movie == pageMovie) afterPage = true;
        CXR_ZView* view = movie ? movie->GetView() : nullptr;
        const bool hud = (dynamic_cast<OverprintView*>(view) && !dynamic_cast<NavigatorMapView*>(view)) ||
                         dynamic_cast<CXR_ZVGOGaugeDynamicRPM*>(view);
        // The view is asked only once it is known to be a HUD view, so other movies' views do not
        // get this extra before-frame call.
        if (!hud || !view->OnBeforeFrame(0.0f)) continue;
        place.drawn = true;
        place.over = place.over || afterPage;
    }
    return place;
}

} // namespace

// Adds one frame to the given set of marks. OnFrame calls it once per running race frame after the
// first rewind was seen, with one set for frames under the rewind and another for those after it.
void InRacePagesWatch::CountRewindMarks(const CAbsRace& race, RewindMarks& marks)
{
    const IRaceViewManager* cameras = race.GetRaceViewManager();
    const RaceController* controller = RaceController::GetInstance();
    const RewindModule* rewind = controller ? controller->GetRewindModule() : nullptr;
    const RororSfxHelper* sound = rewind ? rewind->GetSound() : nullptr;
    // Each link of this chain may be missing and hands null on to the next, so a frame without a
    // rewind module, its sound or the loop simply leaves the voice uncounted.
    const CXR_Sound* loop = sound ? sound->GetSound(RororSfxHelper::kLoop) : nullptr;
    // Comparing addresses tells which set was passed: the sound counts as made only if it existed
    // during a rewinding frame, not if it turned up later.
    if (sound && &marks == &m_rewindUnder) m_bRewindSoundMade = true;
    // Counted whatever the checks below find, because Print measures every other mark against this
    // number.
    ++marks.frames;
    if (cameras && cameras->IsRewindActive()) ++marks.marked;
    // The variable the camera files' behaviours read, as they find it on the target list.
    const auto* manager = dynamic_cast<const CXR_RaceViewManger*>(cameras);
    const cameralib::CXR_BaseTargetList* targets = manager ? manager->GetTargetList() : nullptr;
    const auto* variable = targets ? targets->FindStateVar(ZUN::CObjectId("Rewind")) : nullptr;
    // Compared exactly with 1, so a value on its way between 0 and 1 does not count as the mark.
    if (variable && variable->GetValue(*targets) == 1.0f) ++marks.variable;
    if (cameras && cameras->IsLookingBack()) ++marks.lookingBack;
    if (loop && loop->IsPlaying()) ++marks.voice;
}

void InRacePagesWatch::OnFrame()
{
    // Asks whether the layer manager exists before fetching it. Without one there are no pages,
    // and the clock is not sampled either.
    if (!Layers::LayerManager::HasInstance()) return;
    const CAbsRace* race = CurrentRace.Get();
    // These locals say what was seen in this frame. The members of like name still hold the
    // previous frame's answer during the walk, and the difference between the two marks a page's
    // arrival.
    bool rewinding = false;
    bool rallyStandings = false;
    bool partyStandings = false;
    bool championshipStandings = false;
    bool stageResults = false;
    bool gammaOn = false;
    bool pausePage = false;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const Widgets::View* page = layer ? layer->GetPage() : nullptr;
        // Layers in any state but kShown are passed over, so a page that leaves that state and
        // returns counts as coming again.
        if (!page || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        // Points into the layer's own request, so it is used only within this step; whatever is
        // kept longer is copied into a string.
        const char* name = layer->GetRequest().view.c_str();
        // The other standings pages (rally, championship, challenge) by their own views.
        if (auto* table = dynamic_cast<StandingsTableView*>(const_cast<Widgets::View*>(page));
            table && !dynamic_cast<SpecialStageResultsView*>(table))
            m_standingsPages[name] = ShownTable(*table);
        // The controller's class alone is not enough: the page must also hold the resume button,
        // so another page under the same controller adds no entry.
        if (dynamic_cast<const PauseDialogController*>(layer->GetController()) && page->FindWidget("BTN_resume")) {
            // A new entry each time the page comes.
            if (!m_bPausePageShown) m_aPausePages.emplace_back();
            pausePage = true;
            // Writing to the last entry relies on the line above having added one on the page's
            // first frame. While the page stays, the entry is overwritten, so it ends as the
            // buttons stood on the last frame shown.
            m_aPausePages.back() = std::string(name) + " " + ReadPauseButtons(*page);
        }
        if (const auto* gamma = dynamic_cast<const GammaCorrectionView*>(page)) {
            gammaOn = true;
            // Unlike the other flags, this one is set during the walk itself, so the count rises
            // only on the first frame of a showing. The hand-over after the loop clears it once
            // the page is gone.
            if (!m_bGammaOn) ++m_iGammaShown;
            m_bGammaOn = true;
            if (gamma->IsReady()) m_fGammaBar = gamma->GetBarLength();
        }
        if (const auto* photo = dynamic_cast<const OrbitView*>(page)) {
            // Moving from -1 to 0 records that the photo page came at all, so Print writes its
            // line even if no release was kept back.
            if (m_iPhotoLockedDone < 0) m_iPhotoLockedDone = 0;
            // Those the page's navigation kept from it while locked, and those it swallowed.
            const CXR_ZNavigationMng* navigation = photo->GetMovie() ? photo->GetMovie()->GetNavigationMng() : nullptr;
            const int32_t locked =
                photo->GetLockedReleaseCount() + (navigation ? int32_t(navigation->GetViewLockedReleaseCount()) : 0);
            // The counters belong to the page and its navigation, so they start again with a new
            // page. A different address, or a sum smaller than before, shows this, and the old sum
            // is then banked: a page that reached 3 followed by one now at 1 gives 3 + 1 = 4 in
            // Print.
            if (photo != m_pPhotoPage || locked < m_iPhotoLockedNow) {
                m_iPhotoLockedDone += m_iPhotoLockedNow;
                m_pPhotoPage = photo;
            }
            m_iPhotoLockedNow = locked;
            // The panel as the grading last showed it; before any grading, its lists as filled.
            const bool grading = photo->GetPhotoMode().State == DataView::eAFTER_EFFECTS;
            if (photo->IsBound()) {
                const ImageTextureSlots<1>::Slot& logo = photo->GetRallyLogo().GetSlot(0);
                m_sPhotoLogo = EventPagesWatch::DescribePicture(logo.texture, logo.image);
            }
            // Until the grading has been shown once, any bound frame may refresh the text. From
            // then on only grading frames may, so a later return to the plain photo mode does not
            // wipe the slider values.
            if (photo->IsBound() && (grading || !m_bPhotoPanelGraded)) {
                m_sPhotoPanel = DescribePhotoPanel(*photo, photo->GetPlayer(), grading);
                m_bPhotoPanelGraded = m_bPhotoPanelGraded || grading;
            }
        }
        for (const char* followed : kPages) {
            // Everything below in this loop is for pages named in kPages. The readings above it
            // are made for any shown page of the right class.
            if (std::strcmp(name, followed) != 0) continue;
            ++m_frames[followed];
            const HudToPage hud = PlaceHud(*page);
            // Uses the same key as the frame count, so Print can set the two side by side for each
            // page.
            HudCount& count = m_hud[followed];
            count.drawn += hud.drawn ? 1 : 0;
            count.over += hud.over ? 1 : 0;
            if (std::strcmp(followed, "EndRace") == 0) {
                static const ZUN::CObjectId s_banner = DataView::EndRaceDataView::ClassId();
                // The end-race banner is read from two sides: here from the shared data view, and
                // below from the page's own labels. If the data view is not there, the last text
                // read is kept.
                if (const auto* view = dynamic_cast<const DataView::EndRaceDataView*>(layers->FindDataView(s_banner)))
                    m_sEndRace = ReadBanner(*view, page->GetPlayer());
                m_sEndRaceLabels = ReadBannerLabels(*page);
            } else if (std::strcmp(followed, "InRaceOptions") == 0) {
                // What the vibration switch did to the pads themselves.
                if (const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent())
                    for (int pad = 0; pad < 2; ++pad) {
                        std::vector<std::string>& states = m_aPadMotors[pad];
                        const char* now = input->ArePadMotorsEnabled(pad) ? "on" : "off";
                        // A state is added only when it differs from the last one for that pad, so
                        // on, on, off, off, on is kept as "on, off, on".
                        if (states.empty() || states.back() != now) states.emplace_back(now);
                    }
            } else if (const auto* rewind = dynamic_cast<const RewindView*>(page)) {
                // Tells the clock sampling after the loop that this frame belongs to a rewind
                // page.
                rewinding = true;
                const float share = rewind->GetPercentage();
                // A negative share is no reading, and a negative stored value means that none was
                // kept yet. Without the second test the starting -1 would be below every real
                // share and would never be replaced.
                if (share >= 0.0f && (m_fRewindBarLowest < 0.0f || share < m_fRewindBarLowest))
                    m_fRewindBarLowest = share;
                const float pointer = rewind->GetPointerShare();
                // Keeps the widest distance seen between pointer and bar, as a share: a pointer at
                // 0.40 with the bar at 0.42 gives 0.02, printed as 2.0 %. Frames where either is
                // unread are left out.
                if (pointer >= 0.0f && share >= 0.0f)
                    m_fRewindPointerOff = std::max(m_fRewindPointerOff, std::fabs(pointer - share));
                if (pointer >= 0.0f && (m_fRewindPointerLowest < 0.0f || pointer < m_fRewindPointerLowest)) {
                    m_fRewindPointerLowest = pointer;
                    // Taken together with the lowest pointer, so the length printed is the one
                    // that held in that same frame.
                    m_fRewindBarLength = rewind->GetBarLength();
                }
            } else if (const auto* rally = dynamic_cast<const InChampRallyStandingsController*>(layer->GetController())) {
                // The rally's table after a stage: a new entry each time the page comes.
                if (!m_bRallyStandingsShown) m_aRallyStandings.emplace_back();
                rallyStandings = true;
                const DataView::RallyStandings& standings = rally->GetStandings();
                std::string player = "no player row";
                for (const DataView::RallyStandingsRow& row : standings.Results.Result)
                    if (row.BaseInfo.State == DataView::HIGHLIGHTED) {
                        // A player who gave the rally up is told as such.
                        player = "player " + std::to_string(row.BaseInfo.Position) + (row.BaseInfo.Retired ? " retired" : "");
                        // The first highlighted row is the one told; any further ones are ignored.
                        break;
                    }
                // Rewritten on each frame the page stays, for example "stage 3 player 2 of 8 in
                // progress".
                m_aRallyStandings.back() = "stage " + std::to_string(standings.CurrentStageNum) + " " + player +
                                           " of " + std::to_string(standings.Results.Result.Count()) +
                                           (rally->IsRallyOver() ? " ended" : " in progress");
            } else if (const auto* party = dynamic_cast<const PartyStandingsController*>(layer->GetController())) {
                // The party's standings after a turn: a new entry each time the page comes.
                if (!m_bPartyStandingsShown) m_aPartyStandings.emplace_back();
                partyStandings = true;
                // Rows with a PlayerNumber below 4 are told as humans and counted from 1:
                // PlayerNumber 0 at Position 3 reads "player 1 3", the player first and the place
                // second.
                std::string humans;
                for (const DataView::RallyPartyStandingsRow& row : party->GetStandings().Results.Result)
                    if (row.BaseInfo.PlayerNumber < 4)
                        humans += (humans.empty() ? "" : ", ") + std::string("player ") +
                                  std::to_string(row.BaseInfo.PlayerNumber + 1) + " " +
                                  std::to_string(row.BaseInfo.Position);
                // As an unsigned number a negative place becomes very large and fails the podium
                // test, so it is told as no human on the podium. The place counts from 0, hence
                // the 1 added when it is written.
                const uint32_t place = uint32_t(party->GetFirstPlayerPos());
                m_aPartyStandings.back() =
                    std::to_string(party->GetStandings().Results.Result.Count()) + " rows, " +
                    (humans.empty() ? std::string("no human") : humans) + ", " +
                    (place < PartyStandingsController::kPodium ? "best human on the podium's place " +
                                                                   std::to_string(place + 1)
                                                               : std::string("no human on the podium"));
            } else if (const auto* overview = dynamic_cast<const RallyOverviewController*>(layer->GetController())) {
                // The rally's overview: its columns and each stage the player chose to see.
                const DataView::RallyStandingsOverview& standings = overview->GetStandings();
                const std::string shown = std::to_string(standings.SelectedStage + 1);
                // Only a change of stage is added: seeing stages 1, 1, 2, 1 on successive frames
                // gives "1, 2, 1". The list is not cleared between visits, so it covers the whole
                // run.
                if (m_aOverviewStages.empty() || m_aOverviewStages.back() != shown) m_aOverviewStages.push_back(shown);
                std::string stages;
                for (const std::string& stage : m_aOverviewStages) stages += (stages.empty() ? "" : ", ") + stage;
                const auto& columns = standings.Standings.Standing;
                // A negative selection turns into a huge index, so the one range check below
                // covers both ends and gives 0 rows.
                const size_t selected = size_t(standings.SelectedStage);
                m_sRallyOverview = std::to_string(standings.CurrentStage) + " of " +
                                   std::to_string(standings.StageCount) + " stages run, " +
                                   std::to_string(columns.Count()) + " columns, stage shown " + stages + ", " +
                                   std::to_string(selected < columns.Count() ? columns[selected].Results.Result.Count() : 0) +
                                   " rows";
            } else if (const auto* champOverview = dynamic_cast<const ChampionshipOverviewController*>(layer->GetController())) {
                // The championship's overview: rows, rally columns, the player's total.
                const auto& rows = champOverview->GetStandings().Results.Standing;
                std::string player = "no player row";
                for (const DataView::ChampionshipOverviewRow& row : rows)
                    if (row.DriverInfo.State == DataView::HIGHLIGHTED) {
                        player = "player " + std::to_string(row.DriverInfo.Position) + " with " +
                                 std::to_string(row.TotalPoints) + " points";
                        break;
                    }
                // Only the first row's columns are counted, and it stands for the whole table. The
                // row count is checked first because an empty table has no first row to read.
                size_t raced = 0;
                if (rows.Count() > 0)
                    for (const DataView::ChampionshipOverviewColumn& column : rows[0].Columns.Column)
                        raced += column.Point.HasRaced ? 1 : 0;
                m_sChampionshipOverview = std::to_string(rows.Count()) + " rows, " +
                                          std::to_string(rows.Count() > 0 ? rows[0].Columns.Column.Count() : 0) +
                                          " columns, " + std::to_string(raced) + " raced, " + player;
            } else if (const auto* challenge = dynamic_cast<const ChallengeResultsController*>(layer->GetController())) {
                const DataView::ChallengeResults& result = challenge->GetResults();
                char beat[32];
                std::snprintf(beat, sizeof(beat), "%.2f", double(result.TimeToBeat));
                // Which outcome the page shows of it.
                std::string shown;
                // Each visible clip is listed, not just the first, so a page showing two outcomes
                // at once would be seen in the report.
                for (const char* clip : {"MOV_won", "MOV_fail", "MOV_victory", "MOV_mastered"})
                    if (const Widgets::Widget* widget = page->FindWidget(clip); widget && widget->IsVisible())
                        shown += std::string(shown.empty() ? "" : " ") + clip;
                m_sChallengeResults = std::string(result.Passed ? "passed" : "not passed") + ", time to beat " + beat +
                                      " s, " + std::to_string(result.Results.Result.Count()) + " rows, page shows " +
                                      (shown.empty() ? std::string("no outcome") : shown);
            } else if (const auto* attack = dynamic_cast<const TimeAttackResultsController*>(layer->GetController())) {
                // Keeps the last reading only; an empty Position is written as "none".
                const DataView::StageTime& time = attack->GetStageTime();
                m_sTimeAttackResults = std::string("time ") + time.RaceTime.c_str() + ", record rank " +
                                       (time.Position.empty() ? std::string("none") : std::string(time.Position.c_str()));
            } else if (const auto* champ = dynamic_cast<const ChampionshipStandingsController*>(layer->GetController())) {
                const DataView::ChampionshipStandings& standings = champ->GetStandings();
                std::string player = "no player row";
                // -1 stands for "no row yet". The first row in the table's order sets it, whatever
                // position that row carries, and an empty table leaves "-1 points" in the text.
                int32_t leader = -1;
                // Built anew on each frame, so it holds the table as last shown, while the list of
                // entries below keeps one summary per visit.
                m_sChampionshipTable.clear();
                for (const DataView::ChampionshipStandingsRow& row : standings.Results.Result) {
                    char driver[16];
                    // The driver is written as the eight hex digits of the key's hash, which with
                    // the ending zero fit well within the 16 chars.
                    std::snprintf(driver, sizeof driver, "%08x", row.BaseInfo.Pilot.Key.Hash32());
                    m_sChampionshipTable += (m_sChampionshipTable.empty() ? "" : ", ") +
                                            std::to_string(row.BaseInfo.Position) + " " + driver + " " +
                                            std::to_string(row.Score) +
                                            (row.BaseInfo.State == DataView::HIGHLIGHTED ? "*" : "");
                    if (leader < 0) leader = row.Score;
                    // This loop has to reach every row for the table text, so it cannot stop at
                    // the player. The comparison with the starting text keeps the first
                    // highlighted row instead.
                    if (row.BaseInfo.State == DataView::HIGHLIGHTED && player == "no player row")
                        player = "player " + std::to_string(row.BaseInfo.Position) + " with " +
                                 std::to_string(row.Score) + " points";
                }
                // CurrentRallyID counts from 0: an id of 2 with 5 rallies is written as "rally 3
                // of 5".
                const std::string shown = "rally " + std::to_string(standings.CurrentRallyID + 1) + " of " +
                                          std::to_string(standings.NumRallies) + ", " +
                                          std::to_string(standings.Results.Result.Count()) + " rows, " + player +
                                          ", leader " + std::to_string(leader) + " points";
                // A new entry each time the page comes.
                if (!m_bChampionshipStandingsShown) m_aChampionshipStandings.emplace_back();
                championshipStandings = true;
                m_aChampionshipStandings.back() = shown;
            } else if (const auto* results = dynamic_cast<const SpecialStageResultsController*>(layer->GetController())) {
                // The table as its controller built it: rows, the player's place, the buttons.
                const DataView::SpecialStageStandings& standings = results->GetStandings();
                std::string player = "no player row";
                for (const DataView::BaseResultRow& row : standings.Results.Result)
                    if (row.State == DataView::HIGHLIGHTED) {
                        // The HUD is read in the same frame as the row it is compared with. Both
                        // texts are overwritten while the page stays, and a table without a
                        // highlighted row leaves them as they were.
                        m_sHudClockAtResults = ReadHudClockAgainst(row.RaceTime);
                        m_sHudGapAtResults = ReadHudGap();
                        player = "player " + std::to_string(row.Position) + (row.Retired ? " retired" : "");
                        break;
                    }
                // The stage the page marks as the running one, counted from 0, among the stages
                // the event runs.
                m_sStageResults = std::to_string(standings.Results.Result.Count()) + " rows, " + player + ", stage " +
                                  std::to_string(standings.CurrentStage.Number) + " of " +
                                  std::to_string(standings.StageNumber) + ", restart " +
                                  (results->IsRestartEnabled() ? "on" : "off") + ", replay " +
                                  (results->IsReplayEnabled() ? "on" : "off") + ", time " +
                                  results->GetStageTime().RaceTime.c_str() + ", final " +
                                  (results->AreFinalResults() ? "on" : "off");
                // Holds the rows of the latest frame, as in "1 245.30, 2 player 247.11 retired":
                // the position, the mark of the highlighted row, the time in seconds and the
                // retirement.
                m_sStageResultsRows.clear();
                for (const DataView::BaseResultRow& row : standings.Results.Result) {
                    char time[32];
                    std::snprintf(time, sizeof(time), "%.2f", double(row.RaceTime));
                    m_sStageResultsRows += (m_sStageResultsRows.empty() ? "" : ", ") + std::to_string(row.Position) +
                                           (row.State == DataView::HIGHLIGHTED ? " player " : " ") + time +
                                           (row.Retired ? " retired" : "");
                }
                // A new entry each time the page comes.
                if (!m_bStageResultsShown) m_aStageResultsShown.emplace_back();
                stageResults = true;
                m_aStageResultsShown.back() = m_sStageResults;
                // The rows list is brought up to the length of the summaries just extended, so
                // that entry N of both belongs to the same visit.
                if (m_aStageResultsRowsShown.size() < m_aStageResultsShown.size()) m_aStageResultsRowsShown.emplace_back();
                m_aStageResultsRowsShown.back() = RacedStage() + ": " + m_sStageResultsRows;
                const auto* owner = dynamic_cast<const RaceMacroController*>(results->GetOwner());
                // The field is known only when the results' owner is a RaceMacroController that
                // has a race event; under another owner this part is passed over.
                if (const GameData::RaceEvent* field = owner ? owner->GetRaceEvent() : nullptr) {
                    if (m_aRaceFields.size() < m_aStageResultsShown.size()) m_aRaceFields.emplace_back();
                    m_aRaceFields.back() = ReadRaceField(*field, page->GetPlayer());
                }
                // What the page shows of it: the rows filled and the stage markers.
                if (auto* view = dynamic_cast<SpecialStageResultsView*>(const_cast<Widgets::View*>(page)))
                    m_sStageResultsPage = ShownTable(*view);
            } else if (const auto* replay = dynamic_cast<const ReplayView*>(page)) {
                // Why a race recorded nothing to play back, when it says.
                const RaceController* race = RaceController::GetInstance();
                // The step controller is a VCR only in some races; in others the cast gives null
                // and no error is taken.
                const auto* vcr = race ? dynamic_cast<const VCR*>(race->GetStepController()) : nullptr;
                if (vcr && !vcr->GetError().empty()) m_sReplayError = vcr->GetError();
                // The first position is taken once and then left alone, while the last position
                // and the length follow each frame, so several replays in one run are told as one
                // span from the first one's start.
                if (const IReplayModule* module = IReplayModule::GetCurrent()) {
                    if (m_iReplayFirstFrame < 0) m_iReplayFirstFrame = int64_t(module->GetPosition());
                    m_iReplayLastFrame = int64_t(module->GetPosition());
                    m_iReplayLength = int64_t(module->GetLength());
                }
                const bool shown = replay->IsInterfaceShown();
                // The first frame of a replay page only sets the count to 0, as there is no
                // earlier state to compare with. After that each step from shown to hidden adds
                // one: shown, hidden, hidden, shown, hidden gives 2.
                if (m_iReplayHides < 0) m_iReplayHides = 0;
                else if (m_bReplayInterfaceShown && !shown) ++m_iReplayHides;
                m_bReplayInterfaceShown = shown;
                m_iReplayResets = replay->GetResetTimerCount();
                const float share = replay->GetPercentage();
                if (share >= 0.0f) {
                    if (m_fReplayFirst < 0.0f) m_fReplayFirst = share;
                    m_fReplayLast = share;
                }
            }
        }
    }
    // The clock is read only while the race runs (the director steps it): before that, the
    // loading thread is still setting the race up and resets its clock.
    m_bRallyStandingsShown = rallyStandings;
    // The flags are handed over before the early returns below. Behind them, a page shown while no
    // race runs would seem new on every frame and add an entry each time.
    m_bGammaOn = gammaOn;
    m_bPartyStandingsShown = partyStandings;
    m_bChampionshipStandingsShown = championshipStandings;
    m_bStageResultsShown = stageResults;
    m_bPausePageShown = pausePage;
    const CGDController* director = CGDController::GetInstance();
    if (!race || !director || director->GetRaceMode() != 2) return;
    // The rewind's own frames, from its start to its stop (the page comes and goes a frame
    // or two around them), and the racing frames after the first one.
    const RaceController* raceController = RaceController::GetInstance();
    const RewindModule* rewindModule = raceController ? raceController->GetRewindModule() : nullptr;
    const bool wound = rewindModule && rewindModule->IsRewinding();
    // Stays set once a rewind was seen, so the "after" marks cover the racing frames from then on
    // and none from before.
    m_bRewindSeen = m_bRewindSeen || wound;
    // The set is chosen by the module's own state, not by the rewind page.
    if (m_bRewindSeen) CountRewindMarks(*race, wound ? m_rewindUnder : m_rewindAfter);
    const float clock = race->GetRaceClock();
    if (!rewinding) {
        // While no rewind page is up the clock is noted on each frame, so when one comes this
        // still holds the time of the frame before it.
        m_fClockBefore = clock;
        return;
    }
    // Set at the first rewind and kept, while the lowest clock and the last clock run on over
    // later ones. If no earlier clock was noted, the current one stands in.
    if (m_fRewindFrom < 0.0f) m_fRewindFrom = m_fClockBefore < 0.0f ? clock : m_fClockBefore;
    if (m_fRewindLowest < 0.0f || clock < m_fRewindLowest) m_fRewindLowest = clock;
    m_fRewindLast = clock;
}

// Writes one line per kind of page that came and changes nothing. The two early returns split it
// into three parts: what is told in any case, what needs a followed page, and the rewind's lines.
void InRacePagesWatch::Print(std::FILE* out) const
{
    // The gamma page is a menu page: told whether or not a race page came.
    if (m_iGammaShown > 0)
        std::fprintf(out, "Qel2 gamma page: %d shown, bar measured %.0f units\n", int(m_iGammaShown), double(m_fGammaBar));
    // The pause page comes over a race before any page after it: told on its own.
    if (!m_aPausePages.empty()) {
        std::string pages;
        for (const std::string& entry : m_aPausePages) pages += (pages.empty() ? "" : " | ") + entry;
        std::fprintf(out, "Qel2 pause pages: %s\n", pages.c_str());
    }
    // Without a frame of a page in kPages nothing more is printed, and that includes the standings
    // and photo texts gathered outside the followed pages.
    if (m_frames.empty()) return;
    std::string line;
    for (const auto& [name, frames] : m_frames)
        line += (line.empty() ? "" : ", ") + name + " " + std::to_string(frames) + " frames";
    std::fprintf(out, "Qel2 in-race pages: %s\n", line.c_str());
    std::string hud;
    for (const auto& [name, frames] : m_frames) {
        // Looked up with find because the method is const and the map's operator[] is not: it
        // would insert a missing name. A page without HUD counts is told with zeros.
        const auto found = m_hud.find(name);
        const HudCount count = found == m_hud.end() ? HudCount{} : found->second;
        hud += (hud.empty() ? "" : ", ") + name + " drawn in " + std::to_string(count.drawn) + " of " +
               std::to_string(frames) + " frames, over it in " + std::to_string(count.over);
    }
    std::fprintf(out, "Qel2 race HUD at the in-race pages: %s\n", hud.c_str());
    if (!m_sEndRace.empty()) std::fprintf(out, "Qel2 end race: %s\n", m_sEndRace.c_str());
    if (!m_sEndRaceLabels.empty()) std::fprintf(out, "Qel2 end race labels: %s\n", m_sEndRaceLabels.c_str());
    if (!m_sStageResults.empty()) std::fprintf(out, "Qel2 stage results: %s\n", m_sStageResults.c_str());
    if (!m_sHudClockAtResults.empty())
        std::fprintf(out, "Qel2 race HUD clock at the stage results: %s\n", m_sHudClockAtResults.c_str());
    if (!m_sHudGapAtResults.empty())
        std::fprintf(out, "Qel2 race HUD gap at the stage results: %s\n", m_sHudGapAtResults.c_str());
    // Both lists are printed in the same order and with the same separator, so a summary can be
    // matched with its rows by its place in the line.
    if (!m_aStageResultsShown.empty()) {
        std::string shown;
        for (const std::string& entry : m_aStageResultsShown) shown += (shown.empty() ? "" : "; ") + entry;
        std::fprintf(out, "Qel2 stage results shown: %s\n", shown.c_str());
        std::string rows;
        for (const std::string& r : m_aStageResultsRowsShown) rows += (rows.empty() ? "" : "; ") + r;
        std::fprintf(out, "Qel2 stage results rows shown: %s\n", rows.c_str());
    }
    if (!m_aRaceFields.empty()) {
        std::string fields;
        for (const std::string& entry : m_aRaceFields) fields += (fields.empty() ? "" : " | ") + entry;
        std::fprintf(out, "Qel2 race fields: %s\n", fields.c_str());
    }
    if (!m_aRallyStandings.empty()) {
        std::string rally;
        for (const std::string& entry : m_aRallyStandings) rally += (rally.empty() ? "" : ", ") + entry;
        std::fprintf(out, "Qel2 rally standings: %s\n", rally.c_str());
    }
    if (!m_aChampionshipStandings.empty()) {
        std::string champ;
        for (const std::string& entry : m_aChampionshipStandings) champ += (champ.empty() ? "" : "; ") + entry;
        std::fprintf(out, "Qel2 championship standings: %s\n", champ.c_str());
        // The entries above it cover each visit, but this table is the one last shown.
        std::fprintf(out, "Qel2 championship table: %s\n", m_sChampionshipTable.c_str());
    }
    if (!m_aPartyStandings.empty()) {
        std::string party;
        for (const std::string& entry : m_aPartyStandings) party += (party.empty() ? "" : "; ") + entry;
        std::fprintf(out, "Qel2 party standings: %s\n", party.c_str());
    }
    if (!m_sRallyOverview.empty()) std::fprintf(out, "Qel2 rally overview: %s\n", m_sRallyOverview.c_str());
    if (!m_sChampionshipOverview.empty())
        std::fprintf(out, "Qel2 championship overview: %s\n", m_sChampionshipOverview.c_str());
    if (!m_sTimeAttackResults.empty()) std::fprintf(out, "Qel2 time attack results: %s\n", m_sTimeAttackResults.c_str());
    if (!m_sChallengeResults.empty()) std::fprintf(out, "Qel2 challenge result: %s\n", m_sChallengeResults.c_str());
    if (!m_sStageResultsPage.empty())
        std::fprintf(out, "Qel2 stage results page: %s\n", m_sStageResultsPage.c_str());
    if (!m_sStageResultsRows.empty())
        std::fprintf(out, "Qel2 stage results rows: %s\n", m_sStageResultsRows.c_str());
    if (!m_standingsPages.empty()) {
        std::string pages;
        for (const auto& [name, shown] : m_standingsPages) pages += (pages.empty() ? "" : "; ") + name + " " + shown;
        std::fprintf(out, "Qel2 standings pages: %s\n", pages.c_str());
    }
    // Testing pad 0 is enough, since both pads are read in the same pass and so have states or
    // lack them together.
    if (!m_aPadMotors[0].empty()) {
        std::string motors;
        for (int pad = 0; pad < 2; ++pad) {
            // Gives, for example, "pad 0 on, off; pad 1 on": the states of one pad are parted by
            // commas, the pads by a semicolon.
            motors += std::string(pad ? "; " : "") + "pad " + std::to_string(pad);
            for (size_t i = 0; i < m_aPadMotors[pad].size(); ++i) motors += (i ? ", " : " ") + m_aPadMotors[pad][i];
        }
        std::fprintf(out, "Qel2 in-race options pad motors: %s\n", motors.c_str());
    }
    if (m_fReplayFirst >= 0.0f)
        std::fprintf(out, "Qel2 replay bar: from %.1f %% to %.1f %%\n", double(m_fReplayFirst) * 100.0,
                     double(m_fReplayLast) * 100.0);
    // The last two texts go together: without an error both are empty and the line ends after the
    // length.
    if (m_iReplayFirstFrame >= 0)
        std::fprintf(out, "Qel2 replay played: frames %lld to %lld of %lld%s%s\n", (long long)m_iReplayFirstFrame,
                     (long long)m_iReplayLastFrame, (long long)m_iReplayLength,
                     m_sReplayError.empty() ? "" : "; nothing recorded: ", m_sReplayError.c_str());
    if (m_iReplayHides >= 0)
        std::fprintf(out, "Qel2 replay interface: hidden %d time(s), %d release(s) while hidden sent RESET_TIMER, %s at the end\n",
                     int(m_iReplayHides), int(m_iReplayResets), m_bReplayInterfaceShown ? "shown" : "hidden");
    // Adds the count of the page last seen to the banked ones, because a page's count is banked
    // only when another page takes its place.
    if (m_iPhotoLockedDone >= 0)
        std::fprintf(out, "Qel2 photo page input: %d release(s) kept from the page while locked\n",
                     int(m_iPhotoLockedDone + m_iPhotoLockedNow));
    if (!m_sPhotoPanel.empty()) std::fprintf(out, "Qel2 photo effects panel: %s\n", m_sPhotoPanel.c_str());
    if (!m_sPhotoLogo.empty()) std::fprintf(out, "Qel2 photo page logo: %s\n", m_sPhotoLogo.c_str());
    // No race clock was taken under a rewind page, so both rewind lines are left out, the marks
    // included.
    if (m_fRewindFrom < 0.0f) return;
    std::string bar = "bar unread";
    if (m_fRewindBarLowest >= 0.0f) {
        char text[48];
        std::snprintf(text, sizeof(text), "bar down to %.1f %%", double(m_fRewindBarLowest) * 100.0);
        bar = text;
    }
    if (m_fRewindPointerLowest >= 0.0f) {
        char text[96];
        std::snprintf(text, sizeof(text), ", pointer down to %.1f %% of the bar's %.0f units, off its share by %.1f %% at most",
                      double(m_fRewindPointerLowest) * 100.0, double(m_fRewindBarLength), double(m_fRewindPointerOff) * 100.0);
        // Appended to the bar's text even if that says "bar unread", since the pointer is read on
        // its own.
        bar += text;
    }
    // The time wound back is the difference between the start and the lowest clock: 50.00 s at the
    // start and 44.50 s at the lowest give 5.50 s.
    std::fprintf(out, "Qel2 rewind: race clock %.2f s when the page came, wound back %.2f s to %.2f s, %.2f s when it went; %s\n",
                 double(m_fRewindFrom), double(m_fRewindFrom - m_fRewindLowest), double(m_fRewindLowest),
                 double(m_fRewindLast), bar.c_str());
    // "all" and "none" say what a count of frames is against its whole.
    const auto share = [](int count, int frames) {
        // Zero is tested first, so a set without any frames says "none" and not "all", although
        // its count equals its whole.
        return count == 0 ? std::string("none") : count == frames ? std::string("all") : std::to_string(count);
    };
    const auto part = [&share](const RewindMarks& m) {
        return std::to_string(m.frames) + " frames, camera mark in " + share(m.marked, m.frames) +
               ", \"Rewind\" 1 in " + share(m.variable, m.frames) + ", loop voice in " +
               share(m.voice, m.frames) + ", looking back in " + share(m.lookingBack, m.frames);
    };
    // Sets the frames under the rewind beside those after it, with the same marks in the same
    // order, so a mark that outlasts the rewind shows in the second half.
    std::fprintf(out, "Qel2 rewind marks: %s, while rewinding %s, after it %s\n",
                 m_bRewindSoundMade ? "sound made" : "no sound", part(m_rewindUnder).c_str(), part(m_rewindAfter).c_str());
}
