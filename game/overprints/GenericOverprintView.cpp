/*
 * Runs the race overprint's common widgets: it binds placed objects to them, feeds their
 * controllers from the target car and applies the player's video options. The constructor pairs
 * most widgets with their controllers, OnTargetChosen supplies the car, and Setup loads the map,
 * opens the gauge and ends with the options. Update steps the controllers and, during a short
 * circuit, lets the effect override parts of the gauge. The gauge is a separate movie, opened by
 * OpenGauge and let go by CloseGauge, so m_pGauge can be null and is tested before use.
 */
#include "game/overprints/GenericOverprintView.h"

#include <cstring>

#include "game/codriver/CodriverComponent.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/overprints/RaceControllerLink.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/racing/PlayerIcons.h"

GenericOverprintView::GenericOverprintView(CXR_ZFlashFile* movie)
    : OverprintView(movie), m_oWrongWay("MOV_wrongway"), m_oPaceNote("MOV_arrows"), m_oRewindPc("MOV_rewind_pc"),
      m_oRewind("MOV_rewind"), m_oLapTime("MOV_laptime"), m_oDamage(kDamageClip), m_oGhost("MOV_ghost"),
      m_oTrackMap("Mov_Map")
{
    // The rewind controller drives the "MOV_rewind_pc" clip; m_oRewind is kept hidden here and
    // again in ApplyVideoOptions.
    m_oRewindController.SetWidget(&m_oRewindPc);
    m_oRewind.SetVisible(false);
    m_oPaceNoteController.SetWidget(&m_oPaceNote);
    // The arrows stay off until ApplyVideoOptions has read the directional assistance options.
    m_oPaceNoteController.SetEnabled(false);
    m_oWrongWayController.SetWidget(&m_oWrongWay);
    m_oWrongWayController.SetEnabled(true);
    m_oLapTime.SetLabelObjectName("TXT_titletime");
    m_oLapTime.SetTextById("TIME", 0);
    m_oLapTime.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 6));
    m_oLapTimeController.SetWidget(&m_oLapTime);
    m_oDamageController.SetWidget(&m_oDamage);
    if (movie) {
        // The pace-note signs' pictures and the small icons (the ghost switch's among them).
        movie->LoadTexture(kArrowIconsSet);
        Widgets::Racing::PlayerIcons::Load(movie);
    }
    AddDamageLevels(movie);
}

// Copies the configured levels to the damage widget in their listed order. Without a movie or its
// player there is no colour dictionary, so the levels are still added, in the default colour.
void GenericOverprintView::AddDamageLevels(CXR_ZFlashFile* movie)
{
    const DB::VehicleDamageConfig* config = DB::GetDamageConfig();
    if (!config) return;
    CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr;
    for (size_t i = 0; i < config->m_aDamageLevels.Count(); ++i) {
        const DB::DamageLevel& level = config->m_aDamageLevels[i];
        // A colour the dictionary does not name leaves the part white.
        uint32_t argb = kUnnamedDamageColour;
        if (player && level.ColorName[0]) player->GetColorsDictionary().Find(ZUN::CObjectId(level.ColorName), &argb);
        m_oDamage.AddDamageLevel(level.DamageStart, argb);
    }
}

GenericOverprintView::~GenericOverprintView()
{
    // The gauge's movie closed at detach; a player going down closes it itself.
    m_oTrackMap.SetDataProvider(nullptr);
}

void GenericOverprintView::OnDetach()
{
    // The gauge is closed first, while this view has not yet gone through the base class's detach.
    CloseGauge();
    m_oTrackMap.ReleaseMapTexture();
    OverprintView::OnDetach();
}

