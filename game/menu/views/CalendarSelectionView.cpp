/*
 * Runs the calendar page's switches for the number of rallies, the number of stages and the rally
 * of each row, and passes values both ways between them and the controller. OnShow finds the
 * widgets, gives the switches their models and observes them. FillModels fills the lists from the
 * registry and goes first in BindDataRequesters and ReceiveData, because it also sets the context
 * that their later reads use. ReceiveData then writes the controller's values into the page, while
 * OnNotify and OnFocusChanged send the player's changes back as events.
 */
#include "game/menu/views/CalendarSelectionView.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/Switch.h"
#include "platform/engine/Variant.h"

namespace {

constexpr uint32_t kMaxRallyDifficulty = 5;

// Row numbers get at least two digits: "rally" and 3 give "rally03".
std::string RowName(const char* prefix, int32_t row)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d", prefix, int(row));
    return buffer;
}

// The widget of that name and class on the page, or null.
template <typename W>
W* FindCalendarWidget(const Widgets::View& view, const char* name)
{
    return dynamic_cast<W*>(view.FindWidget(name));
}

} // namespace

CalendarSelectionView::CalendarSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    m_oBackgrounds.SetOwner(this);
    m_oRallyLogo.SetOwner(this);
    AddTextureLibrary(GetNavigationIconsLibraryName());
    std::vector<PTK_TextfieldMapListModel::Entry> counts;
    for (int32_t count = kFewestRallies; count <= kRows; ++count) {
        PTK_TextfieldMapListModel::Entry entry;
        // The key is the number of rallies itself, while the other two models count their keys
        // from 0. That is why ReceiveData can hand NumRallies to the switch as it is.
        entry.key = count;
        entry.text.SetNumber(count);
        counts.push_back(entry);
    }
    m_numRallyModel.SetTexts(counts.data(), counts.size());
}

CalendarSelectionView::~CalendarSelectionView()
{
    // The switches hold this view as an observer and must not be left with a pointer to it once it
    // is gone.
    Unobserve();
}

// Works from the pointers the last OnShow found, so it has to run before they are replaced.
void CalendarSelectionView::Unobserve()
{
    if (m_pNumRally) m_pNumRally->RemoveObserver(this);
    if (m_pStageNumber) m_pStageNumber->RemoveObserver(this);
    for (Widgets::Switch* row : m_apRows)
        if (row) row->RemoveObserver(this);
}

