// The information bar of the in-race menu: who drives (the hot-seat panel, with the power
// stage's variant), in time attack the chosen ghost and the stage's record, the stage (its
// name, picture, length, difficulty and surfaces) and the scrolling line. When shown it
// finds its panels; a movie may leave any of them out. When its page data arrives it fills
// them from the race menu controller's record ("Views.RaceMenuController/MenuData") and,
// in time attack, the ghost list; shown, it asks its controller to refresh that record.
#pragma once
#include <string_view>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "game/menu/views/StagePanel.h"
#include "libs/widget/View.h"

namespace DataView {
struct RaceMenu;
struct Stage;
}
namespace Widgets {
class Bitmap;
class Label;
class ProgressBar;
}

class RaceMenuInfoBarView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuInfoBarViewType;

    // One time-attack line: the ghost chosen, or the record to beat.
    struct TimeLine {
        Widgets::Widget* clip = nullptr;
        Widgets::Label* player = nullptr;
        Widgets::Label* time = nullptr;
        Widgets::Label* title = nullptr;
        Widgets::Bitmap* carLogo = nullptr;
    };
    // The driver panel of a hot seat (and of its power-stage variant).
    struct DriverPanel {
        Widgets::Widget* clip = nullptr;
        Widgets::Label* name = nullptr;
        Widgets::Bitmap* picture = nullptr;
    };

    RaceMenuInfoBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "FRM_NAV_EN" (the bar is on screen) asks the controller for "REFRESH_INFO".
    int32_t OnFrameLabel(const char* label) override;
    // After the base: the race menu's record into the panels (nothing without one).
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Lengths in metres (the default) or yards.
    void SetMetric(bool metric) { m_bMetric = metric; }
    bool IsMetric() const { return m_bMetric; }
    // Finds "MOV_hot_seat" (with "TXT_player_name", "IMG_player"), "MOV_power_stage",
    // "MOV_hot_seat_ps" (the same two and its own "MOV_power_stage"), "MOV_time_attack" with
    // "MOV_ghost" and "MOV_record" (each "TXT_player", "TXT_time", "TXT_title_record",
    // "IMG_car_logo") and "TXT_scrolling"; with a driver picture the players' icons go into
    // the movie's textures; then the base.
    void OnShow() override;
    // The stage's picture let go from the movie.
    void OnDetach() override;

    const DriverPanel& GetHotSeat() const { return m_oHotSeat; }
    const DriverPanel& GetPowerStageHotSeat() const { return m_oHotSeatPowerStage; }
    Widgets::Widget* GetPowerStage() const { return m_pPowerStage; }
    Widgets::Widget* GetPowerStageOfHotSeat() const { return m_pHotSeatPowerStageMark; }
    Widgets::Widget* GetTimeAttack() const { return m_pTimeAttack; }
    const TimeLine& GetGhost() const { return m_oGhost; }
    const TimeLine& GetRecord() const { return m_oRecord; }
    Widgets::Label* GetScrolling() const { return m_pScrolling; }
    const FrontEnd::StagePanel& GetStagePanel() const { return m_oStage; }
    // The stage record last shown; null before any.
    const DataView::Stage* GetShownStage() const { return m_pShownStage; }

private:
    void ShowDriver(const DataView::RaceMenu& data);
    void ShowTimeAttack(const DataView::RaceMenu& data);
    void ShowStage(const DataView::Stage& stage, const char* rallyLogo);
    DriverPanel FindDriverPanel(const char* clip) const;
    TimeLine FindTimeLine(const char* clip) const;
    // One of the view's own widgets (not one inside another): the power stage's mark of the
    // hot-seat panel has the same name as the page's.
    Widgets::Widget* FindOwnWidget(const char* name) const;
    template <typename W>
    W* Find(std::string_view path) const
    {
        return dynamic_cast<W*>(FindWidgetByPath(path));
    }

    DriverPanel m_oHotSeat;
    DriverPanel m_oHotSeatPowerStage;
    Widgets::Widget* m_pPowerStage = nullptr;
    Widgets::Widget* m_pHotSeatPowerStageMark = nullptr;
    Widgets::Widget* m_pTimeAttack = nullptr;
    TimeLine m_oGhost;
    TimeLine m_oRecord;
    Widgets::Label* m_pScrolling = nullptr;
    FrontEnd::StagePanel m_oStage;
    const DataView::Stage* m_pShownStage = nullptr;
    bool m_bMetric = true;
    FrontEnd::RegistryPathReader m_reader;
};