bool GenericOverprintView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oWrongWay, &m_oTrackMap.GetBinding(), &m_oPaceNote, &m_oDamage,
                                        &m_oLapTime,  &m_oRewindPc,       &m_oRewind,   &m_oGhost};
    // The first widget that binds the object, or has a part that takes it, ends the search, so the
    // list order decides between rivals.
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    // The team mode clip is hidden but still passed on to the base class, like other objects not
    // taken above.
    if (object && std::strcmp(object->GetInstanceName(), kTeamModeClip) == 0) object->SetVisible(false);
    return OverprintView::OnObjectEvent(object);
}

void GenericOverprintView::OnTargetChosen()
{
    m_oWrongWayController.SetTarget(GetTarget());
    m_oLapTimeController.SetTarget(GetTarget());
    m_oDamageController.SetTarget(GetTarget());
    m_oPaceNoteController.SetTarget(GetTarget());
    // The arrows walk the co-driver's curve icons of the stage.
    const CXR_BaseVehicle* target = GetTarget();
    const auto* codriver = target ? dynamic_cast<const CodriverComponent*>(target->GetCodriverComponent()) : nullptr;
    // With no co-driver or pace-note controller on the target, SetIcons is not called and the
    // icons given earlier stay in place.
    if (const CodriverPacenotesController* notes = codriver ? codriver->GetPacenotesController() : nullptr)
        m_oPaceNoteController.SetIcons(&notes->GetNoteIcons());
    // The ghost controller gets its widget here and not in the constructor, unlike the others.
    m_oGhostController.SetWidget(&m_oGhost);
}

void GenericOverprintView::Update(float dt)
{
    m_oRewindController.Update(dt);
    m_oPaceNoteController.Update(dt);
    m_oWrongWayController.Update(dt);
    m_oLapTimeController.Update(dt);
    m_oDamageController.Update(dt);
    m_oGhostController.Update(dt);
    m_oTrackMap.UpdateBound();
    if (m_bShortCircuit && m_pGauge) {
        CXR_ZVGOGaugeDynamicRPM& gauge = *m_pGauge;
        // The effect takes the gauge's present needle values before its step, so that it moves on
        // from what the gauge holds; the results are written back right after.
        m_oShortCircuit.needles[0].value = gauge.GetRevNeedle().GetValue();
        m_oShortCircuit.needles[1].value = gauge.GetTurboNeedle().GetValue();
        m_oShortCircuit.Step(dt);
        ApplyShortCircuitToGauge();
    }
    OverprintView::Update(dt);
}

void GenericOverprintView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    if (!config) return;
    m_oTrackMap.SetScale(config->m_fMapScaleX, config->m_fMapScaleY);
    m_oTrackMap.SetExtensions(0.0f, 0.5f);
    m_oTrackMap.LoadMapTexture(GetMovie() ? GetMovie()->GetTextureManager() : nullptr, config->m_szMapTextureLib);
    m_oTrackMap.SetTrack(config->m_szMapFile, CXR_ZOGOTrackMap::FindPlayerColour(GetMovie()));
    m_oDamageController.SetDamageSource(config->m_pVehicleDamages);
    // The race announced its first state before this view was made.
    m_oDamageController.JoinRace();
    m_oLapTimeController.SetShowRaceTime(config->m_bSuperSpecial);
    // OpenGauge has to run before ApplyVideoOptions: it starts the gauge in kilometres, and the
    // options then set the chosen unit and visibility, which they can do only on an open gauge.
    OpenGauge(config->m_szGaugeName);
    m_oGhostController.SetEnabled(config->m_bGhostDisplay);
    ApplyVideoOptions();
}