void CalendarSelectionView::OnShow()
{
    View::OnShow();
    // On a second show the switches found before would otherwise keep this view as an observer,
    // and one found again would be given it twice.
    Unobserve();
    m_pNumRally = dynamic_cast<Widgets::Switch*>(FindPlugin("num_rally"));
    if (m_pNumRally) {
        m_pNumRally->SetSaveModel(true);
        m_pNumRally->SetModel(&m_numRallyModel);
        // Observed only after the model is set, so that a change made by setting it does not go to
        // the controller as if the player had made it.
        m_pNumRally->AddObserver(this);
    }
    if (auto* button = FindCalendarWidget<Widgets::Button>(*this, "BTN_num_rally")) button->RequestFocus();
    m_pStageNumber = dynamic_cast<Widgets::Switch*>(FindPlugin("StageNumber"));
    if (m_pStageNumber) {
        m_pStageNumber->SetSaveModel(true);
        m_pStageNumber->SetModel(&m_stageNumberModel);
        m_pStageNumber->AddObserver(this);
    }
    m_pTitle = FindCalendarWidget<Widgets::Label>(*this, "TXT_title_rally");
    m_pOfficial = FindCalendarWidget<Widgets::Bitmap>(*this, "IMG_official");
    if (m_pOfficial) m_pOfficial->SetVisible(false);
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRows[i] = dynamic_cast<Widgets::Switch*>(FindPlugin(RowName("rally", i).c_str()));
        if (m_apRows[i]) {
            m_apRows[i]->SetSaveModel(true);
            // The rows share one model, so a single refill in FillModels serves them all.
            m_apRows[i]->SetModel(&m_rallyModel);
            m_apRows[i]->AddObserver(this);
        }
        // The row's button is its switch's root (the page's own widgets do not hold it).
        Widgets::Widget* button = m_apRows[i] ? m_apRows[i]->GetRootWidget() : nullptr;
        if (!button) button = FindWidget(RowName("BTN_rally", i).c_str());
        if (button)
            if (auto* number = dynamic_cast<Widgets::Label*>(button->FindChild("TXT_num"))) {
                TextLib::TextEntry text;
                // The labels count from 1: row 0 reads 1.
                text.SetNumber(i + 1);
                number->SetText(text);
            }
    }
    Widgets::Widget* panel = FindWidget("MOV_3D_01");
    Widgets::Widget* track = panel ? panel->FindChild("MOV_track") : nullptr;
    if (track) {
        m_pDifficulty = dynamic_cast<Widgets::ProgressBar*>(track->FindChild("MOV_bar_difficulty"));
        if (m_pDifficulty) m_pDifficulty->SetRange(0, kMaxRallyDifficulty);
        m_pRallyLogo = dynamic_cast<Widgets::Bitmap*>(track->FindChild("IMG_rallylogo_big"));
        m_pRallyName = dynamic_cast<Widgets::Label*>(track->FindChild("TXT_rally_name"));
        m_pDifficultyText = dynamic_cast<Widgets::Label*>(track->FindChild("TXT_difficulty"));
        for (const char* hidden : {"TXT_title_lenght", "TXT_lenght"})
            if (Widgets::Widget* widget = track->FindChild(hidden)) widget->SetVisible(false);
    }
    // Without the track clip the slot gets no image, whatever m_pRallyLogo holds.
    m_oRallyLogo.SetImages(0, track ? m_pRallyLogo : nullptr, nullptr);
    // A background slot is one picture in both track clips: only where both clips have it.
    Widgets::Widget* twin = panel ? panel->FindChild("MOV_track1") : nullptr;
    for (size_t slot = 0; slot < ImageTextureSlots3::kSlots; ++slot) {
        // The pictures are numbered from 1: slot 0 is "IMG_bkg_track1".
        const std::string name = "IMG_bkg_track" + std::to_string(slot + 1);
        auto* first = track ? dynamic_cast<Widgets::Bitmap*>(track->FindChild(name.c_str())) : nullptr;
        auto* second = twin ? dynamic_cast<Widgets::Bitmap*>(twin->FindChild(name.c_str())) : nullptr;
        m_oBackgrounds.SetImages(slot, first && second ? first : nullptr, first && second ? second : nullptr);
    }
}

void CalendarSelectionView::OnDetach()
{
    m_oBackgrounds.Release();
    m_oRallyLogo.Release();
    View::OnDetach();
}

