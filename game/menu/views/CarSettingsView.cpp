/*
 * Drives a page of slider rows and two edit boxes from the controller's records, and sends the
 * user's changes back as events. OnShow finds the widgets, and the first ReceiveData with both a
 * configuration and properties ties rows to property keys. After that, page data refreshes the
 * values and then opens, closes or moves the edit box. Slider changes come in through OnNotify,
 * while focus changes and presses go through SelectFocusedRow. The box state (m_bBoxOpen,
 * m_iOpenRow, m_bDropUp) carries over from one page data to the next, so opening and confirming a
 * box takes two passes. Update handles the online countdown separately.
 */
#include "game/menu/views/CarSettingsView.h"

#include <cstdio>
#include <string>

#include "game/dataviews/SetupRecords.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/Rect.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/Switch.h"
#include "libs/widget/racing/PlayerIcons.h"

namespace {

// The pattern must hold exactly one unsigned conversion: "BTN_%02u" with 3 gives "BTN_03". A name
// longer than 31 characters would be cut by snprintf, not overflow.
std::string Numbered(const char* pattern, size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, unsigned(i));
    return name;
}

// The slider steps 0 to `last`; a slider without a range model keeps its own.
void SetRange(Widgets::Switch* slider, int32_t last)
{
    // A null slider and a model of another type both end up as null here and are left alone. A
    // negative `last` becomes 0, which leaves the slider a single step.
    if (auto* model = slider ? dynamic_cast<PTK_DefaultListModel*>(slider->GetModel()) : nullptr)
        model->SetRange(0, last > 0 ? last : 0, 1);
}

} // namespace

// One record shared by all instances of the page, so its figures outlive a single page.
CarSettingsView::OnlineRecord CarSettingsView::s_online;

CarSettingsView::CarSettingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

// Takes this page off its sliders' observer lists, so that they do not notify a destroyed object.
CarSettingsView::~CarSettingsView() { Observe(false); }

void CarSettingsView::Observe(bool on)
{
    // Null sliders are skipped, so Observe may run before OnShow has found anything and on movies
    // that lack some rows or boxes.
    auto apply = [&](Widgets::Switch* slider) {
        if (!slider) return;
        if (on)
            slider->AddObserver(this);
        else
            slider->RemoveObserver(this);
    };
    for (Row& row : m_aRows) apply(row.slider);
    for (Box& box : m_aBoxes) apply(box.slider);
}

