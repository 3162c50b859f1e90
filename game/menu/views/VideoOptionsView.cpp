/*
 * Reads the fields of a VideoOptions record for the page's switches and mirrors the same record in
 * a preview of the race screen. The base page gets the row table at construction; OnShow then
 * looks up the preview clips, and ShowRecord shows or hides them by IsPreviewShown. Both walk
 * kPreviewClips and m_apClips by the same index, where a null entry is a clip to skip. Focus
 * changes start and stop the two direction clips.
 */
#include "game/menu/views/VideoOptionsView.h"

#include <cstring>
#include <string>

#include "game/dataviews/OptionRecords.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {

using DataView::VideoOptions;
using FrontEnd::OptionKind;

const VideoOptions& Video(const void* record) { return *static_cast<const VideoOptions*>(record); }

// The member is a template argument, so each instance is a plain function that fits the table's
// reader column; false reads as 0 and true as 1.
template <bool VideoOptions::*Member>
uint64_t ReadBool(const void* record)
{
    return uint64_t(Video(record).*Member);
}

// The directional assistance goes through uint32_t first, so a negative setting is not widened
// with its sign: -1 would read as 4294967295.
const FrontEnd::OptionSwitchRow kVideoRows[] = {
    {"InfoSwitch", "RALLY_INFO_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::RallyInfo>},
    {"DirectionSwitch", "DIRECTIONAL_ASSIST_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Video(r).DirectionalAssistance)); }},
    {"TimeSwitch", "STAGE_TIME_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::StageTime>},
    {"SplitBarSwitch", "SPLIT_TIME_BAR_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::SplitTimesBar>},
    {"OpponentsSwitch", "OPPONENT_GAPS_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::OpponentGaps>},
    {"DamagesSwitch", "DAMAGE_INDICATOR_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::DamageIndicator>},
    {"GaugeSwitch", "GAUGE_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::Gauge>},
    {"SpeedUnitSwitch", "SPEED_UNIT_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::SpeedUnit>},
    {"SemaphoreSwitch", "SEMAPHORE_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::Semaphore>},
    {"YourGapSwitch", "YOUR_GAP_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::YourGap>},
    {"RewindEffectBarSwitch", "REWIND_EFFECT_BAR_CHANGED", OptionKind::kOnOff, &ReadBool<&VideoOptions::RewindEffectBar>},
};

} // namespace

VideoOptionsView::VideoOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : OptionsPageView(movie, name, parent, "Controller/Video", kVideoRows, std::size(kVideoRows))
{
}

void VideoOptionsView::OnShow()
{
    OptionsPageView::OnShow();
    // The pointers are emptied before the early return, so a show without the preview keeps none
    // from an earlier show.
    m_apClips.fill(nullptr);
    if (!FindWidget(kPreviewRoot)) return;
    for (size_t i = 0; i < kPreviewClips.size(); ++i)
        m_apClips[i] = FindWidgetByPath(std::string(kPreviewRoot) + "/" + kPreviewClips[i]);
}

// A directional assistance of 0 shows the arrows, 1 the map and any other value neither.
// "MOV_unit" follows the gauge, not the speed unit, which picks one of "IMG_kmh" and "IMG_mph". An
// unlisted name gives false.
bool VideoOptionsView::IsPreviewShown(const char* clip, const VideoOptions& video, bool rewindEditable)
{
    const auto is = [clip](const char* name) { return std::strcmp(clip, name) == 0; };
    if (is("MOV_info")) return video.RallyInfo;
    if (is("MOV_arrows")) return video.DirectionalAssistance == 0;
    if (is("MOV_map")) return video.DirectionalAssistance == 1;
    if (is("MOV_time")) return video.StageTime;
    if (is("MOV_plit_bar")) return video.SplitTimesBar;
    if (is("MOV_opponents")) return video.OpponentGaps;
    if (is("MOV_damage")) return video.DamageIndicator;
    if (is("MOV_gauge") || is("MOV_unit")) return video.Gauge;
    if (is("IMG_kmh")) return !video.SpeedUnit;
    if (is("IMG_mph")) return video.SpeedUnit;
    if (is("MOV_semaphore")) return video.Semaphore;
    if (is("MOV_gap")) return video.YourGap;
    if (is("MOV_rewind")) return video.RewindEffectBar && rewindEditable;
    return false;
}

void VideoOptionsView::ShowRecord(const void* record)
{
    if (!record) return;
    const Widgets::Switch* rewind = GetSwitches().Find("RewindEffectBarSwitch");
    // A missing switch counts as editable, so the option alone then decides.
    const bool rewindEditable = !rewind || !rewind->IsReadOnly();
    for (size_t i = 0; i < kPreviewClips.size(); ++i)
        if (m_apClips[i]) m_apClips[i]->SetVisible(IsPreviewShown(kPreviewClips[i], Video(record), rewindEditable));
}

void VideoOptionsView::PlayDirectionPreview(const char* label)
{
    for (size_t i = 0; i < kPreviewClips.size(); ++i)
        if (m_apClips[i] && (std::strcmp(kPreviewClips[i], "MOV_arrows") == 0 || std::strcmp(kPreviewClips[i], "MOV_map") == 0))
            m_apClips[i]->PlayLabel(label);
}

void VideoOptionsView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    const Widgets::Switch* direction = GetSwitches().Find("DirectionSwitch");
    Widgets::Widget* row = direction ? direction->GetRootWidget() : nullptr;
    const bool onDirection = row && focus.Is(row->GetObject());
    // The flag lets the labels play only on entering or leaving the row; a repeated focus on it
    // does not restart the clips.
    if (onDirection && !m_bArrowsRunning) {
        PlayDirectionPreview("FRM_start");
        m_bArrowsRunning = true;
    } else if (!onDirection && m_bArrowsRunning) {
        PlayDirectionPreview("FRM_stop");
        m_bArrowsRunning = false;
    }
    OptionsPageView::OnFocusChanged(focus);
}
