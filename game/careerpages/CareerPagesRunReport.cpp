/*
 * Turns what the career's pages hold at the moment of the call into text lines, mostly one group
 * per page, on the stream given to Print. The helpers look up data views, open pages and open
 * controllers; when the one a line depends on is not there, that line is left out. Report pages
 * close too early for this, so ReadReport gathers their text into s_reports during the run and
 * PrintReport writes it later. Both entry points are handed to ProgramReportLines by the
 * initialisers at the bottom. Apart from those gathered reports, the printing functions keep no
 * state of their own.
 */
#include "game/careerpages/CareerPagesRunReport.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/careerpages/CareerCharacterCustomizationController.h"
#include "game/careerpages/CareerProgramPageController.h"
#include "game/careerpages/CareerDriverSelectionController.h"
#include "game/careerpages/CareerMainMenuController.h"
#include "game/careerpages/CareerPrizesView.h"
#include "game/careerpages/CareerRaceResultRewardsView.h"
#include "game/careerpages/CareerTeamCustomizationController.h"
#include "game/dataviews/CareerCalendarDataView.h"
#include "game/dataviews/CareerCharacterCustomizationDataView.h"
#include "game/dataviews/CareerCurrObjDataView.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/dataviews/CareerInfoOverlayDataView.h"
#include "game/dataviews/CareerPreRaceDataView.h"
#include "game/dataviews/CareerPrizesDataView.h"
#include "game/dataviews/CareerQELTeamSelectionDataView.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "game/dataviews/CareerMechanicsMngDataView.h"
#include "game/dataviews/CareerOfficeDataView.h"
#include "game/dataviews/CareerOfficeEventsDataView.h"
#include "game/dataviews/CareerOfficePalmaresDataView.h"
#include "game/dataviews/CareerOfficeSponsorsDataView.h"
#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "game/dataviews/CareerTeamCustomizationDataView.h"
#include "game/flow/program/ProgramReportLines.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBarDataView.h"

namespace {

// Whether the page shows a text there: a dictionary entry or a literal text.
const char* Shown(const TextLib::TextEntry& text)
{
    // Both the id and the literal text must be empty to give "none". The id is not looked up, so
    // an id that no dictionary knows would still give "shown". Print compares this word with
    // "none", so the two must change together.
    return text.GetId().IsEmpty() && text.GetLiteralText().empty() ? "none" : "shown";
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The page's view of that class among the open pages; null when it is not open.
template <typename T>
const T* FindOpenView()
{
    // Goes through the layers from position 0 and returns the first page whose descriptor passes
    // the IsA test; that test is what makes the cast to T valid. The manager is tested in the
    // loop's condition, so without one the loop ends at once and null is returned.
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; layers && position < Layers::kLayerCount; ++position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        Widgets::View* page = layer ? layer->GetPage() : nullptr;
        if (page && page->GetTypeDescriptor()->IsA(T::kType)) return static_cast<const T*>(page);
    }
    return nullptr;
}

// The open page of that name; null when it is not open.
const Widgets::View* FindOpenPage(std::string_view name)
{
    // The same walk as FindOpenView, but matched on the exact name, so it also serves pages for
    // which this report has no view class. If two layers held pages of one name, the one at the
    // lower position would be returned.
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; layers && position < Layers::kLayerCount; ++position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const Widgets::View* page = layer ? layer->GetPage() : nullptr;
        if (page && std::string_view(page->GetName()) == name) return page;
    }
    return nullptr;
}

// Declared ahead because ShownLabels uses it, while its definition stands further down.
std::string Read(const TextLib::TextEntry& entry);

// A page's texts as its labels show them: each label on view with its text, its lines
// joined by " | " ("missing" for a label the page does not have), the labels switched off,
// or inside a widget switched off, left out.
std::string ShownLabels(const Widgets::View& page, std::initializer_list<const char*> paths)
{
    std::string shown;
    for (const char* path : paths) {
        const std::string_view full(path);
        bool hidden = false;
        // Tests each outer widget of the path, from the outside in, and stops at the first hidden
        // one. For "MOV_reward/MOV_row00/TXT_desc" it looks up "MOV_reward", then
        // "MOV_reward/MOV_row00". The last part has no slash after it, so the label's own
        // visibility is tested separately below.
        for (size_t slash = full.find('/'); slash != std::string_view::npos && !hidden;
             slash = full.find('/', slash + 1)) {
            const Widgets::Widget* outer = page.FindWidgetByPath(full.substr(0, slash));
            // An outer widget that is not found does not count as hidden. The path then goes on to
            // the label's own lookup and can be reported as "missing" instead of dropping out of
            // the line.
            hidden = outer && !outer->IsVisible();
        }
        const Widgets::Widget* widget = page.FindWidgetByPath(full);
        // The cast is valid only for a label, so a widget of another class at this path is treated
        // like an absent one and printed as "missing".
        const auto* label = widget && widget->GetTypeDescriptor()->IsA(Widgets::Label::kType)
                                ? static_cast<const Widgets::Label*>(widget)
                                : nullptr;
        // Hidden is tested before missing: a label that does not exist inside a widget switched
        // off is left out, not reported.
        if (hidden || (label && !label->IsVisible())) continue;
        std::string text;
        // Line breaks would split the report line, so a text "A", line break, "B" is written as "A
        // | B". The loop's range keeps the temporary string alive until the loop ends.
        for (char c : label ? Read(label->GetText()) : std::string("missing"))
            text += c == '\n' ? std::string(" | ") : std::string(1, c);
        // The whole path is written before the text, so labels of the same name in different rows
        // can be told apart. An empty label still gives an entry, because Read returns "-" for it.
        shown += (shown.empty() ? "" : ", ") + std::string(path) + " " + text;
    }
    return shown;
}