void CalendarSelectionView::FillModels(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (!context) return;
    const char* query = m_reader.ResolveRegistryPathString("Controller/AvailableRallyQuery");
    // Copied, because the reads that follow reuse the reader's results while the query is still
    // needed for the count and for each item.
    const std::string rallies = query ? query : "";
    std::vector<PTK_TextfieldMapListModel::Entry> entries;
    const size_t count = rallies.empty() ? 0 : m_reader.CountRegistryPathResults(rallies.c_str());
    for (size_t i = 0; i < count; ++i) {
        const auto* rally = static_cast<const DataView::Rally*>(m_reader.ResolveRegistryPathItem(rallies.c_str(), i));
        // Stops at the first item that does not resolve instead of skipping it, so the keys run 0,
        // 1, 2 without a gap and match the positions in the query's results.
        if (!rally) break;
        PTK_TextfieldMapListModel::Entry entry;
        entry.key = int32_t(i);
        // A short name counts as given when it has a literal text or a text id; otherwise the full
        // name stands in the list.
        const bool shortName = rally->ShortName.HasLiteralText() || !rally->ShortName.GetId().IsEmpty();
        entry.text = shortName ? rally->ShortName : rally->Name;
        entries.push_back(entry);
    }
    // Passed over only when the list was empty and still is. A list with entries is set again even
    // at the same length, since its names may be different ones.
    if (entries.size() != m_rallyModel.GetTextCount() || !entries.empty()) {
        m_rallyModel.SetTexts(entries.data(), entries.size());
        m_rallyModel.NotifyListChanged();
    }
    const auto* calendar =
        static_cast<const DataView::CalendarSelection*>(m_reader.ResolveRegistryPathText("Controller/CalendarSelection"));
    // The stage options, unlike the rallies, are refilled just when their number changes.
    if (calendar && m_stageNumberModel.GetTextCount() != calendar->StageNumberText.Option.Count()) {
        std::vector<PTK_TextfieldMapListModel::Entry> options;
        for (size_t i = 0; i < calendar->StageNumberText.Option.Count(); ++i) {
            PTK_TextfieldMapListModel::Entry entry;
            entry.key = int32_t(i);
            entry.text = calendar->StageNumberText.Option[i].Name;
            options.push_back(entry);
        }
        m_stageNumberModel.SetTexts(options.data(), options.size());
        m_stageNumberModel.NotifyListChanged();
        // A switch given its model while the model was empty stands on no entry yet.
        if (m_pStageNumber && !m_stageNumberModel.IsValidIndex(m_pStageNumber->GetValue()))
            m_pStageNumber->ChangeValue(m_stageNumberModel.GetLast(), false);
    }
}

void CalendarSelectionView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    FillModels(context);
    if (context) {
        const int32_t row = m_reader.ResolveRegistryPathInt("Controller/CalendarCurrentRow");
        // A row out of range, such as -1, leaves the focus where OnShow put it.
        if (row >= 0 && row < kRows) {
            if (auto* button = FindCalendarWidget<Widgets::Button>(*this, RowName("BTN_rally", row).c_str())) button->RequestFocus();
            SendEventToController("SET_EDIT_RALLY_VISIBILITY", ZUN::GVariant::FromBool(true));
        }
    }
    View::BindDataRequesters(context);
}

void CalendarSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FillModels(context);
    if (context) {
        const auto* calendar = static_cast<const DataView::CalendarSelection*>(
            m_reader.ResolveRegistryPathText("Controller/CalendarSelection"));
        // Decides whether the switches' values are overwritten. Without it a delivery leaves them
        // as the player set them and still brings the rows' visibility and the rally panel up to
        // date.
        const bool setValue = m_reader.ResolveRegistryPathInt("Controller/SetValue") != 0;
        const bool official = m_reader.ResolveRegistryPathInt("Controller/SetOfficial") != 0;
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentRally");
        if (calendar) {
            // An official calendar also dictates the number of rallies and of stages; for a custom
            // one these two switches are left alone.
            if (setValue && official) {
                if (m_pNumRally && m_numRallyModel.IsValidIndex(calendar->NumRallies))
                    m_pNumRally->ChangeValue(calendar->NumRallies, false);
                // NumberStages is a value and the switch wants a position, so the option with that
                // value is searched for: with options 3, 5 and 8, a NumberStages of 5 selects
                // position 1.
                if (m_pStageNumber)
                    for (size_t i = 0; i < calendar->StageNumberText.Option.Count(); ++i)
                        if (calendar->StageNumberText.Option[i].Value.GetInt() == calendar->NumberStages)
                            m_pStageNumber->ChangeValue(int32_t(i), false);
            }
            if (setValue) {
                const auto* category =
                    static_cast<const DataView::Category*>(m_reader.ResolveRegistryPathText("Controller/Category"));
                if (m_pOfficial) {
                    if (category && category->Logo) m_pOfficial->SetTextureByName(category->Logo);
                    m_pOfficial->SetVisible(official);
                }
                // The title and the official picture take turns: one is visible when the other is
                // not.
                if (m_pTitle) m_pTitle->SetVisible(!official);
            }
            // The rows run: those below the calendar's number of rallies.
            for (int32_t i = 0; i < kRows; ++i) {
                Widgets::Switch* row = m_apRows[i];
                if (!row) continue;
                // With 4 rallies, rows 0 to 3 are visible and any further ones hidden. Hidden rows
                // are given their rally too, so a row that appears later already stands on it.
                row->SetVisible(i < calendar->NumRallies);
                if (setValue) row->ChangeValue(calendar->CustomRallies.Rally[i].RallyIndex, false);
            }
            // The sign is tested before the cast, since a negative index would become a very large
            // size_t.
            if (current >= 0 && size_t(current) < calendar->AvailableRallies.Rally.Count())
                FillPanel(&calendar->AvailableRallies.Rally[size_t(current)]);
        }
    }
    View::ReceiveData(context);
}

