#include "game/menu/views/RaceMenuInfoBarView.h"

#include <string>
#include <string_view>

#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

Widgets::Widget* RaceMenuInfoBarView::FindOwnWidget(const char* name) const
{
    for (size_t i = 0; i < GetWidgetCount(); ++i)
        if (Widgets::Widget* w = GetWidget(i); w && w->GetName() && std::string_view(w->GetName()) == name) return w;
    return nullptr;
}

RaceMenuInfoBarView::DriverPanel RaceMenuInfoBarView::FindDriverPanel(const char* clip) const
{
    DriverPanel panel;
    panel.clip = FindOwnWidget(clip);
    if (!panel.clip) return panel;
    const std::string at = std::string(clip) + "/";
    panel.name = Find<Widgets::Label>(at + "TXT_player_name");
    panel.picture = Find<Widgets::Bitmap>(at + "IMG_player");
    return panel;
}

RaceMenuInfoBarView::TimeLine RaceMenuInfoBarView::FindTimeLine(const char* clip) const
{
    TimeLine line;
    const std::string path = std::string("MOV_time_attack/") + clip;
    line.clip = FindWidgetByPath(path);
    if (!line.clip) return line;
    line.player = Find<Widgets::Label>(path + "/TXT_player");
    line.time = Find<Widgets::Label>(path + "/TXT_time");
    line.title = Find<Widgets::Label>(path + "/TXT_title_record");
    line.carLogo = Find<Widgets::Bitmap>(path + "/IMG_car_logo");
    return line;
}

void RaceMenuInfoBarView::OnShow()
{
    m_oHotSeat = FindDriverPanel("MOV_hot_seat");
    m_pPowerStage = FindOwnWidget("MOV_power_stage");
    m_oHotSeatPowerStage = FindDriverPanel("MOV_hot_seat_ps");
    m_pHotSeatPowerStageMark = m_oHotSeatPowerStage.clip ? FindWidgetByPath("MOV_hot_seat_ps/MOV_power_stage") : nullptr;
    m_pTimeAttack = FindOwnWidget("MOV_time_attack");
    m_oGhost = m_pTimeAttack ? FindTimeLine("MOV_ghost") : TimeLine{};
    m_oRecord = m_pTimeAttack ? FindTimeLine("MOV_record") : TimeLine{};
    m_pScrolling = Find<Widgets::Label>("TXT_scrolling");
    View::OnShow();
}