void PrintObjectives(std::FILE* out)
{
    // The first line needs only the data view, the labels line also needs the page to be open. So
    // the output can hold the first without the second.
    const auto* objectives = FrontEnd::ExistingDataView<DataView::CareerCurrObjDataView>();
    if (!objectives) return;
    std::fprintf(out, "Qel2 career objectives page: championship %s, rally %s, stage %s\n",
                 Shown(objectives->ChampDesc.Get()), Shown(objectives->RallyDesc.Get()),
                 Shown(objectives->StageDesc.Get()));
    if (const Widgets::View* page = FindOpenPage("CareerCurrObj"))
        std::fprintf(out, "Qel2 career objectives labels: %s\n",
                     ShownLabels(*page, {"TXT_champ", "TXT_rally", "TXT_stage"}).c_str());
}

void PrintRewards(std::FILE* out)
{
    const auto* rewards = FrontEnd::ExistingDataView<DataView::CareerRaceResultRewardsDataView>();
    if (!rewards) return;
    // All the amounts but the bar come from this one record; PercentBar belongs to the data view
    // itself. The casts to int give the %d conversions the argument type they require, whatever
    // integer type the properties hold.
    const DataView::CareerRaceResultRewardsInternalDataView& v = rewards->Values.GetRecord();
    std::fprintf(out,
                 "Qel2 career rewards page: championship %d credits %d reputation, rally %d credits %d reputation, "
                 "stages %d credits %d reputation, place %d credits %d reputation, credits before %d, bar %d\n",
                 int(v.iChampCredits.Get()), int(v.iChampReputation.Get()), int(v.iRallyCredits.Get()),
                 int(v.iRallyReputation.Get()), int(v.iStageCredits.Get()), int(v.iStageReputation.Get()),
                 int(v.iCredits.Get()), int(v.iReputation.Get()), int(v.myCredits.Get()), int(rewards->PercentBar.Get()));
    // While the page is open: how far its count went and whether its bar sound played.
    if (const CareerRaceResultRewardsView* view = FindOpenView<CareerRaceResultRewardsView>()) {
        const CareerRewardsCountUp& count = view->GetCountUp();
        // The sound has three outcomes: "missing" when the view has none, "played" once its start
        // count is above zero, and "not played" for a sound that exists but was not started.
        std::fprintf(out, "Qel2 career rewards count: step %d, player credits %d, %s, bar sound %s\n",
                     int(count.GetStep()), int(count.GetPlayerCredits()), count.IsCounting() ? "counting" : "still",
                     !view->HasBarSound()           ? "missing"
                     : view->GetBarSoundStarts() > 0 ? "played"
                                                     : "not played");
        // The rows do not share one set of labels: row00 has met, failed and running, row01 only
        // met, row02 outcome and sss, and row03 none of these. A row switched off drops out with
        // all its labels, so the length of this line follows what is on view.
        std::fprintf(out, "Qel2 career rewards labels: %s\n",
                     ShownLabels(*view, {"MOV_reward/MOV_row00/TXT_desc", "MOV_reward/MOV_row00/TXT_credits",
                                         "MOV_reward/MOV_row00/TXT_rep", "MOV_reward/MOV_row00/TXT_met",
                                         "MOV_reward/MOV_row00/TXT_failed", "MOV_reward/MOV_row00/TXT_running",
                                         "MOV_reward/MOV_row01/TXT_desc", "MOV_reward/MOV_row01/TXT_credits",
                                         "MOV_reward/MOV_row01/TXT_rep", "MOV_reward/MOV_row01/TXT_met",
                                         "MOV_reward/MOV_row02/TXT_desc", "MOV_reward/MOV_row02/TXT_credits",
                                         "MOV_reward/MOV_row02/TXT_rep", "MOV_reward/MOV_row02/TXT_outcome",
                                         "MOV_reward/MOV_row02/TXT_sss", "MOV_reward/MOV_row03/TXT_desc",
                                         "MOV_reward/MOV_row03/TXT_credits", "MOV_reward/MOV_row03/TXT_rep",
                                         "MOV_reward/TXT_rep_level"})
                         .c_str());
    }
}

void PrintPrizes(std::FILE* out)
{
    const auto* prizes = FrontEnd::ExistingDataView<DataView::CareerPrizesDataView>();
    if (!prizes) return;
    // The flags are tested in a fixed order and the first one set names the panel. With both
    // CarVisible and ColorVisible set, the line says "car"; the paint flag is not mentioned.
    const char* panel = prizes->CarVisible.Get()        ? "car"
                        : prizes->ColorVisible.Get()    ? "paint"
                        : prizes->ContractVisible.Get() ? "contract"
                        : prizes->ProgramVisible.Get()  ? "programme"
                        : prizes->StaffVisible.Get()    ? "staff"
                                                        : "none";
    // TypeOfAnim is written as its bare number, and the two arrow answers stand in the order left,
    // right.
    std::fprintf(out, "Qel2 career prizes page: panel %s, animation %u, last %s, confirm %s, arrows blocked %s %s\n",
                 panel, unsigned(prizes->TypeOfAnim.Get()), YesNo(prizes->Last.Get()), YesNo(prizes->ShowConfirm.Get()),
                 YesNo(prizes->LeftBlocked.Get()), YesNo(prizes->RightBlocked.Get()));
    // While the page is open: where its table's animation stands.
    if (const CareerPrizesView* view = FindOpenView<CareerPrizesView>()) {
        const CareerPrizesTable& table = view->GetTable();
        // These three states belong to the open view's table, not to the data view, which is why
        // they can be read only while the page is open.
        std::fprintf(out, "Qel2 career prizes table: last start %s, last animation %s, arrows %s\n",
                     table.IsLastStartPending() ? "pending" : "not pending",
                     table.HasLastAnimationEnded() ? "ended" : "not ended", table.IsInputLocked() ? "locked" : "free");
        std::fprintf(out, "Qel2 career prizes labels: %s\n",
                     ShownLabels(*view, {"TXT_subtitle", "TXT_program_name", "TXT_program_desc", "TXT_color_name",
                                         "TXT_car_name", "TXT_contract_name", "TXT_staff_desc", "TXT_reason",
                                         "BTN_confirm/TXT_name"})
                         .c_str());
    }
}