void CarSettingsView::OnShow()
{
    View::OnShow();
    // Must come before the lookups: they overwrite the slider pointers, and after that the sliders
    // of an earlier OnShow could no longer be unregistered.
    Observe(false);
    for (size_t i = 0; i < kRows; ++i) {
        Row& row = m_aRows[i];
        row.slider = dynamic_cast<Widgets::Switch*>(FindPlugin(Numbered("Slider%02u", i).c_str()));
        // The row's button is its slider's root.
        row.button = dynamic_cast<Widgets::Button*>(row.slider ? row.slider->GetRootWidget()
                                                               : FindWidget(Numbered("BTN_%02u", i).c_str()));
        row.compare = FindWidget(Numbered("MOV_barra%02u", i).c_str());
        if (row.compare) row.compare->SetVisible(false);
        row.name = row.button ? dynamic_cast<Widgets::Label*>(row.button->FindChild("TXT_value1")) : nullptr;
        row.value = row.button ? dynamic_cast<Widgets::Label*>(row.button->FindChild("TXT_value2")) : nullptr;
    }
    // The order matters: index 0 is the drop-down box and index 1 the drop-up box, as ShowEditBox
    // and GetBoxSlider pick them by m_bDropUp or its like.
    const char* boxes[2][3] = {{"MOV_dropdown", "BTN_setting", "SliderDropDown"}, {"MOV_dropup", "BTN_setting2", "SliderDropUp"}};
    for (size_t b = 0; b < 2; ++b) {
        m_aBoxes[b].clip = FindWidget(boxes[b][0]);
        m_aBoxes[b].slider = dynamic_cast<Widgets::Switch*>(FindPlugin(boxes[b][2]));
        m_aBoxes[b].button = dynamic_cast<Widgets::Button*>(m_aBoxes[b].slider ? m_aBoxes[b].slider->GetRootWidget()
                                                                               : FindWidget(boxes[b][1]));
        // Both boxes use the same label names, so the labels are looked up by a path through their
        // own clip, such as "MOV_dropup/TXT_value1".
        const std::string clip = boxes[b][0];
        m_aBoxes[b].description = dynamic_cast<Widgets::Label*>(FindWidgetByPath((clip + "/TXT_description").c_str()));
        m_aBoxes[b].left = dynamic_cast<Widgets::Label*>(FindWidgetByPath((clip + "/TXT_value1").c_str()));
        m_aBoxes[b].right = dynamic_cast<Widgets::Label*>(FindWidgetByPath((clip + "/TXT_value2").c_str()));
        // Both boxes start closed. The button is made unselectable along with the hidden clip, so
        // that the focus cannot move to a box that is not shown.
        if (m_aBoxes[b].clip) m_aBoxes[b].clip->SetVisible(false);
        if (m_aBoxes[b].button) m_aBoxes[b].button->SetSelectable(false);
    }
    // Two reference images: ShowEditBox takes a row's width and height from the first, and from
    // the second just the y of the line that decides between the boxes.
    m_pSize = FindWidget("IMG_size");
    m_pSizeDrop = FindWidget("IMG_size_drop");
    m_pTimer = FindWidget("MOV_ol_timer");
    m_pTimerText = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_ol_timer/TXT_time"));
    m_oHotSeat.clip = FindWidget("MOV_hot_seat");
    m_oHotSeat.name = m_oHotSeat.clip ? dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_hot_seat/TXT_player_name")) : nullptr;
    m_oHotSeat.picture = m_oHotSeat.clip ? dynamic_cast<Widgets::Bitmap*>(FindWidgetByPath("MOV_hot_seat/IMG_player")) : nullptr;
    if (m_oHotSeat.picture) Widgets::Racing::PlayerIcons::Load(GetMovie());
    if (m_pTimer) m_pTimer->SetVisible(false);
    // No countdown equals -1, so the first Update in a session writes the text even if the seconds
    // are the same as before.
    m_iShownSeconds = -1;
    Observe(true);
    if (ONLINE::OnlineSessionBase* session = Session()) {
        session->SetMenuState(ONLINE::OnlineSessionBase::kMenuStateCarSetup);
        ++s_online.shown;
        // Read back from the session, so the record holds the state the session reports and not
        // the one asked for.
        s_online.menuState = session->GetMenuState();
    }
}

ONLINE::OnlineSessionBase* CarSettingsView::Session() const
{
    const ONLINE::OnlineManagerBase* online = m_pOnline ? m_pOnline : ONLINE::CXR_OnlineManager::GetInstance();
    return online ? online->GetSession() : nullptr;
}

// Searches the rows in use and returns the first match, or -1 when no row has the key, which
// includes the time before BuildRows.
int32_t CarSettingsView::FindRow(const ZUN::CObjectId& key) const
{
    for (size_t i = 0; i < m_uiRows; ++i)
        if (m_aRows[i].key.IsEqual(key)) return int32_t(i);
    return -1;
}

void CarSettingsView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The box sliders are observed too, but the loop below looks at rows alone, so moving a box
    // slider sends nothing. Its value reaches the controller when ShowEditBox copies it to the
    // row's slider on confirmation.
    if (event != Widgets::Switch::kValueChangedEvent) return;
    for (size_t i = 0; i < m_uiRows; ++i)
        if (m_aRows[i].slider && source == static_cast<IObject*>(m_aRows[i].slider)) {
            // The argument carries a signed value in an unsigned word, hence the step through
            // intptr_t before it is narrowed.
            SendEventToController("UPDATE_SETTING", DataView::SettingChange::Encode(m_aRows[i].key, int32_t(intptr_t(argument))));
            return;
        }
}

void CarSettingsView::BuildRows(const DataView::VehiclePropertiesSet& properties)
{
    // Properties beyond the rows are dropped: 30 properties fill 24 rows, while 10 fill 10 and
    // leave rows 10 to 23 to be switched off below.
    m_uiRows = properties.Property.Count() < kRows ? properties.Property.Count() : kRows;
    for (size_t i = 0; i < kRows; ++i) {
        Row& row = m_aRows[i];
        if (i < m_uiRows) {
            // The key ties the row to its property from here on: presets are read, changes sent
            // and selections found by it.
            row.key = properties.Property[i].Key;
            if (row.name) row.name->SetText(properties.Property[i].Name);
            continue;
        }
        // Rows past the car's properties are switched off.
        if (row.button) {
            row.button->SetVisible(false);
            row.button->SetSelectable(false);
        }
        if (row.compare) row.compare->SetVisible(false);
    }
    // Later page data skips this method, so names and keys stay as set here. The focused row can
    // be announced only now, since SelectFocusedRow needs the keys and the row count.
    m_bRowsBuilt = true;
    // The focus the page opened with, when it is on a row, names that row's property.
    SelectFocusedRow();
}

