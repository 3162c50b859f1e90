/*
 * Hands the ended frame to each member watch in turn, then to three static reports that are fed
 * here but not printed here. Print lets the same members write their lines in the same order. The
 * class is reached through the maker registered at the bottom.
 */
#include "game/flow/reports/FrameWatches.h"

#include <memory>

#include "game/flow/program/ProgramReportLines.h"
#include "game/flow/reports/CarSetupRunReport.h"
#include "game/flow/reports/RaceCarPaintRunReport.h"
#include "game/flow/reports/TournamentPagesWatch.h"
#include "platform/render/Engine.h"

void FrameWatches::Start(ZUN::CEngine& engine)
{
    m_drawnFrames.Install(engine);
    m_pageTexts.Install();
}

void FrameWatches::OnFrame(ZUN::CEngine& engine)
{
    m_drawnFrames.OnFrame(engine);
    m_heardSounds.OnFrame();
    m_music.OnFrame();
    m_hud.OnFrame(engine.GetRenderDevice());
    m_inRacePages.OnFrame();
    m_eventPages.OnFrame();
    m_focus.OnFrame(engine);
    m_legals.OnFrame();
    m_pageTexts.OnFrame();
    CarSetupRunReport::OnFrame();
    RaceCarPaintRunReport::OnFrame();
    TournamentPagesWatch::OnFrame();
}

void FrameWatches::Print(ZUN::CEngine& engine, std::FILE* out)
{
    // The order matters: the watch comes off the engine first, the baseline is timed next, and
    // Print follows because it tells the costs against that baseline.
    m_drawnFrames.Uninstall(engine);
    // The yardstick the frames' costs are told in, drawn in the same window.
    m_drawnFrames.TimeBaseline(engine, 120);
    m_drawnFrames.Print(out);
    m_heardSounds.Print(out);
    m_music.Print(out);
    m_hud.Print(out);
    m_inRacePages.Print(out);
    m_eventPages.Print(out);
    m_focus.Print(out);
    m_legals.Print(out);
    m_pageTexts.Print(out);
}

namespace {

std::unique_ptr<IProgramRunWatch> MakeFrameWatches() { return std::make_unique<FrameWatches>(); }

// Kept for its initializer's side effect, which registers the maker.
const bool s_frameWatchesAdded = ProgramReportLines::AddRunWatch(&MakeFrameWatches);

} // namespace
