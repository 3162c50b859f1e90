// The car set-up pages' view: one row per tunable property of the car (at most 24: the
// slider "SliderNN" on its button "BTN_NN", the comparison bar "MOV_barraNN"), the current
// and the compared preset's names, and the edit box that opens beside a row: the drop-down
// box ("MOV_dropdown", slider "SliderDropDown", button "BTN_setting") for a row above the
// line of "IMG_size_drop", the drop-up box ("MOV_dropup", "SliderDropUp", "BTN_setting2",
// placed 175 units higher) for a row at or below it. It reads the controller's records
// under "Controller" and sends "UPDATE_SETTING" (a row's slider changed), "SELECTED_ROW" (a
// row's button took the focus) and, from the buttons, "SLIDER_BTN_PRESSED". In an online
// session the page tells the session it is up and its clip "MOV_ol_timer" ("TXT_time")
// counts the session's countdown down in whole seconds; without one the clip stays hidden.
// In a hot seat the panel "MOV_hot_seat" names the player whose turn it is ("TXT_player_name")
// and shows his icon ("IMG_player").
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/View.h"

namespace FrontEnd {
class RegistryPathReader;
}
namespace ONLINE {
class OnlineManagerBase;
class OnlineSessionBase;
} // namespace ONLINE
namespace DataView {
struct CarSettingsViewConfiguration;
struct Preset;
struct VehiclePropertiesSet;
struct VehicleProperty;
} // namespace DataView
namespace Widgets {
class Bitmap;
class Button;
class Label;
class Switch;
} // namespace Widgets

class CarSettingsView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCarSettingsViewType;
    static constexpr size_t kRows = 24;
    // How much higher the drop-up box opens than the drop-down box would.
    static constexpr float kDropUpLift = 175.0f;

    CarSettingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    // Stops observing the row and box sliders.
    ~CarSettingsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the rows, the boxes, the reference images and the hot-seat panel (with its
    // picture the players' icons go into the movie's textures), and observes the sliders; in
    // an online session gives the session the car set-up page's state.
    void OnShow() override;
    // A row slider's change goes to the controller with its property's key.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The rows from the properties (built once), the presets' values, the edit box, then the
    // hot-seat panel: a player index 0 to 3 ("Controller/PlayerIndex") shows the player's
    // name ("Controller/DriverName") and the icon of the player configuration of that number,
    // and shows the panel and the picture; any other index leaves the panel as it is.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // A row's button taking the focus names its property ("SELECTED_ROW").
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // A row's button pressed names its row ("SELECTED_ROW") when the focus had not, then the
    // base sends the button's action.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The base, then "MOV_ol_timer": in an online session shown with the session's
    // countdown in whole seconds, hidden otherwise.
    void Update(float dt) override;

    // The online manager whose session the page follows; null (the default): the game's.
    void SetOnlineManager(ONLINE::OnlineManagerBase* manager) { m_pOnline = manager; }
    // The countdown's whole seconds for its milliseconds left (a part second counts as none).
    static int32_t CountdownSeconds(uint32_t milliseconds) { return int32_t(milliseconds / 1000u); }
    // The seconds "MOV_ol_timer" shows since the last update; -1 while it is hidden.
    int32_t GetShownCountdown() const { return m_iShownSeconds; }

    // What the pages showed of an online session in this run, for the run report: how often
    // a page came up in a session, the session's menu state then, and the first and the
    // last countdown seconds shown (-1: none).
    struct OnlineRecord {
        int32_t shown = 0;
        int32_t menuState = 0;
        int32_t firstSeconds = -1;
        int32_t lastSeconds = -1;
    };
    static const OnlineRecord& GetOnlineRecord() { return s_online; }

    // The hot-seat panel; each part null when the movie has none.
    struct HotSeatPanel {
        Widgets::Widget* clip = nullptr;
        Widgets::Label* name = nullptr;
        Widgets::Bitmap* picture = nullptr;
    };
    const HotSeatPanel& GetHotSeat() const { return m_oHotSeat; }

    size_t GetRowCount() const { return m_uiRows; }
    bool IsEditBoxOpen() const { return m_bBoxOpen; }
    // Which box the last selected row opens: true for the drop-up box.
    bool UsesDropUp() const { return m_bDropUp; }
    Widgets::Switch* GetRowSlider(size_t i) const { return i < kRows ? m_aRows[i].slider : nullptr; }
    Widgets::Switch* GetBoxSlider(bool dropUp) const { return m_aBoxes[dropUp ? 1 : 0].slider; }
    // Where the edit box is placed for a row button at (x, y): the box's clip at x plus a
    // sixteenth of the row's width, y plus half its height, 175 higher for the drop-up box.
    static void BoxPosition(float rowX, float rowY, float rowWidth, float rowHeight, bool dropUp, float& x, float& y);

private:
    // A row's labels: "TXT_value1" its property's name, "TXT_value2" its value.
    struct Row {
        Widgets::Button* button = nullptr;
        Widgets::Switch* slider = nullptr;
        Widgets::Widget* compare = nullptr;
        Widgets::Label* name = nullptr;
        Widgets::Label* value = nullptr;
        ZUN::CObjectId key;
    };
    // A box's labels: "TXT_description" what the property does, "TXT_value1" and
    // "TXT_value2" the words of its slider's two ends.
    struct Box {
        Widgets::Widget* clip = nullptr;
        Widgets::Button* button = nullptr;
        Widgets::Switch* slider = nullptr;
        Widgets::Label* description = nullptr;
        Widgets::Label* left = nullptr;
        Widgets::Label* right = nullptr;
    };
    void BuildRows(const DataView::VehiclePropertiesSet& properties);
    void ShowValues(const DataView::CarSettingsViewConfiguration& conf, const DataView::Preset* current,
                    const DataView::Preset* compared, const DataView::VehiclePropertiesSet& properties);
    void ShowEditBox(const DataView::CarSettingsViewConfiguration& conf, const DataView::VehicleProperty& selected);
    void ShowHotSeat(FrontEnd::RegistryPathReader& read);
    int32_t FindRow(const ZUN::CObjectId& key) const;
    // "SELECTED_ROW" for the row whose button has the focus, if any.
    void SelectFocusedRow();
    void Observe(bool on);
    ONLINE::OnlineSessionBase* Session() const;

    std::array<Row, kRows> m_aRows{};
    std::array<Box, 2> m_aBoxes{};
    HotSeatPanel m_oHotSeat;
    Widgets::Widget* m_pSizeDrop = nullptr;
    Widgets::Widget* m_pSize = nullptr;
    Widgets::Widget* m_pTimer = nullptr;
    Widgets::Label* m_pTimerText = nullptr;
    ONLINE::OnlineManagerBase* m_pOnline = nullptr;
    int32_t m_iShownSeconds = -1;
    static OnlineRecord s_online;
    size_t m_uiRows = 0;
    bool m_bRowsBuilt = false;
    bool m_bBoxOpen = false;
    bool m_bDropUp = false;
    bool m_bPresetEmpty = false;
    int32_t m_iOpenRow = -1;
    std::string m_sFocused;
};