// Takes the literal text alone and looks nothing up in a dictionary, unlike Read, so it suits
// values written directly, such as levels and salaries. Each UTF-16 unit of 128 or more becomes
// "?", and a character stored as a surrogate pair therefore gives two. An empty text stays empty,
// with no "-" in its place.
std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += c < 128 ? char(c) : '?';
    return out;
}

// A null pointer must not reach a %s conversion, so it is replaced by a word. An empty image name
// is passed on as it is and prints as nothing.
const char* Arrow(const char* image) { return image ? image : "none"; }

void PrintOffice(std::FILE* out)
{
    if (const auto* office = FrontEnd::ExistingDataView<DataView::CareerOfficeDataView>()) {
        std::string slots;
        // Builds one word per staff row, in row order, such as "locked, filled (level 3), empty".
        // The comma is put before each row but the first, by its index. A row with none of the
        // three flags still gives "none", so the position in the list stays the row's index.
        for (size_t i = 0; i < office->Staff.GetCount(); ++i) {
            const DataView::CareerDynamicTeamMember& row = office->Staff[i].Get();
            const DataView::CareerTeamResourceSlot& slot = row.Slot.Get();
            slots += i ? ", " : "";
            // Locked is tested before filled: a slot with both flags set is reported as locked and
            // its level is not printed.
            slots += slot.LockedSlotInfoVisible.Get() ? "locked"
                     : slot.FilledSlotInfoVisible.Get() ? "filled (level " + Narrow(row.Level.Get()) + ")"
                     : slot.EmptySlotInfoVisible.Get()  ? std::string("empty")
                                                        : std::string("none");
        }
        const DataView::CareerOfficeTeamProperties& team = office->Team.Get();
        std::fprintf(out, "Qel2 career office page: levels %u %u %u overall %s, staff slots %s\n",
                     unsigned(team.PRLevel.Get()), unsigned(team.NegotiationLevel.Get()),
                     unsigned(team.EfficiencyLevel.Get()), Narrow(team.OverallLevel.Get()).c_str(), slots.c_str());
    }
    if (const auto* staff = FrontEnd::ExistingDataView<DataView::CareerStaffMngDataView>()) {
        // Only the x component decides the word: above 0.5 prints "red", 0.5 or less prints
        // "black", whatever the other components hold. PrintMechanics uses the same threshold.
        const ZUN::GVector4& colour = staff->NewStaffMemberSalaryColor.Get();
        std::fprintf(out, "Qel2 career staff page: salary %s (%s), arrows %s %s %s overall %s\n",
                     Narrow(staff->NewStaffMemberSalary.Get()).c_str(), colour.x > 0.5f ? "red" : "black",
                     Arrow(staff->ImgDeltaPRLevel.Get()), Arrow(staff->ImgDeltaNegotiationLevel.Get()),
                     Arrow(staff->ImgDeltaEfficiencyLevel.Get()), Arrow(staff->ImgDeltaOverallLevel.Get()));
    }
}

// The office's negotiation slots and the detail of the negotiation pages.
void PrintNegotiations(std::FILE* out)
{
    if (const auto* office = FrontEnd::ExistingDataView<DataView::CareerOfficeDataView>()) {
        std::string slots;
        for (size_t i = 0; i < office->Negotiations.GetCount(); ++i) {
            const DataView::CareerOfficeNegotiation& row = office->Negotiations[i].Get();
            slots += i ? ", " : "";
            // The category is compared with one id only, so every other category, an unset one
            // included, is called "event". The word is used just for filled slots.
            const bool sponsor = row.ContractCategory.Get().HasId(ZUN::CObjectId("CAREER_SPONSOR"));
            // Here filled is tested before locked, the reverse of the staff slots in PrintOffice.
            // A filled sponsor slot with value 2 and a range whose y is 5 reads "sponsor (week 2
            // of 5)"; the range's end is cut to a whole number.
            slots += row.FilledSlotInfoVisible.Get()
                         ? std::string(sponsor ? "sponsor" : "event") + " (week " + std::to_string(row.ProgressValue.Get()) +
                               " of " + std::to_string(int(row.ProgressRange.Get().y)) + ")"
                     : row.LockedSlotInfoVisible.Get() ? std::string("locked")
                     : row.EmptySlotInfoVisible.Get()  ? std::string("empty")
                                                       : std::string("none");
        }
        std::fprintf(out, "Qel2 career office negotiations: %s\n", slots.c_str());
    }
    // One menu bar data view serves both negotiation lines, so when both pages' data views exist
    // they print the same item count and cursor. Without the bar the lines are still written, with
    // 0 items and cursor -1.
    const auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    const auto print = [&](const char* page, bool locked, bool begun, const TextLib::TextEntry& slots) {
        // The number of free slots is not a property of its own: it is taken from the parameter
        // "N" of the page's text. If the text has no such parameter, the line says "none".
        // Renaming the parameter where the text is filled would change this output.
        const TextLib::TextEntryParam* free = slots.FindParam(u"N");
        std::fprintf(out, "Qel2 career %s negotiation page: %zu item(s), cursor %d, focused %s, free slots %s\n", page,
                     bar ? bar->Buttons.GetCount() : size_t(0), bar ? int(bar->InitialFocus.Get()) : -1,
                     locked ? "locked" : begun ? "begun" : "negotiable",
                     free ? std::string(free->text.begin(), free->text.end()).c_str() : "none");
    };
    if (const auto* sponsors = FrontEnd::ExistingDataView<DataView::CareerOfficeSponsorsDataView>())
        print("sponsor", sponsors->Sponsor.Get().IsLocked.Get(), sponsors->Sponsor.Get().HasAtLeastBegun.Get(),
              sponsors->FreeSlots.Get());
    if (const auto* events = FrontEnd::ExistingDataView<DataView::CareerOfficeEventsDataView>())
        print("event", events->Event.Get().IsLocked.Get(), events->Event.Get().HasAtLeastBegun.Get(),
              events->FreeSlots.Get());
}

