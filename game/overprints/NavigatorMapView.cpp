/*
 * Runs the navigator's screen as a movie that draws into a texture of the game world. The base
 * view passes in movie objects, set-up, updates and the target; the map and the split strip read
 * from providers this view owns but they only borrow. The short-circuit level decides whether the
 * strip may use its provider, so that state is checked both when the level changes and when a
 * provider arrives.
 */
#include "game/overprints/NavigatorMapView.h"

#include "game/gamedata/config/OverprintConfig.h"
#include "libs/db/GameConfig.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/Z2dManager.h"

NavigatorMapView::NavigatorMapView(CXR_ZFlashFile* movie)
    : OverprintView(movie), m_oTrackMap("Mov_map"), m_oProgress("MOV_progress")
{
    SetAlwaysDrawn(true);
    // The navigator's screen is not drawn over the race: its movie draws in the UI's
    // render-texture layer, into the texture its attach finds.
    if (movie) movie->SetRenderSection(CXR_Z2dManager::RenderTextureLayerId());
    m_oLostSignal.SetName("TXT_lost_signal");
    m_oLostSignal.SetTextById("LOST_SIGNAL", 0);
    m_oLostSignal.SetVisible(false);
    m_oSplitTimeController.SetWidget(&m_oProgress);
    // Without a current game configuration the threshold keeps its default of 0.5.
    if (const DB::GameConfig* config = DB::GameConfig::GetCurrent())
        m_fThreshold = config->m_Overprint.BreakGPSThreshold;
}

// The strip and the map let go of the providers before the providers go.
NavigatorMapView::~NavigatorMapView()
{
    // Members are destroyed in reverse order of declaration, so each provider would go before the
    // strip controller or map that still points to it.
    m_oSplitTimeController.SetDataProvider(nullptr);
    m_oTrackMap.SetDataProvider(nullptr);
}

int32_t NavigatorMapView::OnAttach(int32_t attachArg)
{
    const int32_t result = OverprintView::OnAttach(attachArg);
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZPlayer* player = movie ? movie->GetPlayer() : nullptr;
    static const ZUN::CObjectId s_world("GPSWorld");
    // Only when the world and the movie's display list both exist is output redirected; the base's
    // result is returned either way.
    if (I3dWorld* world = player ? player->FindNamedObject(s_world) : nullptr)
        if (CXR_ZDisplayList* stage = movie->GetDisplayList()) stage->SetRenderTarget(0, world->GetRenderTarget());
    return result;
}

void NavigatorMapView::OnDetach()
{
    if (CXR_ZDisplayList* stage = GetMovie() ? GetMovie()->GetDisplayList() : nullptr) stage->SetRenderTarget(0, nullptr);
    m_oTrackMap.ReleaseMapTexture();
    OverprintView::OnDetach();
}

bool NavigatorMapView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oLostSignal, &m_oTrackMap.GetBinding(), &m_oProgress};
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}

void NavigatorMapView::OnTargetChosen() { m_oSplitTimeController.SetTarget(GetTarget()); }

void NavigatorMapView::Update(float dt)
{
    OverprintView::Update(dt);
    m_oSplitTimeController.Update(dt);
    m_oTrackMap.UpdateBound();
}

void NavigatorMapView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    // Without a configuration only the base is set up; the strip and map keep their state.
    if (!config) return;
    m_oSplitTimeController.lapMode = config->m_bSuperSpecial;
    m_oSplitTimeController.splitCount = config->m_iLapCount;
    // A negative count becomes 0 before the unsigned conversion, which would otherwise turn -1
    // into 4294967295 sectors.
    m_oProgress.SetSectors(uint32_t(config->m_iLapCount > 0 ? config->m_iLapCount : 0));
    m_oProgress.Setup(0);
    m_oTrackMap.SetScale(kMapZoom, kMapZoom);
    m_oTrackMap.SetExtensions(0.0f, 0.5f);
    m_oTrackMap.LoadMapTexture(GetMovie() ? GetMovie()->GetTextureManager() : nullptr, config->m_szMapTextureLib);
    m_oTrackMap.SetTrack(config->m_szMapFile, CXR_ZOGOTrackMap::FindPlayerColour(GetMovie()));
}

void NavigatorMapView::SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider)
{
    // The map drops its pointer before the reset destroys the old provider, so it never holds a
    // dead one.
    m_oTrackMap.SetDataProvider(nullptr);
    m_pTrackMapProvider.reset(provider);
    m_oTrackMap.SetDataProvider(provider);
}

void NavigatorMapView::SetSplitTimeDataProvider(SplitTimeBarController::IDataProvider* provider)
{
    m_oSplitTimeController.SetDataProvider(nullptr);
    m_pSplitTimes.reset(provider);
    // While the signal is lost the new provider is kept but not handed over; the next
    // short-circuit call with a low enough level connects it.
    if (!m_bSignalLost) m_oSplitTimeController.SetDataProvider(provider);
}

void NavigatorMapView::OnShortCircuit(bool /*active*/, float level)
{
    // The comparison is strict: with a threshold of 0.5, level 0.5 keeps the signal and 0.6 loses
    // it. A later call with a lower level undoes every step below.
    m_bSignalLost = level > m_fThreshold;
    m_oTrackMap.SetMarkersShown(!m_bSignalLost);
    m_oTrackMap.SetRotating(!m_bSignalLost);
    m_oSplitTimeController.SetDataProvider(m_bSignalLost ? nullptr : m_pSplitTimes.get());
    m_oLostSignal.SetVisible(m_bSignalLost);
}
