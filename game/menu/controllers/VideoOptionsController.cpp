/*
 * Edits a private copy of the display options and writes it to the options module on "CONFIRM".
 * The constructor loads the copy through ReadValues before publishing the controller. Change
 * events alter the copy and refresh the page, found through a table for the switches and by a
 * branch of its own for the directional assistance. Events that match neither go to the base
 * page's common handling.
 */
#include "game/menu/controllers/VideoOptionsController.h"

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(VideoOptionsController, "VideoOptionsController")
{
    // Names the base class's metadata as the parent, so this description adds to it rather than
    // standing alone.
    c.Parent<OptionsController>();
    c.Member("Video", &VideoOptionsController::m_Video);
}

namespace {

using DataView::VideoOptions;

// A switch of the page: its change event and the member it sets.
struct BoolChange {
    const char* event;
    bool VideoOptions::*member;
};
// Holds the boolean options only; the directional assistance is an integer and can't share this
// member type. A new switch needs a row here as well as its lines in ReadValues and WriteValues.
constexpr BoolChange kBoolChanges[] = {
    {"RALLY_INFO_CHANGED", &VideoOptions::RallyInfo},
    {"STAGE_TIME_CHANGED", &VideoOptions::StageTime},
    {"SPLIT_TIME_BAR_CHANGED", &VideoOptions::SplitTimesBar},
    {"OPPONENT_GAPS_CHANGED", &VideoOptions::OpponentGaps},
    {"DAMAGE_INDICATOR_CHANGED", &VideoOptions::DamageIndicator},
    {"GAUGE_CHANGED", &VideoOptions::Gauge},
    {"SPEED_UNIT_CHANGED", &VideoOptions::SpeedUnit},
    {"SEMAPHORE_CHANGED", &VideoOptions::Semaphore},
    {"YOUR_GAP_CHANGED", &VideoOptions::YourGap},
    {"REWIND_EFFECT_BAR_CHANGED", &VideoOptions::RewindEffectBar},
};

} // namespace

VideoOptionsController::VideoOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : OptionsController(page, registry, target, owner)
{
    ReadValues();
    GetPublished().Publish(FrontEnd::PublishedNames::kController, this);
}

void VideoOptionsController::ReadValues()
{
    const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
    // Without the module the copy keeps the values it already has.
    if (!options) return;
    m_Video.RallyInfo = options->GetRallyInfo();
    m_Video.DirectionalAssistance = options->GetDirectionalAssistance();
    m_Video.StageTime = options->GetStageTime();
    m_Video.SplitTimesBar = options->GetSplitTimeBar();
    m_Video.OpponentGaps = options->GetOpponentGaps();
    m_Video.DamageIndicator = options->GetDamageIndicator();
    m_Video.Gauge = options->GetGauge();
    // The module's flag is true for kilometres and the page's is true for miles, so it is inverted
    // here and again in WriteValues. Dropping one of the two would flip the unit at each confirm.
    m_Video.SpeedUnit = !options->GetKMSpeedUnitActive();
    m_Video.Semaphore = options->GetSemaphore();
    m_Video.YourGap = options->GetYourGap();
    m_Video.RewindEffectBar = options->GetRewindEffectBar();
}

void VideoOptionsController::WriteValues()
{
    IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
    if (!options) return;
    options->SetDamageIndicator(m_Video.DamageIndicator);
    options->SetDirectionalAssistance(m_Video.DirectionalAssistance);
    options->SetGauge(m_Video.Gauge);
    options->SetOpponentGaps(m_Video.OpponentGaps);
    options->SetRallyInfo(m_Video.RallyInfo);
    options->SetSplitTimeBar(m_Video.SplitTimesBar);
    options->SetStageTime(m_Video.StageTime);
    options->SetKMSpeedUnitActive(!m_Video.SpeedUnit);
    options->SetSemaphore(m_Video.Semaphore);
    options->SetYourGap(m_Video.YourGap);
    options->SetRewindEffectBar(m_Video.RewindEffectBar);
    // Listeners are told once, after the last setter, so they don't react to a half-written set.
    options->NotifyListeners();
}

void VideoOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CONFIRM")) {
        // The module changes at this point only; until then a switch lives in the page's copy and
        // is lost with the page.
        WriteValues();
        return;
    }
    if (EventIs(name, "DIRECTIONAL_ASSIST_CHANGED")) {
        m_Video.DirectionalAssistance = value.GetInt();
        FrontEnd::RefreshPage(*this);
        return;
    }
    for (const BoolChange& change : kBoolChanges) {
        if (!EventIs(name, change.event)) continue;
        // The row's member pointer picks the field: "GAUGE_CHANGED" with true sets m_Video.Gauge
        // to true.
        m_Video.*change.member = value.GetBool();
        FrontEnd::RefreshPage(*this);
        return;
    }
    HandleCommonEvent(name, value);
}