void PrintMechanics(std::FILE* out)
{
    const auto* mechanics = FrontEnd::ExistingDataView<DataView::CareerMechanicsMngDataView>();
    if (!mechanics) return;
    const ZUN::GVector4& colour = mechanics->NewMechanicSalaryColor.Get();
    // The line has the layout of the staff page's line in PrintOffice: salary with its colour
    // word, three arrows, then the overall one. An arrow property without an image prints "none".
    std::fprintf(out, "Qel2 career mechanics page: salary %s (%s), arrows %s %s %s overall %s\n",
                 Narrow(mechanics->NewMechanicSalary.Get()).c_str(), colour.x > 0.5f ? "red" : "black",
                 Arrow(mechanics->ImgDeltaResearchLevel.Get()), Arrow(mechanics->ImgDeltaDevelopmentLevel.Get()),
                 Arrow(mechanics->ImgDeltaAbilityLevel.Get()), Arrow(mechanics->ImgDeltaOverallLevel.Get()));
}

void PrintPalmares(std::FILE* out)
{
    const auto* palmares = FrontEnd::ExistingDataView<DataView::CareerOfficePalmaresDataView>();
    if (!palmares) return;
    size_t rows = 0;
    // Counts the rows switched on, not the length of the list, since the list can hold rows that
    // are not visible.
    for (size_t i = 0; i < palmares->Events.GetCount(); ++i) rows += palmares->Events[i].Get().Visible.Get() ? 1 : 0;
    // The season's recap shows its own title over the season's programme.
    const ZUN::CObjectId title = palmares->ProgramResultsTitle.Get().GetId();
    // The title is judged by its id alone: no id gives "none", the recap's id gives "recap", and
    // any other id gives "shown". A title set as literal text without an id would thus count as
    // "none".
    const char* shown = "shown";
    if (title.IsEmpty()) shown = "none";
    else if (title.EqualsName("CAREER_OFFICE_PALMARES_RECAP_TITLE")) shown = "recap";
    std::fprintf(out, "Qel2 career palmares page: programme %s%s, title %s, %zu result(s)\n",
                 Narrow(palmares->ProgramInfoNum.Get()).c_str(), palmares->ProgramInfoLockVisible.Get() ? " (locked)" : "",
                 shown, rows);
}

// A text as the player reads it, in the words of the movie player's dictionaries; "-" for
// an empty one.
std::string Read(const TextLib::TextEntry& entry)
{
    // Before the movie player exists there is no dictionary set. The text is then not resolved,
    // and GetRawText is asked without dictionaries.
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    TextDictionarySet* texts = player ? &player->GetTextDictionarySet() : nullptr;
    // Works on a copy because Resolve acts on the entry itself, and the report must leave the data
    // views' texts as they are.
    TextLib::TextEntry text = entry;
    if (texts) text.Resolve(texts);
    const char16_t* raw = text.GetRawText(texts);
    // Null and empty both become "-", so callers can print the result without a test, and an empty
    // value leaves a visible mark in the line.
    if (!raw || !*raw) return "-";
    // The narrow text is copied into the returned string before the converted temporary is
    // destroyed.
    return ZUN::ConstructNarrowFromWide(raw).c_str();
}

// Every report page shown, in turn, as its rows read while it was open (the page closes
// before the run ends): the garage's or the office's, then each row on view with its labels'
// texts, and the icon the page was given for the row. A page open from one frame to the
// next is one showing; a page opened again, or the other page, is another.
std::vector<std::string> s_reports;
// Which report page was open at the last reading: "garage", "office", or null for neither.
// ReadReport compares it by address, not by text, so it must be set only from the two literals
// there.
const char* s_openReport = nullptr;

void ReadReport()
{
    // The garage page is looked for first, and the office page only if it is not open. With both
    // open, only the garage's would be read.
    const Widgets::View* page = FindOpenPage("CareerReportRD");
    const bool garage = page != nullptr;
    if (!page) page = FindOpenPage("CareerReportPR");
    const auto* report = FrontEnd::ExistingDataView<DataView::CareerReportDataView>();
    // The former state is saved before it is overwritten; the choice at the end between a new
    // entry and a replaced one depends on it.
    const char* const wasOpen = s_openReport;
    // A showing needs both the page and its data view. If either is missing the state goes back to
    // null, which ends the showing, so the next reading that finds a page starts a new entry.
    s_openReport = page && report ? (garage ? "garage" : "office") : nullptr;
    if (!s_openReport) return;
    std::string rows;
    size_t shown = 0;
    for (size_t line = 0; line < DataView::CareerReportDataView::kLines; ++line) {
        const std::string row = "MOV_table/MOV_row0" + std::to_string(line);
        const Widgets::Widget* widget = page->FindWidgetByPath(row);
        // A skipped row does not shift the others: line goes on counting, so the row's path and
        // its icon keep the same index, while shown counts just the rows on view.
        if (!widget || !widget->IsVisible()) continue;
        ++shown;
        // The two paths are kept in named strings because ShownLabels receives bare pointers,
        // which must stay valid during the call.
        const std::string name = row + "/TXT_name";
        const std::string car = row + "/TXT_car";
        rows += ", " + ShownLabels(*page, {name.c_str(), car.c_str()});
        // The icon's name comes from the data view, the texts from the page's labels, so the line
        // shows both what the page was given and what it displays. A null or empty name is written
        // as "none".
        const char* icon = report->NewItemsIcons[line].Get();
        rows += std::string(" (icon ") + (icon && *icon ? icon : "none") + ")";
    }
    // Each row was added with a leading comma, so the rows follow the count directly, and a page
    // without visible rows ends cleanly after "0 row(s)".
    std::string read = std::string(s_openReport) + ", " + std::to_string(shown) + " row(s)" + rows;
    // Each reading of a showing replaces the one before, so the last state seen is what remains.
    // Garage open for three readings gives one entry; after one reading with no page, opening it
    // again adds a second. A direct change from garage to office also adds one. The test for an
    // empty list keeps back() from being called with nothing in it.
    if (wasOpen != s_openReport || s_reports.empty())
        s_reports.push_back(std::move(read));
    else
        s_reports.back() = std::move(read);
}

