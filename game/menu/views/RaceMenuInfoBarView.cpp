/*
 * Fills the info bar from one DataView::RaceMenu record. OnShow looks up the clips and their
 * labels and pictures, any of which a movie may lack; ReceiveData resolves the record and hands it
 * to ShowDriver, ShowTimeAttack and ShowStage, and the first two skip the widgets that were not
 * found. The ghost's line does not come from that record: ShowTimeAttack reads it through
 * m_reader, so the reader must have been given the context first. A frame label makes the view ask
 * the controller to refresh its info.
 */
#include "game/menu/views/RaceMenuInfoBarView.h"

#include <cstring>
#include <string>
#include <string_view>

#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/racing/PlayerIcons.h"
#include "platform/engine/Variant.h"

namespace {

constexpr const char* kMenuDataPath = "Views.RaceMenuController/MenuData";
constexpr const char* kSelectedGhostPath = "Controller.PhantomStatus/SelectedPhantom";
constexpr const char* kGhostsPath = "Controller.PhantomList/Phantoms";
constexpr int kHotSeatPlayers = 4;

void ShowPicture(Widgets::Bitmap* bitmap, const char* texture)
{
    // A null name keeps the texture shown before; an empty one is still passed on.
    if (!bitmap || !texture) return;
    bitmap->SetTextureByName(texture);
}

// A visible clip takes the new visibility; a hidden one stays hidden.
void NarrowVisibility(Widgets::Widget* clip, bool visible)
{
    if (clip && clip->IsVisible()) clip->SetVisible(visible);
}

void SetTime(Widgets::Label* label, float seconds)
{
    if (!label) return;
    TextLib::TextEntry text;
    TextLib::TextEntry::SetRaceTime(text, seconds, 2, "TIME_FORMAT_2");
    label->SetText(text);
}

} // namespace

Widgets::Widget* RaceMenuInfoBarView::FindOwnWidget(const char* name) const
{
    // Goes through the view's own widget list and returns the first exact match. The string_view
    // makes the comparison one of characters; two plain char pointers would compare addresses.
    for (size_t i = 0; i < GetWidgetCount(); ++i)
        if (Widgets::Widget* w = GetWidget(i); w && w->GetName() && std::string_view(w->GetName()) == name) return w;
    return nullptr;
}

RaceMenuInfoBarView::DriverPanel RaceMenuInfoBarView::FindDriverPanel(const char* clip) const
{
    DriverPanel panel;
    panel.clip = FindOwnWidget(clip);
    if (!panel.clip) return panel;
    // Children are addressed by path below the clip: "MOV_hot_seat" gives
    // "MOV_hot_seat/TXT_player_name".
    const std::string at = std::string(clip) + "/";
    panel.name = Find<Widgets::Label>(at + "TXT_player_name");
    panel.picture = Find<Widgets::Bitmap>(at + "IMG_player");
    return panel;
}

RaceMenuInfoBarView::TimeLine RaceMenuInfoBarView::FindTimeLine(const char* clip) const
{
    TimeLine line;
    // Both time lines sit inside the time-attack clip, so "MOV_ghost" is looked up as
    // "MOV_time_attack/MOV_ghost" and its children below that.
    const std::string path = std::string("MOV_time_attack/") + clip;
    line.clip = FindWidgetByPath(path);
    if (!line.clip) return line;
    line.player = Find<Widgets::Label>(path + "/TXT_player");
    line.time = Find<Widgets::Label>(path + "/TXT_time");
    line.title = Find<Widgets::Label>(path + "/TXT_title_record");
    line.carLogo = Find<Widgets::Bitmap>(path + "/IMG_car_logo");
    return line;
}

void RaceMenuInfoBarView::OnDetach()
{
    m_oStage.ReleasePictures();
    View::OnDetach();
}

void RaceMenuInfoBarView::OnShow()
{
    m_oHotSeat = FindDriverPanel("MOV_hot_seat");
    m_pPowerStage = FindOwnWidget("MOV_power_stage");
    m_oHotSeatPowerStage = FindDriverPanel("MOV_hot_seat_ps");
    m_pHotSeatPowerStageMark = m_oHotSeatPowerStage.clip ? FindWidgetByPath("MOV_hot_seat_ps/MOV_power_stage") : nullptr;
    m_pTimeAttack = FindOwnWidget("MOV_time_attack");
    // Without the time-attack clip both lines are set to empty ones, so that nothing found at an
    // earlier show is used.
    m_oGhost = m_pTimeAttack ? FindTimeLine("MOV_ghost") : TimeLine{};
    m_oRecord = m_pTimeAttack ? FindTimeLine("MOV_record") : TimeLine{};
    m_pScrolling = Find<Widgets::Label>("TXT_scrolling");
    // The driver's picture is one of the players' icons, which the page's movie does not
    // carry itself.
    if (m_oHotSeat.picture || m_oHotSeatPowerStage.picture) Widgets::Racing::PlayerIcons::Load(GetMovie());
    m_oStage.Bind(*this);
    View::OnShow();
}

