/*
 * Joins the calendar page's switches to the controller's record of the rally. OnShow finds the
 * widgets, gives the switches their models and observes them; BindDataRequesters then fills the
 * models and sets the switches, and ReceiveData keeps rows, title and stage panel up to date. In
 * the other direction, OnNotify and OnFocusChanged only send events: the view changes no record
 * itself and shows the result when data next arrives. Widgets missing from the movie stay null and
 * are skipped.
 */
#include "game/menu/views/RallyCalendarView.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/dataviews/RallyRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"
#include "platform/engine/Variant.h"

namespace {

// Pads the row to two digits, so prefix "rally" and row 3 give "rally03"; a result past 31
// characters would be cut.
std::string CalendarRowName(const char* prefix, int32_t row)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d", prefix, int(row));
    return buffer;
}

// Digits are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Decimal(uint32_t value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

} // namespace

RallyCalendarView::RallyCalendarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    m_oPictures.SetOwner(this);
}

void RallyCalendarView::OnDetach()
{
    m_oPictures.Release();
    View::OnDetach();
}

// Takes the view off its switches' observer lists, so none is left pointing at a destroyed view.
RallyCalendarView::~RallyCalendarView()
{
    Unobserve();
}

uint32_t RallyCalendarView::ShownLength(int32_t metres, bool metric)
{
    // A negative length counts as 0, which keeps the unsigned cast defined. The cast drops the
    // fraction: 1000 metres become 1093.61 yards and show as 1093.
    const double length = metres > 0 ? double(metres) : 0.0;
    return uint32_t(metric ? length : length * kYardsPerMetre);
}

void RallyCalendarView::Unobserve()
{
    if (m_pStageNumber) m_pStageNumber->RemoveObserver(this);
    for (Widgets::Switch* row : m_apRows)
        if (row) row->RemoveObserver(this);
}

void RallyCalendarView::OnShow()
{
    View::OnShow();
    // Must come before the lookups below overwrite the pointers: the switches of an earlier
    // showing are released, and one found again is not observed twice.
    Unobserve();
    m_pStageNumber = dynamic_cast<Widgets::Switch*>(FindPlugin("StageNumber"));
    if (m_pStageNumber) {
        m_pStageNumber->SetSaveModel(true);
        m_pStageNumber->SetModel(&m_stageNumberModel);
        m_pStageNumber->AddObserver(this);
    }
    m_pTitle = dynamic_cast<Widgets::Label*>(FindWidget("TXT_title_rally"));
    for (int32_t i = 0; i < kRows; ++i) {
        m_apRows[i] = dynamic_cast<Widgets::Switch*>(FindPlugin(CalendarRowName("rally", i).c_str()));
        // A row the movie lacks stays null, and the later loops pass over it.
        if (!m_apRows[i]) continue;
        m_apRows[i]->SetSaveModel(true);
        m_apRows[i]->SetModel(&m_stageModel);
        m_apRows[i]->AddObserver(this);
        m_apRows[i]->SetVisible(true);
        // The row's number: a rally may run one stage twice, and its rows would read alike.
        if (Widgets::Widget* button = m_apRows[i]->GetRootWidget())
            if (auto* number = dynamic_cast<Widgets::Label*>(button->FindChild("TXT_num"))) {
                TextLib::TextEntry text;
                text.SetNumber(i + 1);
                number->SetText(text);
            }
    }
    Widgets::Widget* panel = FindWidget("MOV_rally_info");
    Widgets::Widget* track = panel ? panel->FindChild("MOV_track") : nullptr;
    // Without a "MOV_track" clip the name, length and pictures are looked for directly in the
    // panel.
    if (!track) track = panel;
    if (track) {
        m_pStageName = dynamic_cast<Widgets::Label*>(track->FindChild("TXT_rally_name"));
        m_pLength = dynamic_cast<Widgets::Label*>(track->FindChild("TXT_lenght"));
        if (m_pLength) m_pLength->SetVisible(true);
    }
    Widgets::Widget* twin = panel ? panel->FindChild("MOV_track1") : nullptr;
    const auto picture = [](Widgets::Widget* clip, const char* name) {
        return clip ? dynamic_cast<Widgets::Bitmap*>(clip->FindChild(name)) : nullptr;
    };
    // The order here fixes the slot numbers FillPanel uses: 0 for the background, 1 for the stage
    // picture. A missing twin clip gives a null second image.
    const char* const images[ImageTextureSlots2::kSlots] = {"IMG_bkg_track1", "IMG_stage"};
    for (size_t slot = 0; slot < ImageTextureSlots2::kSlots; ++slot)
        m_oPictures.SetImages(slot, picture(track, images[slot]), picture(twin, images[slot]));
}

// Rebuilds both lists from the record. A stage's key is its index in AvailableStages, the number
// ShowRows takes from CustomStages; a count's key is the count itself, so StageCount can be set as
// the switch's value directly.
void RallyCalendarView::FillModels(const DataView::RallyCalendarItem& item)
{
    std::vector<PTK_TextfieldMapListModel::Entry> stages;
    for (size_t i = 0; i < item.AvailableStages.Stage.Count(); ++i) {
        PTK_TextfieldMapListModel::Entry entry;
        entry.key = int32_t(i);
        entry.text = item.AvailableStages.Stage[i].Name;
        stages.push_back(entry);
    }
    m_stageModel.SetTexts(stages.data(), stages.size());
    m_stageModel.NotifyListChanged();
    // From three stages up to the rally's count (held at the seven rows).
    std::vector<PTK_TextfieldMapListModel::Entry> counts;
    // With five stages the choices are 3, 4 and 5; with nine they stop at 7; with two the loop
    // never runs and the list is empty.
    const int32_t most = std::min<int32_t>(int32_t(item.AvailableStages.Stage.Count()), kRows);
    for (int32_t count = kFewestStages; count <= most; ++count) {
        PTK_TextfieldMapListModel::Entry entry;
        entry.key = count;
        entry.text.SetNumber(count);
        counts.push_back(entry);
    }
    m_stageNumberModel.SetTexts(counts.data(), counts.size());
    m_stageNumberModel.NotifyListChanged();
}