void PrintReport(std::FILE* out)
{
    // Works from the gathered texts alone, so no page needs to be open. The list is not cleared:
    // printing again would repeat the same showings.
    if (s_reports.empty()) return;
    std::string line;
    for (const std::string& report : s_reports) line += (line.empty() ? "" : "; then ") + report;
    std::fprintf(out, "Qel2 career report: %s\n", line.c_str());
}

// The championship team page: its shown teams and the first of them as the player sees it.
void PrintQelTeams(std::FILE* out)
{
    const auto* teams = FrontEnd::ExistingDataView<DataView::CareerQELTeamSelectionDataView>();
    if (!teams) return;
    size_t shown = 0;
    for (size_t i = 0; i < teams->TeamInfo.GetCount(); ++i) shown += teams->TeamInfo[i].Get().Visible.Get() ? 1 : 0;
    // The line is written in pieces, and only the last one ends it. A return between them would
    // leave the next page's output on the same line.
    std::fprintf(out, "Qel2 career team selection page: %zu team(s) shown", shown);
    if (shown > 0) {
        // A shown count above zero proves that the list has at least one row, so index 0 exists.
        // The "%%" in the format prints a single percent sign.
        const DataView::CareerQELTeam& first = teams->TeamInfo[0].Get();
        std::fprintf(out, ", first %s (%s%s%s), reputation %u %%, respect %u %%", Read(first.Name.Get()).c_str(),
                     first.Locked.Get() ? "locked" : "open", first.Used.Get() ? ", used" : "",
                     first.New.Get() ? ", new" : "", first.Reputation.Get(), first.Respect.Get());
    }
    std::fprintf(out, ", scroll %s %s\n", YesNo(teams->CanScrollLeft.Get()), YesNo(teams->CanScrollRight.Get()));
}

// The career's four people as the open character page's module holds them: name, nation
// and gender of each.
void PrintPeople(std::FILE* out)
{
    // The people are reached through the open page's controller, not through a data view. With no
    // page open, or no module in it, nothing is printed, not even the heading.
    const CareerCharacterCustomizationController* page = CareerCharacterCustomizationController::GetOpen();
    const ICareerCustomCharactersModule* people = page ? page->GetPeople() : nullptr;
    if (!people) return;
    using People = ICareerCustomCharactersModule;
    // This table fixes the order of the people in the line and the word used for each, so the
    // enumeration's own order does not matter here.
    const struct {
        People::Person person;
        const char* name;
    } all[] = {{People::kDriver, "driver"},
               {People::kCodriver, "co-driver"},
               {People::kTeamManager, "team manager"},
               {People::kChiefEngineer, "chief engineer"}};
    std::fprintf(out, "Qel2 career people:");
    for (size_t i = 0; i < std::size(all); ++i) {
        const DB::Nation* nation = DB::FindNation(people->GetNationality(all[i].person));
        // The names are copied into strings first so that c_str() gives a terminated buffer; the
        // temporaries last until fprintf returns. A nationality that the database does not find
        // prints "-" for the nation and leaves the rest of the person's entry intact.
        std::fprintf(out, "%s %s %s %s (%s, %s)", i == 0 ? "" : ",", all[i].name,
                     ZUN::ConstructNarrowFromWide(std::u16string(people->GetName(all[i].person)).c_str()).c_str(),
                     ZUN::ConstructNarrowFromWide(std::u16string(people->GetSurname(all[i].person)).c_str()).c_str(),
                     nation ? Read(nation->m_Texts).c_str() : "-", people->IsMale(all[i].person) ? "male" : "female");
    }
    std::fprintf(out, "\n");
}

// The new career's team and the person of the character page, as the player reads them.
void PrintIdentity(std::FILE* out)
{
    // The four parts are tested separately, so the team's lines can appear without the person's
    // and the other way round.
    if (const auto* team = FrontEnd::ExistingDataView<DataView::CareerTeamCustomizationDataView>())
        std::fprintf(out, "Qel2 career team page: name %s, number %s, plate %s\n", Read(team->Name.Get()).c_str(),
                     Read(team->Number.Get()).c_str(), Read(team->CarPlate.Get()).c_str());
    // The count of repaints is kept by the controller, so it is available only while the team page
    // is open, whereas the line above needs just the data view.
    if (const CareerTeamCustomizationController* page = CareerTeamCustomizationController::GetOpen())
        std::fprintf(out, "Qel2 career team preview: repainted %u time(s)\n", unsigned(page->GetPreviewRepaints()));
    PrintPeople(out);
    if (const auto* person = FrontEnd::ExistingDataView<DataView::CareerCharacterCustomizationDataView>())
        std::fprintf(out, "Qel2 career character page: %s, name %s %s, nation %s, %s\n",
                     Read(person->PageTitle.Get()).c_str(), Read(person->Name.Get()).c_str(),
                     Read(person->Surname.Get()).c_str(), Read(person->NationalityName.Get()).c_str(),
                     person->IconGender.Get() ? person->IconGender.Get() : "-");
}