int32_t RaceMenuInfoBarView::OnFrameLabel(const char* label)
{
    const int32_t result = View::OnFrameLabel(label);
    // The label must match in case, and the event goes out only when there is a controller. The
    // base has already handled the label by then.
    if (label && std::strcmp(label, "FRM_NAV_EN") == 0 && GetController())
        SendEventToController("REFRESH_INFO", ZUN::GVariant());
    return result;
}

void RaceMenuInfoBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // The value arrives as an untyped pointer, so the cast below holds only as long as this path
    // delivers a DataView::RaceMenu. Without a context or a record the bar keeps what it showed
    // last.
    const void* record = context ? m_reader.ResolveRegistryPathText(kMenuDataPath) : nullptr;
    if (!record) return;
    const auto& data = *static_cast<const DataView::RaceMenu*>(record);
    ShowDriver(data);
    if (m_pTimeAttack) ShowTimeAttack(data);
    ShowStage(data.Stage, data.RallyLogoBig);
    if (m_pScrolling) {
        const TextLib::TextEntry& text = data.ScrollingText;
        // A text counts as present when it has an id or literal text. Otherwise the label is set
        // to another id, so that the previous delivery's message does not stay on it.
        if (!text.GetId().IsEmpty() || text.HasLiteralText())
            m_pScrolling->SetText(text);
        else
            m_pScrolling->SetTextById("EMPTY_STRING", 0);
    }
}

void RaceMenuInfoBarView::ShowDriver(const DataView::RaceMenu& data)
{
    // DriverNumber counts from 1 and the config lookup from 0: driver 1 asks for 0 and driver 4
    // for 3. A DriverNumber of 0 or 5 gives -1 or 4, which is out of range, so nothing is looked
    // up and the pictures are hidden.
    const int number = data.DriverNumber - 1;
    const DB::PlayerConfig* player =
        number >= 0 && number < kHotSeatPlayers ? DB::FindPlayerConfigByNumber(number) : nullptr;
    // Both panels get the same driver whatever the stage; which of them may stay visible is
    // settled after the loop.
    for (const DriverPanel* panel : {&m_oHotSeat, &m_oHotSeatPowerStage}) {
        if (panel->name) panel->name->SetText(data.DriverName);
        if (!panel->picture) continue;
        if (number >= 0 && number < kHotSeatPlayers) {
            if (player) ShowPicture(panel->picture, player->m_szIcon.c_str());
            panel->picture->SetVisible(true);
        } else {
            panel->picture->SetVisible(false);
        }
    }
    // The flag picks a side: on a power stage the plain hot-seat panel is hidden, on any other
    // stage the two power-stage clips are.
    NarrowVisibility(m_oHotSeatPowerStage.clip, data.IsCurrentAPowerStage);
    NarrowVisibility(m_pPowerStage, data.IsCurrentAPowerStage);
    NarrowVisibility(m_oHotSeat.clip, !data.IsCurrentAPowerStage);
}

void RaceMenuInfoBarView::ShowTimeAttack(const DataView::RaceMenu& data)
{
    // Page data that lacks the selection leaves the ghost's line untouched. The line is hidden
    // only when a selection is there but is negative, reaches no record or reaches one without
    // data.
    if (m_oGhost.clip && m_reader.CountRegistryPathResults(kSelectedGhostPath) > 0) {
        const int32_t selected = m_reader.ResolveRegistryPathInt(kSelectedGhostPath);
        // The sign is tested before the cast: -1 turned into size_t would be a huge index, not
        // "none".
        const auto* ghost = selected >= 0
                                ? static_cast<const DataView::PhantomData*>(m_reader.ResolveRegistryPathItem(kGhostsPath, size_t(selected)))
                                : nullptr;
        if (ghost && ghost->ContainsData) {
            m_oGhost.clip->SetVisible(true);
            if (m_oGhost.player) m_oGhost.player->SetText(ghost->PlayerText);
            SetTime(m_oGhost.time, ghost->RaceTime);
            ShowPicture(m_oGhost.carLogo, ghost->BitmapCar);
        } else {
            m_oGhost.clip->SetVisible(false);
        }
    }
    const DataView::TrackRecord& record = data.TrackRecord;
    if (m_oRecord.player) {
        // The name sits in a fixed-size array that may be full with no ending zero, so the count
        // stops at the array's length as well as at a zero. The division turns its size in bytes
        // into a number of characters.
        size_t length = 0;
        while (length < sizeof record.PlayerName / sizeof record.PlayerName[0] && record.PlayerName[length]) ++length;
        TextLib::TextEntry name;
        name.SetText(std::u16string_view(record.PlayerName, length));
        m_oRecord.player->SetText(name);
    }
    SetTime(m_oRecord.time, record.RecordTime);
    ShowPicture(m_oRecord.carLogo, record.CarLogo);
}

void RaceMenuInfoBarView::ShowStage(const DataView::Stage& stage, const char* rallyLogo)
{
    // Only the address is kept. It points into the record of this delivery and is good just as
    // long as that record lives.
    m_pShownStage = &stage;
    m_oStage.ShowRallyLogo(rallyLogo);
    m_oStage.ShowStage(stage, m_bMetric);
}
