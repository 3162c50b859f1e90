// The launcher library's process-wide state: whether a dialog has ended with "play", the
// kept copy of the settings record and the kept paths, and the answers the game asks for.
#pragma once
#include "startdeck/core/LauncherSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZUN {
struct DevicesInfo;
}

namespace Startdeck {

class CLauncherDialog;
struct LaunchOptions;

// The game's language index for a Windows primary language id (0, English, for any id
// without one).
int GameLanguageIndex(int windowsLanguageId);
// 0 "Mono", 1 "Stereo", 2 "Headphones", 3 "Surround", 4 "5.1", 5 "7.1", -1 anything else.
int SpeakerConfigurationIndex(std::string_view text);

class CStartdeckApp {
public:
    CStartdeckApp();

    // The one instance behind the library's exported functions.
    static CStartdeckApp& Instance();

    // 1 play, 2 quit. With the low byte of `skipFlag` set the dialog is not run: the result
    // is 1 and the record stays fresh.
    int ShowConfigurationDialog(int skipFlag, const ZUN::DevicesInfo* devices);

    // The switches the run without a window takes; until set, the process's own command line.
    void SetArguments(std::vector<std::string> args) { m_args = std::move(args); }

    // Shows the dialog in a window and returns its result, or nothing when no window can be
    // opened (the run then goes on without one). Installed by the library's window front end.
    using WindowRunner = std::function<std::optional<int>(CLauncherDialog& dialog, const LaunchOptions& options)>;
    void SetWindowRunner(WindowRunner runner) { m_windowRunner = std::move(runner); }

    // A dialog has ended with "play" and the INI path is known; otherwise shows the message
    // that the dialog must run first.
    bool CheckReady() const;
    const LauncherSettings* GameSettings() const;

    bool ReadIniInt(const char* section, const char* key, int defaultValue, int* out) const;
    bool GetLanguageID(int* out) const;
    bool GetVideoDeviceResolution(int* width, int* height) const;
    bool GetSpeakersConfiguration(int* out) const;
    // Copies the folder path's bytes (no terminator) to *buffer when buffer and *buffer are
    // given, and always stores the byte count in *length.
    bool GetApplicationDataPath(char** buffer, int* length) const;

    bool IsReady() const { return m_bReady; }

private:
    WindowRunner m_windowRunner;
    bool m_bReady = false;
    LauncherSettings m_kept;
    std::string m_iniPath;
    std::string m_folderPath;
    std::optional<std::vector<std::string>> m_args;
};

} // namespace Startdeck