// The open car page: its cars and the focused one's detail.
void PrintCarChoice(std::FILE* out)
{
    const CareerDriverSelectionController* page = CareerDriverSelectionController::GetOpen();
    if (!page) return;
    std::string focused = "none";
    // The detail record is read only if the page has at least one car. With an empty list the name
    // stays "none", even when the data view exists.
    if (const auto* detail = FrontEnd::ExistingDataView<DataView::CareerEditCarDataView>(); detail && !page->GetCars().empty())
        focused = Read(detail->InfoList.GetRecord().CarName.Get());
    // The focused index is printed as the controller holds it, counted from 0 and not checked
    // against the number of cars.
    std::fprintf(out, "Qel2 career car page: %zu car(s), focused %d %s, replay %s\n", page->GetCars().size(),
                 page->GetFocused(), focused.c_str(), page->IsReplayPending() ? "pending" : "done");
    // The focused car's sheet in the nav bar, its lines joined by " | ".
    if (const auto* nav = FrontEnd::ExistingDataView<Widgets::DataView::NavBarDataView>()) {
        std::string sheet;
        // Read gives "-" for an empty description, so the sheet's line is never blank after its
        // colon.
        for (char c : Read(nav->Description.Get())) sheet += c == '\n' ? std::string(" | ") : std::string(1, c);
        std::fprintf(out, "Qel2 career car sheet: %s\n", sheet.c_str());
    }
}

void PrintInfoOverlay(std::FILE* out)
{
    const auto* strip = FrontEnd::ExistingDataView<DataView::CareerInfoOverlayDataView>();
    if (!strip) return;
    // The team's name is printed even when the strip hides it; the word in brackets tells which.
    // Every text goes through Read, so an unset one appears as "-" and the line keeps its shape.
    std::fprintf(out,
                 "Qel2 career information strip: player %s, team %s (%s), credits %s, season %s, date %s %s, "
                 "reputation %s, completion %s\n",
                 Read(strip->PlayerName.Get()).c_str(), Read(strip->TeamName.Get()).c_str(),
                 strip->ShowTeam.Get() ? "shown" : "hidden", Read(strip->Credits.Get()).c_str(),
                 Read(strip->Season.Get()).c_str(), Read(strip->Day.Get()).c_str(), Read(strip->Month.Get()).c_str(),
                 Read(strip->Reputation.Get()).c_str(), Read(strip->CareerCompletion.Get()).c_str());
}

// The calendar's content and the nav bar's buttons for the focused entry.
void PrintCalendar(std::FILE* out)
{
    const auto* calendar = FrontEnd::ExistingDataView<DataView::CareerCalendarDataView>();
    if (!calendar) return;
    const DataView::CareerCalendarInfo& rally = calendar->Info.GetRecord();
    const DataView::CareerCalendarEventInfo& event = calendar->EventInfo.GetRecord();
    const DataView::CareerCalendar& grid = calendar->Calendar.GetRecord();
    // The two panels have separate flags, so both being visible is given a word of its own instead
    // of letting one hide the other.
    const char* panel = rally.Visible.Get() && event.Visible.Get() ? "both"
                        : rally.Visible.Get()                      ? "rally"
                        : event.Visible.Get()                      ? "event"
                                                                   : "none";
    size_t days = 0, flags = 0, stages = 0;
    std::string lit, marked;
    for (size_t i = 0; i < grid.Days.GetCount(); ++i) {
        const DataView::CareerCalendarItem& day = grid.Days[i].Get();
        if (!day.Visible.Get()) continue;
        // Counted before the tests for light and icon, so a plain visible day is part of the total
        // though it appears in neither list.
        ++days;
        // The highlight outranks the icon: a day with both goes into lit and not into marked. For
        // a day with neither the choice has no effect, because the next line skips it before the
        // list is used.
        std::string& list = day.HighLight.Get() ? lit : day.VisibleIcon.Get() ? marked : lit;
        if (!day.HighLight.Get() && !day.VisibleIcon.Get()) continue;
        // Numbers are positions in the grid counted from 1, with hidden cells included. A
        // highlighted day at index 4 is written as 5, even if the cells before it are not visible.
        list += (list.empty() ? "" : " ") + std::to_string(i + 1);
    }
    for (size_t i = 0; i < event.Flags.GetCount(); ++i) flags += event.Flags[i].Get().Visible.Get() ? 1 : 0;
    for (size_t i = 0; i < rally.Stages.GetCount(); ++i) stages += rally.Stages[i].Get().Visible.Get() ? 1 : 0;
    // The defaults stand for a missing nav bar, a missing button and a hidden one alike, so "none"
    // and "hidden" do not tell which of these it was.
    std::string confirm = "none", skip = "hidden";
    if (Widgets::DataView::NavBarDataView* nav = Widgets::DataView::GetNavBarDataView()) {
        const Widgets::DataView::Button* button = nav->Buttons.FindButton("PCBTN_confirm");
        // Prints the response bound to the button, not its label. The response is tested for null
        // because a std::string cannot be built from a null pointer.
        if (button && button->Visible.Get() && button->Response.Get()) confirm = button->Response.Get();
        const Widgets::DataView::Button* extra = nav->Buttons.FindButton("PCBTN_extra1");
        if (extra && extra->Visible.Get()) skip = "shown";
    }
    std::fprintf(out,
                 "Qel2 career calendar: panel %s, month %s, %zu days (lit %s; marked %s), %zu flag(s), %zu stage(s), "
                 "confirm %s, skip %s\n",
                 panel, Read(grid.Month.Get()).c_str(), days, lit.empty() ? "none" : lit.c_str(),
                 marked.empty() ? "none" : marked.c_str(), flags, stages, confirm.c_str(), skip.c_str());
    // What the content's movie writes of it: its texts as bound to the data view.
    if (const Widgets::View* content = FindOpenPage("CareerCalendarContent"))
        std::fprintf(out, "Qel2 career calendar labels: %s\n",
                     ShownLabels(*content, {"TXT_month", "TXT_event", "TXT_rally"}).c_str());
}