// Shows the first StageCount rows and hides the rest. Values are written only when setValues is
// true, so an ordinary refresh leaves the switches' present choice alone; hidden rows are never
// written.
void RallyCalendarView::ShowRows(const DataView::RallyCalendarItem& item, bool setValues)
{
    for (int32_t i = 0; i < kRows; ++i) {
        Widgets::Switch* row = m_apRows[i];
        if (!row) continue;
        row->SetVisible(i < item.StageCount);
        if (setValues && i < item.StageCount) row->ChangeValue(int32_t(item.CustomStages[i]), false);
    }
}

void RallyCalendarView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        // Kept in a member because FillPanel needs the unit later, when ReceiveData runs; it is
        // read again only at the next bind.
        m_bMetric = m_reader.ResolveRegistryPathInt("Controller/IsKm") != 0;
        const bool championship = m_reader.ResolveRegistryPathInt("Controller/IsChampionshipCalendar") != 0;
        const auto* item =
            static_cast<const DataView::RallyCalendarItem*>(m_reader.ResolveRegistryPathText("Controller/RallyCalendarItem"));
        if (item) {
            // The models come first, so the values set below already have their entries.
            FillModels(*item);
            if (m_pStageNumber) {
                m_pStageNumber->ChangeValue(item->StageCount, false);
                m_pStageNumber->SetReadOnly(championship);
            }
            // In a championship the stage number is read-only, so the focus goes to the first row.
            if (championship)
                if (auto* first = dynamic_cast<Widgets::Button*>(FindWidget("BTN_rally00"))) first->RequestFocus();
            ShowRows(*item, true);
        }
    }
    View::BindDataRequesters(context);
}

void RallyCalendarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        const auto* item =
            static_cast<const DataView::RallyCalendarItem*>(m_reader.ResolveRegistryPathText("Controller/RallyCalendarItem"));
        const bool update = m_reader.ResolveRegistryPathInt("Controller/UpdateSwitches") != 0;
        const bool official = m_reader.ResolveRegistryPathInt("Controller/SetOfficial") != 0;
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentStage");
        const auto* rally = static_cast<const DataView::Rally*>(m_reader.ResolveRegistryPathText("Controller/CurrentRally"));
        if (item) {
            // A changed number of stages rebuilds the models before ShowRows sets values against
            // them.
            if (m_stageModel.GetTextCount() != item->AvailableStages.Stage.Count()) FillModels(*item);
            // The stage number is written only when both pulses are on; "UpdateSwitches" alone
            // rewrites just the rows.
            if (update && official && m_pStageNumber) m_pStageNumber->ChangeValue(item->StageCount, false);
            if (m_pTitle && rally) m_pTitle->SetText(rally->Name);
            ShowRows(*item, update);
            // An index outside the list, negative included, leaves the panel showing its last
            // stage.
            if (current >= 0 && size_t(current) < item->AvailableStages.Stage.Count())
                FillPanel(item->AvailableStages.Stage[size_t(current)]);
        }
    }
    View::ReceiveData(context);
}

void RallyCalendarView::FillPanel(const DataView::Stage& stage)
{
    if (m_pStageName) m_pStageName->SetText(stage.Name);
    if (m_pLength) {
        TextLib::TextEntry length("LENGTH_PARAM", 0);
        length.SetParamName(u"SpeedUnit", m_bMetric ? "METERS" : "YARDS", 0);
        // A stage of 5000 metres gives "5000", or "5468" when the unit is yards.
        length.SetParamText(u"Length", Decimal(ShownLength(stage.Length, m_bMetric)));
        m_pLength->SetText(length);
    }
    // A stage without backgrounds passes null for slot 0, so the list is never indexed while
    // empty.
    m_oPictures.Show(0, stage.Images.Count() > 0 ? stage.Images[0] : nullptr);
    m_oPictures.Show(1, stage.Preview);
    // Sent after each fill, even when the stage is the same as before.
    SendEventToController("UPDATE_BOX3D", ZUN::GVariant());
}

void RallyCalendarView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (event != Widgets::Switch::kValueChangedEvent || !source) return;
    // The switch's new value travels inside the pointer-sized argument; going through intptr_t
    // keeps the sign of a negative one.
    const int32_t value = int32_t(intptr_t(argument));
    if (m_pStageNumber && source == static_cast<IObject*>(m_pStageNumber)) {
        SendEventToController("CALENDAR_CHANGE_SIZE", ZUN::GVariant::FromInt(value));
        return;
    }
    for (Widgets::Switch* row : m_apRows)
        if (row && source == static_cast<IObject*>(row)) {
            // Only the stage index is sent, not the row; the controller learns the row from the
            // "STAGE_CHANGED_ROW" event of OnFocusChanged.
            SendEventToController("STAGE_CHANGED", ZUN::GVariant::FromInt(value));
            return;
        }
}

void RallyCalendarView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    View::OnFocusChanged(focus);
    const char* name = focus.GetName();
    // The row goes out counted from 0, so "BTN_rally03" sends 3. A focus without a name, or on
    // another widget, sends nothing.
    for (int32_t i = 0; name && i < kRows; ++i)
        if (CalendarRowName("BTN_rally", i) == name) SendEventToController("STAGE_CHANGED_ROW", ZUN::GVariant::FromInt(i));
}
