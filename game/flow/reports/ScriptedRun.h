// The scripted run of the program: the player's inputs a script plays on the director's
// frames (with its patience on the wall clock for each wait) and the phase whose entry ends
// the main loop. One for the process, installed at this library's start-up as the program's
// run script and as the director's frame hook, so that the state of a scripted run lives
// here and not in the director or the program's entry.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "game/flow/director/IDirectorFrameHook.h"
#include "game/flow/program/IProgramRunScript.h"
#include "game/menu/testing/InputScriptPlayer.h"

class ScriptedRun : public IProgramRunScript, public IDirectorFrameHook {
public:
    static ScriptedRun& Get();

    void SetStopPhase(const std::string& phase) override;
    bool HasStoppedInPhase() const override { return m_bStoppedInPhase; }
    void SetInputScript(std::vector<FrontEnd::InputScriptStep> steps) override;
    const std::vector<std::string>& GetInputScriptLog() const override { return m_script.GetLog(); }
    const FrontEnd::InputScriptStep* GetUnmetInputScriptWait() const override { return m_script.GetUnmetWait(); }
    void SetInputScriptPatience(double seconds) override { m_patience = seconds > 0.0 ? seconds : 0.0; }
    bool HasInputScriptGivenUp() const override { return m_script.HasGivenUp(); }

    // The script's frame of inputs on the current phase's flow.
    void BeforeInvites(CGDController& director) override;
    // The script's patience, its end and the stop phase's, each of which stops `engine`.
    void AfterInvites(CGDController& director, ZUN::CEngine* engine) override;

private:
    ScriptedRun() = default;
    FrontEnd::InputScriptPlayer m_script;
    // How long, on the wall clock, the script waits for one state, and since when it waits
    // for the one it waits for now.
    double m_patience = 0.0;
    const FrontEnd::InputScriptStep* m_pWatchedWait = nullptr;
    std::chrono::steady_clock::time_point m_watchedSince;
    std::string m_stopPhase;
    bool m_bStoppedInPhase = false;
};