// The pre-race page's content: the sponsors, the objectives, the rally and the cars.
void PrintPreRace(std::FILE* out)
{
    const auto* page = FrontEnd::ExistingDataView<DataView::CareerPreRaceDataView>();
    if (!page) return;
    // All three map names are always written, a null or empty one as "none", so the place in the
    // list tells which map is unset: "a / none / b" means the second. Since each entry adds text,
    // an empty string marks the first one.
    std::string maps;
    for (const char* map : {page->RallyMap0.Get(), page->RallyMap1.Get(), page->RallyMap2.Get()})
        maps += (maps.empty() ? "" : " / ") + std::string(map && *map ? map : "none");
    // The first objective and its credits come from the Main2 properties, the second from the Side
    // ones. Objectives are printed only as shown or none, the credits with their text. EleCarName
    // is read just when IsVehicle is set; otherwise the line says that any car of the category is
    // allowed.
    std::fprintf(out,
                 "Qel2 career pre-race page: %s, main sponsor %s (%s, level %s), side sponsor %s (%s, level %s), "
                 "objectives %s / %s credits %s / %s, rally %s difficulty %d length %s maps %s, allowed car %s, "
                 "car %s rating %d\n",
                 page->bQELProgram.Get() ? "team event" : "event", Read(page->MainSponsorName.Get()).c_str(),
                 Read(page->MainSponsorTitle.Get()).c_str(), Read(page->MainLvl.Get()).c_str(),
                 Read(page->SideSponsorName.Get()).c_str(), Read(page->SideSponsorTitle.Get()).c_str(),
                 Read(page->SideLvl.Get()).c_str(), Shown(page->Main2Description.Get()),
                 Shown(page->SideDescription.Get()), Read(page->Main2Cred.Get()).c_str(),
                 Read(page->SideCred.Get()).c_str(), Read(page->StageName.Get()).c_str(),
                 int(page->BarDifficult.Get()), Read(page->LengthM.Get()).c_str(), maps.c_str(),
                 page->IsVehicle.Get() ? Read(page->EleCarName.Get()).c_str() : "any of the category",
                 Read(page->CarName.Get()).c_str(), int(page->BarRating.Get()));
    // What the content's movie writes of it: its texts as bound to the data view.
    if (const Widgets::View* content = FindOpenPage("CareerPreRaceContent"))
        std::fprintf(out, "Qel2 career pre-race labels: %s\n",
                     ShownLabels(*content, {"TXT_sponsor", "TXT_objective", "TXT_rally", "TXT_car"}).c_str());
}

// The race programme page's content: the focused programme and its event rows.
void PrintProgramme(std::FILE* out)
{
    const auto* page = FrontEnd::ExistingDataView<DataView::CareerRaceProgramDataView>();
    if (!page) return;
    // The event list is counted by its visible rows, as in PrintPalmares, so unused rows do not
    // raise the number.
    size_t rows = 0;
    for (size_t i = 0; i < page->Events.GetCount(); ++i) rows += page->Events[i].Get().Visible.Get() ? 1 : 0;
    std::fprintf(out, "Qel2 career programme page: programme %s %s (%s), %zu event row(s)\n",
                 Read(page->ProgramNumber.Get()).c_str(), Read(page->Name.Get()).c_str(),
                 page->Locked.Get() ? "locked" : "open", rows);
    if (const Widgets::View* content = FindOpenPage("CareerProgramContent"))
        std::fprintf(out, "Qel2 career programme labels: %s\n",
                     ShownLabels(*content, {"TXT_program", "TXT_description", "TXT_events"}).c_str());
}

// The race programme page's picture strip: its pictures, the items its window covers and
// whether the shown one's picture is in the page's textures.
void PrintProgrammeStrip(std::FILE* out)
{
    // The strip's state lives in the controller, so the layers are searched by the controller's
    // type and not by the page's name. The IsA test makes the cast below valid.
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; layers && position < Layers::kLayerCount; ++position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const ViewController* controller = layer ? layer->GetController() : nullptr;
        if (!controller || !controller->GetTypeDescriptor()->IsA(CareerProgramPageController::kType)) continue;
        const auto& strip = static_cast<const CareerProgramPageController&>(*controller);
        const SlidingWindow& window = strip.GetWindow();
        // The window's lower end lies before the shown picture by the size of the backward buffer.
        // With a lower end of 2 and a buffer of 1, picture 3 is the shown one.
        const int32_t shown = window.GetLower() + window.GetBackwardBuffer();
        // Near the start the sum can be negative: -2 with a buffer of 1 gives -1. It is raised to
        // 0 before the cast, since a negative number turned into size_t would become a huge index.
        const size_t first = size_t(shown < 0 ? 0 : shown);
        // Loaded is asked before pending; "absent" is left for a picture that is neither.
        const char* state = strip.IsPictureLoaded(first)    ? "loaded"
                            : strip.IsPicturePending(first) ? "loading"
                                                            : "absent";
        std::fprintf(out, "Qel2 career programme strip: %zu picture(s), covering %d to %d, picture %zu %s\n",
                     strip.GetPictures().size(), int(window.GetLower()), int(window.GetUpper()), first, state);
        // One strip is enough: the search ends with the first matching layer, so at most one line
        // is written.
        return;
    }
}