// The order of the steps matters: ShowValues needs the keys from BuildRows, and ShowEditBox copies
// the slider value that ShowValues has just set and lifts the read-only state it put on the
// selected row. The presets and the selected property may be null; without the configuration or
// the properties, the rows and boxes stay as they are.
void CarSettingsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    FrontEnd::RegistryPathReader read(context);
    // The casts are unchecked, so each path has to resolve to the record type named beside it.
    const auto* conf = static_cast<const DataView::CarSettingsViewConfiguration*>(read.ResolveRegistryPathText("Controller/ViewConf"));
    const auto* current = static_cast<const DataView::Preset*>(read.ResolveRegistryPathText("Controller/Preset"));
    const auto* compared = static_cast<const DataView::Preset*>(read.ResolveRegistryPathText("Controller/ComparePreset"));
    const auto* properties =
        static_cast<const DataView::VehiclePropertiesSet*>(read.ResolveRegistryPathText("Controller/VehiclePropertiesSet"));
    const auto* selected =
        static_cast<const DataView::VehicleProperty*>(read.ResolveRegistryPathText("Controller/VehicleProperty"));
    if (conf && properties) {
        if (!m_bRowsBuilt) BuildRows(*properties);
        ShowValues(*conf, current, compared, *properties);
        if (selected) ShowEditBox(*conf, *selected);
    }
    ShowHotSeat(read);
    View::ReceiveData(context);
}

void CarSettingsView::ShowHotSeat(FrontEnd::RegistryPathReader& read)
{
    // The path is counted before it is read, so page data without a player index leaves the panel
    // untouched.
    if (!m_oHotSeat.clip || read.CountRegistryPathResults("Controller/PlayerIndex") == 0) return;
    // Four hot-seat players at most; the controller's "no player" is past them.
    const int32_t index = read.ResolveRegistryPathInt("Controller/PlayerIndex");
    if (index < 0 || index > 3) return;
    const auto* name = static_cast<const TextLib::TextEntry*>(read.ResolveRegistryPathText("Controller/DriverName"));
    if (m_oHotSeat.name && name) m_oHotSeat.name->SetText(*name);
    if (m_oHotSeat.picture) {
        const DB::PlayerConfig* player = DB::FindPlayerConfigByNumber(index);
        // Without a configuration for this number the picture keeps the texture it had, but is
        // still shown.
        if (player) m_oHotSeat.picture->SetTextureByName(player->m_szIcon.c_str());
        m_oHotSeat.picture->SetVisible(true);
    }
    m_oHotSeat.clip->SetVisible(true);
}

void CarSettingsView::ShowValues(const DataView::CarSettingsViewConfiguration& conf, const DataView::Preset* current,
                                 const DataView::Preset* compared, const DataView::VehiclePropertiesSet& properties)
{
    // Kept for ShowEditBox, which is not handed the preset. A missing preset does not count as an
    // empty one.
    m_bPresetEmpty = current && current->Empty;
    // Bounded by both counts, because the row count was fixed at build time and a later property
    // list may be shorter. Ranges are taken by position, values by key.
    for (size_t i = 0; i < m_uiRows && i < properties.Property.Count(); ++i) {
        Row& row = m_aRows[i];
        // A row without a slider also skips its figure and its comparison bar.
        if (!row.slider) continue;
        SetRange(row.slider, properties.Property[i].Range);
        // Null when there is no preset or the preset has no value for this key. The slider then
        // keeps its value and read-only state, and the figure becomes a dash.
        const uint32_t* value = current ? current->Settings.Get(row.key) : nullptr;
        if (value) {
            // An empty preset shows the sliders disabled without values; while the edit box is
            // open the other rows are greyed out.
            row.slider->SetReadOnly(current->Empty || conf.ShowEditSetting);
            // Changed without announcing it. Otherwise showing a preset would come back through
            // OnNotify and be sent to the controller as if the user had edited it.
            if (!current->Empty && row.slider->GetValue() != int32_t(*value)) row.slider->ChangeValue(int32_t(*value), false);
        }
        // The row's value in figures; an empty preset's rows show a dash.
        if (row.value) {
            TextLib::TextEntry shown;
            // Takes the figure from the slider and not from the preset, so that the number and the
            // slider position agree.
            if (value && !current->Empty) shown.SetNumber(row.slider->GetValue());
            else shown.SetText(u"-");
            if (!shown.Equals(row.value->GetText())) row.value->SetText(shown);
        }
        if (row.compare) row.compare->SetVisible(conf.ShowCompareBars && compared && compared->Settings.Get(row.key));
    }
}