void GenericOverprintView::ApplyVideoOptions()
{
    const GameData::OverprintConfig* config = GetConfig();
    if (!config || !config->m_pPlayerVideo) return;
    const CAbsRace* race = CurrentRace.Get();
    const RaceRewindState* rewinds = RaceControllerLink::GetRewindState();
    // Rewinds need a race with settings, a race controller, a recorded rewind step and a NumRewind
    // above 0. The player's option hides just the bar: the controller below stays enabled while
    // rewinds are allowed.
    const bool rewindsAllowed = race && race->GetSettings() && RaceControllerLink::GetController() && rewinds &&
                                rewinds->HasRewindStep() && race->GetSettings()->NumRewind > 0;
    m_oRewindPc.SetVisible(rewindsAllowed && config->ShowRewindEffectBar());
    m_oRewind.SetVisible(false);
    m_oRewindController.SetEnabled(rewindsAllowed);
    m_oTrackMap.GetBinding().SetVisible(config->ShowDirectionalAssistanceLevel1());
    // Both directional assistances at 0 ask for the arrows (any other value: neither).
    const bool arrows = config->HideDirectionalAssistance();
    m_oPaceNoteController.SetEnabled(arrows);
    m_oPaceNote.SetVisible(arrows);
    m_oWrongWayController.SetEnabled(true);
    m_oLapTime.SetVisible(config->ShowStageTime());
    const bool damage = config->ShowDamageIndicator();
    m_oDamageController.SetEnabled(damage);
    m_oDamage.SetVisible(damage);
    if (m_pGauge) {
        m_pGauge->SetKilometreUnit(config->m_pPlayerVideo->m_bKMSpeedUnitActive);
        m_pGauge->SetGaugeShown(config->ShowGauge());
    }
    // The co-driver's timing option: the game configuration's metres for it move the calls
    // and the signs along the stage (later when positive); a timing it lists no delay for, or
    // no options record, keeps the stage's own call points.
    const GameData::Options* options = config->m_pOptions;
    const float offset = options ? float(CXR_GameFileMng::GetInstance()->GetNoteDelay(options->GetCoDriverTiming())) : 0.0f;
    m_oPaceNoteController.SetTimingOffset(offset);
    const CXR_BaseVehicle* target = GetTarget();
    // The co-driver gets the same offset as the signs, so that the spoken call and its arrow stay
    // together.
    if (auto* codriver = target ? dynamic_cast<CodriverComponent*>(target->GetCodriverComponent()) : nullptr)
        codriver->SetPacenoteTiming(offset);
}

// Replaces the gauge with the named movie. The old one is closed before the name is checked, so an
// empty name or a failed opening leaves the view with no gauge.
void GenericOverprintView::OpenGauge(const char* name)
{
    CloseGauge();
    CXR_ZFlashFile* own = GetMovie();
    // A view without a movie, or whose movie has no player, falls back to the global player.
    CXR_ZPlayer* player = own && own->GetPlayer() ? own->GetPlayer() : CXR_ZPlayer::GetInstance();
    if (!name || !*name || !player) return;
    // The player's own view factory makes the gauge's view from the movie's name.
    const int32_t key = player->OpenMovie(name, false, 0, {}, 1, 1, ZUN::CObjectId("FRONT_RENDER_SECTION"));
    CXR_ZFlashFile* movie = key ? player->FindMovie(key) : nullptr;
    if (!movie) return;
    if (CXR_ZDisplayList* stage = movie->GetDisplayList()) stage->SetBackgroundEnabled(false);
    m_pGauge = dynamic_cast<CXR_ZVGOGaugeDynamicRPM*>(movie->GetView());
    if (!m_pGauge) {
        // A movie without the gauge's view is no gauge.
        player->CloseMovie(key);
        return;
    }
    m_pGauge->SetVehicle(GetTarget());
    m_pGauge->SetMovieKey(key);
    Widgets::Racing::Needle& rev = m_pGauge->GetRevNeedle();
    const float span = rev.GetMaxAngle() - rev.GetMinAngle();
    // The rest angle becomes a ratio of the dial's span: a rest point a quarter of the way from
    // minimum to maximum gives 0.25. A dial with no span gives 0 and avoids dividing by zero.
    m_oShortCircuit.needles[0].rest = span != 0.0f ? (kRevNeedleRestDegrees - rev.GetMinAngle()) / span : 0.0f;
    m_oShortCircuit.needles[1].rest = 0.0f;
    m_pGauge->SetKilometreUnit(true);
}

