// The run report's watches of every drawn frame, as one watch the program runs: what the
// races drew and were heard as, the music over the whole run, the race's HUD, the pages over
// a finished or paused race, an event's pages, the input when the window lost the focus, the
// legal notices and the texts the pages drew; and, at each frame's end after them, the car
// set-ups, the race car's paint and the tournament's pages. Made for every run of the
// program (its maker is handed to ProgramReportLines when this library is loaded); read and
// printed only in a reported one.
#pragma once
#include "game/flow/program/IProgramRunWatch.h"
#include "game/flow/reports/EventPagesWatch.h"
#include "game/flow/reports/FocusWatch.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "game/flow/reports/LegalScreenWatch.h"
#include "game/flow/reports/MusicWatch.h"
#include "game/flow/reports/PageTextsWatch.h"
#include "game/flow/reports/RaceFrameWatch.h"
#include "game/flow/reports/RaceHudWatch.h"
#include "game/flow/reports/RaceSoundWatch.h"

class FrameWatches : public IProgramRunWatch {
public:
    void Start(ZUN::CEngine& engine) override;
    void OnFrame(ZUN::CEngine& engine) override;
    void Print(ZUN::CEngine& engine, std::FILE* out) override;

private:
    RaceFrameWatch m_drawnFrames;
    RaceSoundWatch m_heardSounds;
    MusicWatch m_music;
    RaceHudWatch m_hud;
    InRacePagesWatch m_inRacePages;
    EventPagesWatch m_eventPages;
    FocusWatch m_focus;
    LegalScreenWatch m_legals;
    PageTextsWatch m_pageTexts;
};