// For a row at (100, 400) measuring 320 by 40, the drop-down box goes to (120, 420) and the
// drop-up box to (120, 245).
void CarSettingsView::BoxPosition(float rowX, float rowY, float rowWidth, float rowHeight, bool dropUp, float& x, float& y)
{
    x = rowX + 0.0625f * rowWidth;
    y = rowY + 0.5f * rowHeight - (dropUp ? kDropUpLift : 0.0f);
}

namespace {

// A label shows the entry, or the figure when the entry is empty.
void ShowOr(Widgets::Label* label, const TextLib::TextEntry& entry, int32_t figure)
{
    if (!label) return;
    TextLib::TextEntry shown = entry;
    if (shown.Equals(TextLib::TextEntry())) shown.SetNumber(figure);
    label->SetText(shown);
}

} // namespace

// Works as a small state machine run on page data. With no box open, ShowEditSetting opens one;
// with one open, the next call closes it, copies the value back if confirmed, and opens a box
// again if ShowEditSetting is still set.
void CarSettingsView::ShowEditBox(const DataView::CarSettingsViewConfiguration& conf,
                                  const DataView::VehicleProperty& selected)
{
    const int32_t at = FindRow(selected.Key);
    // A property without a row changes nothing, not even a box that is open.
    if (at < 0) return;
    const int32_t range = selected.Range;
    Row& row = m_aRows[size_t(at)];
    float rowX = 0.0f, rowY = 0.0f, dropY = 0.0f, unused = 0.0f;
    if (row.button) row.button->GetPosition(&rowX, &rowY);
    // With the line at y 400, a row at 399 gets the drop-down box and a row at 400 the drop-up
    // box. Without the line image the drop-up box is used.
    if (m_pSizeDrop) m_pSizeDrop->GetPosition(&unused, &dropY);
    // The drop-down box for a row above the line, the drop-up box otherwise.
    m_bDropUp = !(m_pSizeDrop && rowY < dropY);
    Box& box = m_aBoxes[m_bDropUp ? 1 : 0];
    Box& other = m_aBoxes[m_bDropUp ? 0 : 1];
    // The previous selection may have used the other box, so it is hidden here before this one is
    // shown.
    if (other.clip) other.clip->SetVisible(false);
    if (other.button) other.button->SetSelectable(false);
    // What the property does (its name when the data tells no more) and its two ends' words
    // (the range's ends in figures without words).
    if (box.description)
        box.description->SetText(selected.Description.Equals(TextLib::TextEntry()) ? selected.Name : selected.Description);
    // With a range of 10 and no words, the ends read 0 and 10.
    ShowOr(box.left, selected.LeftDescription, 0);
    ShowOr(box.right, selected.RightDescription, range > 0 ? range : 0);
    if (box.clip) box.clip->SetVisible(conf.ShowEditSetting);
    if (box.button) box.button->SetSelectable(conf.ShowEditSetting);
    // Done before the focus requests below, so that a row button allowed to take the focus is
    // already selectable when it asks for it.
    for (size_t i = 0; i < m_uiRows; ++i)
        if (m_aRows[i].button) m_aRows[i].button->SetSelectable(conf.FocusOnTableButtons);
    if (m_bBoxOpen) {
        // The box closes on the next page data: the row takes the focus back, and the box's
        // value when it was confirmed (announced, so that the row's change is sent).
        Row& opened = m_aRows[size_t(m_iOpenRow >= 0 ? m_iOpenRow : at)];
        if (opened.button) opened.button->RequestFocus();
        const Box& shown = m_aBoxes[m_bDropUp ? 1 : 0];
        // The announced change reaches OnNotify, which sends "UPDATE_SETTING" with the row's key.
        // An unconfirmed box leaves the row's value alone.
        if (conf.ConfirmedSettingChanges && opened.slider && shown.slider)
            opened.slider->ChangeValue(shown.slider->GetValue(), true);
        m_bBoxOpen = false;
        m_iOpenRow = -1;
        // Nothing is left to place, and ShowValues has already left the rows enabled because
        // ShowEditSetting is off.
        if (!conf.ShowEditSetting) return;
    }
    if (conf.ShowEditSetting && !m_bBoxOpen && box.slider && row.slider) {
        // The box slider is shared by all the rows that open this box, so it takes the property's
        // range first and the row's value after it.
        SetRange(box.slider, range);
        box.slider->ChangeValue(row.slider->GetValue(), true);
        m_bBoxOpen = true;
        // Remembered because the selection may be on another row by the time the box closes; focus
        // and value must go back to this one.
        m_iOpenRow = at;
        if (box.button) box.button->RequestFocus();
    }
    // The selected row is not greyed out while the others are (an empty preset's rows stay
    // disabled).
    if (row.slider && !m_bPresetEmpty) row.slider->SetReadOnly(false);
    CXR_ZRect size;
    if (m_pSize) m_pSize->GetBounds(&size);
    float x = 0.0f, y = 0.0f;
    BoxPosition(rowX, rowY, size.Width(), size.Height(), m_bDropUp, x, y);
    if (box.clip) box.clip->SetPosition(&x, &y);
}

void CarSettingsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    View::OnFocusChanged(focus);
    const char* name = focus.GetName();
    // A focus without a name is stored as an empty string, which matches no row button.
    m_sFocused = name ? name : "";
    SelectFocusedRow();
}

void CarSettingsView::SelectFocusedRow()
{
    // Matches the last focus name told or a button that reports the focus itself, which covers a
    // focus set before the page was told of it. The first matching row is sent and the search
    // ends. Before BuildRows there are no rows, so nothing is sent; BuildRows calls this again for
    // that case.
    for (size_t i = 0; i < m_uiRows; ++i)
        if (Numbered("BTN_%02u", i) == m_sFocused || (m_aRows[i].button && m_aRows[i].button->HasFocus())) {
            ZUN::GVariant key;
            key.SetObjectId(m_aRows[i].key.Get64());
            SendEventToController("SELECTED_ROW", key);
            return;
        }
}

int32_t CarSettingsView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // A row pressed before any focus change was told (the focus the page opened with) names
    // its row first, so that the box opens beside it.
    for (size_t i = 0; i < m_uiRows; ++i)
        if (Numbered("BTN_%02u", i) == slot.name && m_sFocused != slot.name) {
            // Stored first, so that SelectFocusedRow finds the row by name and a second press on
            // it does not announce it again.
            m_sFocused = slot.name;
            SelectFocusedRow();
            break;
        }
    // Comes last, so the controller knows the selected row before the button's own action reaches
    // it.
    return View::OnTransition(slot);
}

void CarSettingsView::Update(float dt)
{
    View::Update(dt);
    const ONLINE::OnlineSessionBase* session = Session();
    if (m_pTimer) m_pTimer->SetVisible(session != nullptr);
    // 12,999 milliseconds left show as 12, and the last part second shows as 0. The value -1
    // stands for no session.
    const int32_t seconds = session ? CountdownSeconds(session->GetLobbyTimeLeft()) : -1;
    // Runs on each update, but the text is rewritten just when the whole second changes. When the
    // session ends, -1 is stored, so a new session starting at the same second is drawn again.
    if (seconds == m_iShownSeconds) return;
    m_iShownSeconds = seconds;
    if (seconds >= 0) {
        // Set once per run, by the first countdown of whichever page shows one, while the last
        // value follows every change.
        if (s_online.firstSeconds < 0) s_online.firstSeconds = seconds;
        s_online.lastSeconds = seconds;
    }
    if (m_pTimerText && seconds >= 0) {
        const std::string digits = std::to_string(seconds);
        TextLib::TextEntry text;
        // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
        text.SetText(std::u16string(digits.begin(), digits.end()));
        m_pTimerText->SetText(text);
    }
}