void GenericOverprintView::CloseGauge()
{
    CXR_ZVGOGaugeDynamicRPM* gauge = m_pGauge;
    // Cleared before the movie closes, so a call back into this view during closing already finds
    // no gauge. A second CloseGauge does nothing.
    m_pGauge = nullptr;
    if (gauge) gauge->CloseGaugeMovie();
}

// While active, this just stores the flag and level, and Update does the work. On ending, the
// effect is reset even without a gauge; an open gauge gets its held parts released and full
// opacity back, with the change light hidden.
void GenericOverprintView::OnShortCircuit(bool active, float level)
{
    m_bShortCircuit = active;
    m_oShortCircuit.level = level;
    if (active) return;
    m_oShortCircuit.Reset();
    if (!m_pGauge) return;
    m_pGauge->ReleaseAll();
    m_pGauge->GetChangeLight().SetVisible(false);
    m_pGauge->GetChangeLight().SetAlpha(255);
    m_pGauge->GetGear().SetAlpha(255);
    m_pGauge->GetSpeed().SetAlpha(255);
}

// Needs an open gauge, which Update checks. Fade channels 0, 1 and 2 are speed, gear and change
// light; needle channels 0 and 1 are revs and turbo.
void GenericOverprintView::ApplyShortCircuitToGauge()
{
    using Gauge = CXR_ZVGOGaugeDynamicRPM;
    using Effect = ShortCircuitEffect;
    Gauge& gauge = *m_pGauge;
    const Effect::FadeChannel* fades = m_oShortCircuit.fades;
    const Effect::NeedleChannel* needles = m_oShortCircuit.needles;
    // The holds are rewritten on each pass, so a part is released in the same step in which its
    // channel stops flickering or its needle turns steady.
    gauge.SetHeld(Gauge::kHeldSpeed, fades[0].state == Effect::kFlickering);
    gauge.SetHeld(Gauge::kHeldGear, fades[1].state == Effect::kFlickering);
    gauge.SetHeld(Gauge::kHeldChangeLight, fades[2].state == Effect::kFlickering);
    gauge.SetHeld(Gauge::kHeldRevNeedle, needles[0].state != Effect::kNeedleSteady);
    gauge.SetHeld(Gauge::kHeldTurboNeedle, needles[1].state != Effect::kNeedleSteady);
    if (fades[2].state == Effect::kFlickering) {
        gauge.GetChangeLight().SetVisible(true);
        // The light's fade is inverted: a channel alpha of 55 gives the light 200, so it brightens
        // as the channel dims.
        gauge.GetChangeLight().SetAlpha(uint8_t(255 - fades[2].alpha));
    } else {
        gauge.GetChangeLight().SetAlpha(255);
    }
    gauge.GetGear().SetAlpha(uint8_t(fades[1].alpha));
    gauge.GetSpeed().SetAlpha(uint8_t(fades[0].alpha));
    // A steady needle is not written, which leaves the gauge's own value in place.
    if (needles[0].state != Effect::kNeedleSteady) gauge.GetRevNeedle().SetValue(needles[0].value);
    if (needles[1].state != Effect::kNeedleSteady) gauge.GetTurboNeedle().SetValue(needles[1].value);
}

void GenericOverprintView::OnDamageIncreased()
{
    // Played from its current frame.
    m_oDamage.PlayLabel(nullptr);
}

void GenericOverprintView::SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider)
{
    // The map lets go of the old provider before reset destroys it, and otherwise would hold a
    // dangling pointer. The view owns the new one; null leaves the map without a provider.
    m_oTrackMap.SetDataProvider(nullptr);
    m_pTrackMapProvider.reset(provider);
    m_oTrackMap.SetDataProvider(provider);
}
