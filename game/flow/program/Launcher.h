// The program's start and end: shows the launcher's dialog, mounts the archives, fills the
// engine's parameters from the launcher's choices, brings the engine up with the game as its
// behaviour and runs the main loop; at the end it lets the devices go and ends the process.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Engine.h"

namespace ZUN {
class RealInputDevices;
}

class CLauncher {
public:
    // What Start answers.
    static constexpr int kStarted = 1;
    static constexpr int kNotStarted = -1;

    CLauncher();
    CLauncher(const CLauncher&) = delete;
    CLauncher& operator=(const CLauncher&) = delete;
    // The engine outlives the launcher: the process ends before it would be deleted.
    ~CLauncher();

    // Makes the engine object; false when it cannot be made.
    bool Init();
    // The launcher's dialog with the engine's device list: 1 play, 2 quit.
    int ShowDialog();
    // Brings the engine up; kNotStarted when a step failed (GetFailedStep names it).
    int Start();
    int Run(const ZUN::SRunOptions& options);
    // Stops the audio, lets the display device go, releases the application's resources and
    // ends the process with `exitCode`; returns 1 only when there was no engine.
    int Shutdown(int exitCode);

    // Deletes the engine with the game behaviour it holds (tests, after an end that returned).
    void DestroyEngine();

    ZUN::CEngine* GetEngine() const { return m_pEngine; }
    // Whether Start makes the game's window (the program's factory draws the device in it)
    // rather than the recording device alone.
    void SetGameWindow(bool window) { m_bGameWindow = window; }
    // Whether the launcher may show its window before the game ("--no-window" says it may
    // not: its dialog then plays at once, without a window, and the game's window is centred).
    void SetLauncherWindowAllowed(bool allowed) { m_bLauncherWindowAllowed = allowed; }
    const std::string& GetFailedStep() const { return m_failedStep; }
    // Lets the window's keyboard, pads and wheels go (their poll, rumble and forces, the keys
    // held): every way the process ends calls it first, as the end runs no destructors.
    static void CloseInputDevices();

private:
    bool StartEngine();
    void UseApplicationDataFolder();
    bool AddGameBehaviour();
    void InitAudio(int32_t voices, bool mute);
    void OpenInputDevices();

    ZUN::CEngine* m_pEngine = nullptr;
    int32_t m_iVSync = 1;
    bool m_bGameWindow = false;
    // PLAY was pressed in the launcher's window: the game's window takes the launcher's place.
    bool m_bLauncherPlayed = false;
    bool m_bLauncherWindowAllowed = true;
    std::string m_failedStep;
    // The real devices of the window mode, told the window's events.
    std::unique_ptr<ZUN::RealInputDevices> m_pInput;
};