// The career hub's menu bar while the hub is open: each button by its name and its text,
// with its lock and its new mark; the focused button, the nav bar's confirm and the panel.
void PrintMainMenuBar(std::FILE* out)
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    const CareerMainMenuController* hub = nullptr;
    // The hub itself is part of the loop's condition, so the walk stops at the first layer whose
    // controller is the hub.
    for (int32_t position = 0; layers && !hub && position < Layers::kLayerCount; ++position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        const ViewController* controller = layer ? layer->GetController() : nullptr;
        if (controller && controller->GetTypeDescriptor()->IsA(CareerMainMenuController::kType))
            hub = static_cast<const CareerMainMenuController*>(controller);
    }
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    // The bar's data view alone is not enough: without the open hub there is no selected button or
    // panel to report, so the line is dropped as a whole.
    if (!hub || !bar) return;
    std::string buttons;
    for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) {
        // Every row is listed, in the bar's order. A button without a name gets "-" there, so its
        // text cannot be mistaken for the name. Lock and new mark are independent and share one
        // pair of brackets when both are set, as in "(locked, new)".
        const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        const bool locked = button.State.Get() == CXR_ZOMultiStateObject::kLocked;
        const bool marked = button.NewObjectVisible.Get();
        const char* name = button.Name.Get();
        buttons += (buttons.empty() ? "" : ", ") + std::string(name && *name ? name : "-") + " ";
        buttons += Read(button.Text.Get());
        if (locked && marked) buttons += " (locked, new)";
        else if (locked) buttons += " (locked)";
        else if (marked) buttons += " (new)";
    }
    // Three answers are possible: "none" without a nav bar or without that button, otherwise
    // "shown" or "hidden" by the button's own flag.
    std::string confirm = "none";
    if (Widgets::DataView::NavBarDataView* nav = Widgets::DataView::GetNavBarDataView())
        if (const Widgets::DataView::Button* button = nav->Buttons.FindButton("PCBTN_confirm"))
            confirm = button->Visible.Get() ? "shown" : "hidden";
    // Indexed by the hub's panel kind: 1 gives "research". The range test below uses the literal
    // 4, which must follow the length of this table; a kind outside 0 to 3 prints "?".
    static const char* const kPanels[] = {"event", "research", "negotiation", "none"};
    const int32_t panel = hub->GetPanelKind();
    std::fprintf(out, "Qel2 career menu bar: focus %u, confirm %s, panel %s%s: %s\n", hub->GetSelectedButton(),
                 confirm.c_str(), panel >= 0 && panel < 4 ? kPanels[panel] : "?",
                 hub->IsPanelPending() ? " (waiting)" : "", buttons.empty() ? "no button" : buttons.c_str());
}

} // namespace

void CareerPagesRunReport::Print(std::FILE* out)
{
    // The order of these calls is the order of the lines in the output. Each one tests for its own
    // data, so a page that was not used leaves no gap and stops none of the others.
    PrintInfoOverlay(out);
    PrintMainMenuBar(out);
    PrintCalendar(out);
    PrintPreRace(out);
    PrintProgramme(out);
    PrintProgrammeStrip(out);
    PrintObjectives(out);
    PrintRewards(out);
    PrintPrizes(out);
    PrintOffice(out);
    PrintPalmares(out);
    PrintQelTeams(out);
    PrintReport(out);
    PrintIdentity(out);
    PrintCarChoice(out);
    PrintNegotiations(out);
    PrintMechanics(out);
    const auto* sponsors = FrontEnd::ExistingDataView<DataView::CareerSponsorSelectDataView>();
    // This leaves Print altogether, which works because the sponsor page comes last. Output for
    // another page has to go above this point, or it would vanish whenever the sponsor page has no
    // data view.
    if (!sponsors) return;
    // The main switch is tested first, and the menu bar is what is left when neither switch has
    // the focus.
    const char* focus = sponsors->B1Focus.Get() ? "main switch" : sponsors->B2Focus.Get() ? "side switch" : "menu bar";
    std::fprintf(out, "Qel2 career sponsor page: main list %zu at %d, side list %zu at %d, focus on the %s\n",
                 sponsors->MainSponsors.GetCount(), int(sponsors->SetMainIdx.Get()), sponsors->SideSponsors.GetCount(),
                 int(sponsors->SetSideIdx.Get()), focus);
    // The highlighted sponsors' preview: their levels and the objectives they would set for
    // the coming event, each with what it pays.
    const auto line = [](const TextLib::TextEntry& description, const TextLib::TextEntry& credits,
                         const TextLib::TextEntry& reputation) {
        // Compared as text through string_view; comparing the two pointers would not be a test of
        // the words. Without a description the credits and reputation are left out as well, so an
        // absent objective reads simply "none".
        if (std::string_view(Shown(description)) == "none") return std::string("none");
        return Read(description) + " (" + Read(credits) + " credits, " + Read(reputation) + " reputation)";
    };
    // The strings returned by line and Read are temporaries that live until fprintf returns, which
    // is long enough for the pointers passed here.
    std::fprintf(out, "Qel2 career sponsor preview: main level %s, first %s, second %s; side level %s, stage %s\n",
                 Read(sponsors->MainLvl.Get()).c_str(),
                 line(sponsors->Main1Description.Get(), sponsors->Main1Cred.Get(), sponsors->Main1Rep.Get()).c_str(),
                 line(sponsors->Main2Description.Get(), sponsors->Main2Cred.Get(), sponsors->Main2Rep.Get()).c_str(),
                 Read(sponsors->SideLvl.Get()).c_str(),
                 line(sponsors->SideDescription.Get(), sponsors->SideCred.Get(), sponsors->SideRep.Get()).c_str());
}

namespace {

// The constant exists so that its initialiser makes the call at load time; no code in this file
// reads it.
const bool s_reportAdded =
    ProgramReportLines::Add(&CareerPagesRunReport::Print, ProgramReportLines::Place::kModes);
// ReadReport has to run repeatedly while pages are open, as Print alone would find the report
// pages closed. s_reports is defined earlier in the same file, so it is constructed before the
// reader is registered.
const bool s_reportReaderAdded = ProgramReportLines::AddFrameReader(&ReadReport);

} // namespace