void CalendarSelectionView::FillPanel(const DataView::Rally* rally)
{
    if (!rally) return;
    // A negative difficulty is shown as 0; cast directly, -1 would become 4294967295.
    if (m_pDifficulty) m_pDifficulty->SetValue(rally->Difficulty > 0 ? uint32_t(rally->Difficulty) : 0u);
    if (m_pRallyName) m_pRallyName->SetText(rally->Name);
    if (m_pDifficultyText) m_pDifficultyText->SetTextById("DIFFICULTY", 0);
    // The pictures are changed only for another rally than the one on show; the texts and the bar
    // are written at each call.
    if (!rally->Key.IsEqual(m_oShownRally)) {
        // Slots beyond the rally's own backgrounds get null: with 2 backgrounds, slots 0 and 1 are
        // filled and the rest get none.
        for (size_t slot = 0; slot < ImageTextureSlots3::kSlots; ++slot)
            m_oBackgrounds.Show(slot, slot < rally->Backgrounds.Count() ? rally->Backgrounds[slot] : nullptr);
        // A rally without a logo lets the one before go.
        m_oRallyLogo.Show(0, rally->LogoBig);
    }
    m_oShownRally = rally->Key;
    // Sent at each call, even when the rally is the same as before.
    SendEventToController("UPDATE_BOX3D", ZUN::GVariant());
}

void CalendarSelectionView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event != Widgets::Switch::kValueChangedEvent || !source) return;
    // The argument carries a signed number in an unsigned type; going back through intptr_t keeps
    // its sign, so -1 arrives as -1.
    const int32_t value = int32_t(intptr_t(argument));
    // The switch is cast to IObject first, so that both sides of the comparison point to the same
    // base part of the object.
    if (m_pNumRally && source == static_cast<IObject*>(m_pNumRally)) {
        SendEventToController("CALENDAR_CHANGE_SIZE", ZUN::GVariant::FromInt(value));
        return;
    }
    if (m_pStageNumber && source == static_cast<IObject*>(m_pStageNumber)) {
        SendEventToController("STAGE_NUMBER_CHANGED", ZUN::GVariant::FromInt(value));
        return;
    }
    for (Widgets::Switch* row : m_apRows)
        if (row && source == static_cast<IObject*>(row)) {
            // The event holds the new rally but not the row, which RALLY_CHANGED_ROW named when
            // the row's button took the focus.
            SendEventToController("RALLY_CHANGE", ZUN::GVariant::FromInt(value));
            return;
        }
}

void CalendarSelectionView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    View::OnFocusChanged(focus);
    const char* name = focus.GetName();
    bool onRow = false;
    // A focus without a name matches no row, and the event after the loop then carries false.
    for (int32_t i = 0; name && i < kRows; ++i)
        if (RowName("BTN_rally", i) == name) {
            SendEventToController("RALLY_CHANGED_ROW", ZUN::GVariant::FromInt(i));
            onRow = true;
        }
    // Sent at each change of focus, after the row's own event: focus on "BTN_rally02" sends row 2
    // and then true, while focus on a button outside the rows sends just false.
    SendEventToController("SET_EDIT_RALLY_VISIBILITY", ZUN::GVariant::FromBool(onRow));
}
