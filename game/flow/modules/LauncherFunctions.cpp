/*
 * Routes launcher calls through one process-wide table pointer that is never null, as it starts at
 * and falls back to the Startdeck table.
 */
#include "game/flow/modules/LauncherFunctions.h"

#include "startdeck/Startdeck.h"

namespace {

// Entries are positional, and several share one signature, so a swapped pair would still compile.
const LauncherFunctions kStartdeck = {
    &ShowConfigurationDialog, &GetGameSettingsStruct,    &GetVideoDeviceResolution,
    &GetVideoVSyncState,      &GetVideoWindowedState,    &GetVideoDeviceRefreshRate,
    &GetVideoMultiSampleQuality, &GetAudioVoices,        &GetAudioMute,
    &GetApplicationDataPath,  &StartdeckSetArguments,    &GetLanguageID,
    &GetSpeakersConfiguration,
};

const LauncherFunctions* g_table = &kStartdeck;

} // namespace

const LauncherFunctions& GetLauncherFunctions() { return *g_table; }

void SetLauncherFunctions(const LauncherFunctions* table) { g_table = table ? table : &kStartdeck; }
