/*
 * Holds the player's settings and pushes them into the audio, input and language systems. The
 * constructor takes its starting values from the launcher, and ApplyStartup later loads the input
 * maps once and applies everything. Live values sit in m_current, m_controllers and the volume
 * fields; the m_saved counterparts are the reference for detecting changes and follow through
 * CommitSaved after a load. The language is the exception: SetLanguage updates its saved copy at
 * once, so the block copies step around it. Serialize runs the same field sequence for reading and
 * writing, and a successful read ends in ApplyAll.
 */
#include "game/flow/modules/DUNSettings.h"

#include <cstring>

#include "game/flow/modules/LauncherFunctions.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceSwitcher.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/RWStruct.h"
#include "libs/iolib/RamDrive.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/StreamPlayer.h"
#include "libs/text/TextFileIo.h"
#include "libs/zunutils/DataRoot.h"
#include "platform/engine/InputManager.h"
#include "startdeck/core/LauncherSettings.h"

namespace {

// The current settings object, not owned: the constructor sets it and the destructor clears it.
CDUNSettings* g_settings = nullptr;

// One record of the language file.
struct LanguageEntry {
    // The text may fill all 64 bytes without a terminator, so ReadLanguageFile ends it itself
    // before use.
    char szDir[64];
    int32_t dwLangCode;
    int32_t iKmUnit;
};
// Each row ties a field name to its place in LanguageEntry. The last value is the capacity of 64
// for the text and 1 for a number.
const RWFieldDescriptor kLanguageFields[] = {
    {"szDir", RWFieldDescriptor::kText, int32_t(offsetof(LanguageEntry, szDir)), nullptr, int32_t(sizeof(LanguageEntry::szDir))},
    {"dwLangCode", RWFieldDescriptor::kInt, int32_t(offsetof(LanguageEntry, dwLangCode)), nullptr, 1},
    {"iKmUnit", RWFieldDescriptor::kInt, int32_t(offsetof(LanguageEntry, iKmUnit)), nullptr, 1},
};
// The 3 is the number of rows above and has to grow with them.
const RWStructDescription kLanguageRecord = {int32_t(sizeof(LanguageEntry)), 3, kLanguageFields};

// A missing context gives a null stream, on which each Serialize here returns without doing
// anything.
SaveSystem::BufferStream* StreamOf(SaveSystem::SerializeContext* context)
{
    return context ? context->pStream : nullptr;
}

void Byte(SaveSystem::BufferStream& stream, const char* name, uint8_t& value) { stream.SerializeUInt8(name, &value); }

} // namespace

CDUNSettings::SControllerConfig::~SControllerConfig()
{
    // The buffer belongs to this configuration and came from the aligned allocator, so it has to
    // go back through the matching call.
    if (m_pBuffer) MemFreeAligned(m_pBuffer);
}

// Allocated on first need and zeroed, so that saving it whole writes no stray memory. Null when
// the allocation fails; the next call then tries again.
uint8_t* CDUNSettings::SControllerConfig::EnsureBuffer()
{
    if (!m_pBuffer) {
        m_pBuffer = static_cast<uint8_t*>(MemAllocAligned(kBufferSize, 32));
        if (m_pBuffer) std::memset(m_pBuffer, 0, kBufferSize);
    }
    return m_pBuffer;
}

// Copies the player's choices alone. The buffer, the action map name and the pad stay with each
// object: sharing the buffer pointer would have both destructors free it.
void CDUNSettings::SControllerConfig::CopyFrom(const SControllerConfig& other)
{
    m_iControllerCfg = other.m_iControllerCfg;
    m_iNotVibration = other.m_iNotVibration;
    std::memcpy(m_oSteeringParam, other.m_oSteeringParam, sizeof m_oSteeringParam);
}

// Compares the same three members that CopyFrom copies, so a copy is equal to its source. Changed
// key bindings do not count as a difference here.
bool CDUNSettings::SControllerConfig::Equals(const SControllerConfig& other) const
{
    return m_iControllerCfg == other.m_iControllerCfg && m_iNotVibration == other.m_iNotVibration &&
           std::memcmp(m_oSteeringParam, other.m_oSteeringParam, sizeof m_oSteeringParam) == 0;
}

// One path for all stream modes: when saving, the live bindings are fetched from the input manager
// first; when reading, they are handed back to it after the size has been checked.
void CDUNSettings::SControllerConfig::Serialize(SaveSystem::SerializeContext* context)
{
    SaveSystem::BufferStream* stream = StreamOf(context);
    if (!stream) return;
    if (!EnsureBuffer()) {
        stream->Fail(SaveSystem::BufferStream::kErrorFormat, "controller configuration: no buffer");
        return;
    }
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    const bool reading = stream->GetMode() == SaveSystem::BufferStream::kModeRead;
    // The first GetPrivateData call, with no buffer, asks for the size alone; the second one
    // copies the bytes.
    size_t kept = 0;
    if (!reading && stream->GetMode() != SaveSystem::BufferStream::kModeCheck && input && m_szActionMap &&
        input->GetPrivateData(m_szActionMap, m_iPad, nullptr, 0, &kept)) {
        // The bindings of the configured map as they are now, the bytes past them zero. (A
        // configuration without its map keeps the bytes it holds.)
        std::memset(m_pBuffer, 0, kBufferSize);
        if (kept > kBufferSize || !input->GetPrivateData(m_szActionMap, m_iPad, m_pBuffer, kBufferSize, &kept)) {
            stream->Fail(SaveSystem::BufferStream::kErrorFormat, "controller private data larger than its buffer");
            m_uiBufferSize = 0;
        } else {
            m_uiBufferSize = uint32_t(kept);
        }
    }
    // Read into a local, so a size that is too large never reaches m_uiBufferSize.
    uint32_t size = m_uiBufferSize;
    stream->SerializeInt("m_uiBufferSize_WIP", &size);
    // The full buffer goes through whatever the size says, so the fields behind it stay at the
    // same distance for a pad with few bindings or many.
    stream->SerializeRaw("m_pBuffer_WIP", m_pBuffer, kBufferSize);
    if (reading) {
        // More private data than the buffer holds cannot have been written by the game.
        if (size > kBufferSize) {
            stream->Fail(SaveSystem::BufferStream::kErrorFormat, "controller private data size");
        } else {
            m_uiBufferSize = size;
            // The kept bindings go back to their map; bytes the map refuses fail the load.
            // (The stream keeps the text it is given: a fixed one.)
            if (size > 0 && input && m_szActionMap && !stream->HasFailed() &&
                !input->SetPrivateData(m_szActionMap, m_iPad, m_pBuffer, size))
                stream->Fail(SaveSystem::BufferStream::kErrorFormat, "controller private data the map refuses");
        }
    }
    Byte(*stream, "iNotVibration", m_iNotVibration);
    Byte(*stream, "iControllerCfg", m_iControllerCfg);
    stream->SerializeRaw("unsigned_char_oSteeringParam_WIP", m_oSteeringParam, sizeof m_oSteeringParam);
}

// Null for a pad outside 0 to kPadCount - 1. Callers pass unchecked numbers and test the pointer.
CDUNSettings::SControllerConfig* CDUNSettings::SControllerConfigContainer::Get(int pad)
{
    return pad >= 0 && pad < kPadCount ? &m_aConfigs[pad] : nullptr;
}

const CDUNSettings::SControllerConfig* CDUNSettings::SControllerConfigContainer::Get(int pad) const
{
    return pad >= 0 && pad < kPadCount ? &m_aConfigs[pad] : nullptr;
}

void CDUNSettings::SControllerConfigContainer::Serialize(SaveSystem::SerializeContext* context)
{
    SaveSystem::BufferStream* stream = StreamOf(context);
    if (!stream) return;
    // Device 0 holds the player's bindings while they are saved or loaded.
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    // Remembered now, because reading the switcher below may replace m_iPrevDevice, and the
    // exchange has to be undone with the device it was made with.
    const int32_t driving = switcher->m_iPrevDevice;
    if (input) switcher->ExchangeWithFirst(*input);
    for (SControllerConfig& config : m_aConfigs) stream->SerializeSerializable("sControllerCfg_uiPhysicPad", &config);
    // Saves made before the device was kept end here: they load, the device stays as it is.
    const bool savedWithoutDevice = stream->IsReading() && stream->ObjectEndsIntact();
    if (!savedWithoutDevice) {
        stream->SerializeSerializable("roSwitcher", switcher);
        // A pad saved that is not plugged in now leaves the race to the keyboard.
        if (stream->IsReading()) switcher->CheckAfterRead(input);
    }
    // The exchange is undone with the device it was made with. The device that pressed start
    // in this run goes on driving whatever an earlier game saved; otherwise the device read
    // from the save takes the player's bindings as a choice of the player's would.
    const int32_t read = switcher->m_iPrevDevice;
    switcher->m_iPrevDevice = driving;
    if (input) switcher->ExchangeWithFirst(*input);
    // With device 0 driving and 2 in the save, the exchange is undone for 0 and then the bindings
    // move to 2. When writing, or with a save that has no device, both values are equal and
    // nothing moves.
    if (read != driving && !switcher->m_bChosenThisRun) SwapGameInputDevice(read);
}

// Leaves out the two marks of the block, m_iLanguageFileMark and m_iChangedMark, which are
// bookkeeping and not choices. The brake value is compared exactly, which suits values that are
// copied and not computed.
bool CDUNSettings::SBlock::SameValues(const SBlock& o) const
{
    return m_iDifficultyLevel == o.m_iDifficultyLevel && m_iLanguage == o.m_iLanguage &&
           m_iNotGhostCar == o.m_iNotGhostCar && m_iNumLaps == o.m_iNumLaps && m_iNumOpponents == o.m_iNumOpponents &&
           m_iXScreenOffset == o.m_iXScreenOffset && m_iYScreenOffset == o.m_iYScreenOffset &&
           m_bAutoTransmission == o.m_bAutoTransmission && m_fAutoBrake == o.m_fAutoBrake &&
           m_bBrakeControl == o.m_bBrakeControl && m_bAutoRider == o.m_bAutoRider &&
           m_bTractionControl == o.m_bTractionControl && m_iOpponentsNumber == o.m_iOpponentsNumber &&
           m_iOpponentsLevel == o.m_iOpponentsLevel && m_bShowRacingLine == o.m_bShowRacingLine;
}

// The language file lists its records in another order than the language numbers: language 1 is
// record 4 and language 3 is record 1. Numbers from 5 up take record 0.
int CDUNSettings::LanguageRecord(uint8_t language)
{
    static constexpr int kRecords[] = {0, 4, 2, 1, 3};
    return language < 5 ? kRecords[language] : 0;
}

// Sample counts of 2, 4 and 6 become levels 1, 2 and 3. Other counts, such as 3 or 8, give level
// 0.
int32_t CDUNSettings::MultisampleLevelOf(int quality)
{
    switch (quality) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    default: return 0;
    }
}

// Starts from the defaults and lets the launcher's record switch features off. A nonzero entry
// leaves the default as it is and does not switch the feature on; without a record the defaults
// stand.
void CDUNSettings::AdjustWorldView(WorldViewSettings& view, const LauncherSettings* record, int quality)
{
    view.InitDefaults();
    view.m_iMultisample = MultisampleLevelOf(quality);
    if (record) {
        if (record->fog == 0) view.m_bEnabled = false;
        if (record->depthOfField == 0) view.m_bFeatures[0] = false;
        if (record->wetEffects == 0) {
            // Wet effects have two settings in the view, and both go off together.
            view.m_bFeatures[1] = false;
            view.m_iMode = 0;
        }
        if (record->bloom == 0) view.m_bFeatures[2] = false;
        if (record->dynamicShadows == 0) view.m_bFeatures[3] = false;
        if (record->particles == 0) view.m_bFeatures[5] = false;
        if (record->motionBlur == 0) view.m_bFeatures[6] = false;
    }
    // Set last and without condition, so the default ratio does not survive.
    view.m_fAspectRatio = 16.0f / 9.0f;
}

CDUNSettings::CDUNSettings()
{
    const LauncherFunctions& launcher = GetLauncherFunctions();
    int quality = 0;
    // A launcher function may be absent or may fail, and both cases fall back to 0. The speaker
    // and language queries below follow the same pattern with their own defaults.
    if (!launcher.GetVideoMultiSampleQuality || !launcher.GetVideoMultiSampleQuality(&quality)) quality = 0;
    AdjustWorldView(m_worldView, launcher.GetGameSettingsStruct ? launcher.GetGameSettingsStruct() : nullptr, quality);
    g_settings = this;
    IVibrationSettings::Publish(this);
    // Unknown until the first load: the first comparison finds a change.
    m_saved.m_iXScreenOffset = -1;
    m_saved.m_iYScreenOffset = -1;
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance(); audio && audio->mixer) {
        // Volumes run from 0 to 10, so this is full volume: ApplyVolumes divides by 10.
        m_iMusicVolume = m_iSoundFXVolume = m_iMenuFXVolume = m_iVoiceVolume = 10;
        int speakers = 1;
        if (!launcher.GetSpeakersConfiguration || !launcher.GetSpeakersConfiguration(&speakers)) speakers = 1;
        m_iSpeakers = uint8_t(speakers);
        m_iSoundChanged = 0;
    }
    int language = 0;
    if (!launcher.GetLanguageID || !launcher.GetLanguageID(&language)) language = 0;
    // Current and saved start equal, so SetLanguage sees no change until another language is
    // chosen. The folder is therefore read directly on the next line.
    m_current.m_iLanguage = m_saved.m_iLanguage = uint8_t(language);
    ReadLanguageFile();
}

CDUNSettings::~CDUNSettings()
{
    // A newer settings object may have taken the place by now; its pointer must not be cleared.
    if (g_settings == this) g_settings = nullptr;
    IVibrationSettings::Withdraw(this);
}

CDUNSettings* CDUNSettings::GetInstance() { return g_settings; }

// Finds the folder of the current language and makes it the active one. On failure the folder set
// before stays in force.
bool CDUNSettings::ReadLanguageFile()
{
    m_current.m_iLanguageFileMark = 0;
    CRWStruct reader;
    const int slot = reader.Open(kLanguageFile, false);
    if (slot < 0) return false;
    const int wanted = LanguageRecord(m_current.m_iLanguage);
    const int32_t count = reader.ReadCount(slot);
    bool found = false;
    LanguageEntry record{};
    // Records can only be reached by reading those in front of them: language 1 wants record 4, so
    // five are read. A file with fewer records ends the loop with found still false.
    for (int i = 0; i < count && i <= wanted; ++i) {
        record = LanguageEntry{};
        if (!reader.Read(slot, &record, kLanguageRecord)) break;
        if (i == wanted) found = true;
    }
    // A failed read leaves the loop by break, so the slot is closed on that path too.
    reader.Close(slot);
    if (!found) return false;
    record.szDir[sizeof record.szDir - 1] = '\0';
    // The folder names a part of the data: nothing outside it.
    if (!IsInsideDataRoot(record.szDir)) return false;
    std::memcpy(m_szLanguageFolder, record.szDir, sizeof m_szLanguageFolder);
    SetLanguageFolder(record.szDir);
    return true;
}

void CDUNSettings::ApplyLanguage()
{
    ReadLanguageFile();
    // The language's RAM-drive files go with it; the composed textures are registered again
    // once they exist.
    if (CXR_RamDrive* drive = CXR_RamDrive::GetInstance()) drive->UnloadCategory(3);
}

void CDUNSettings::SetLanguage(uint8_t language)
{
    // An unknown number becomes language 0 before it is stored or compared.
    if (language >= 5) language = 0;
    m_current.m_iLanguage = language;
    // Compared with the language last applied, not with the previous m_current value, so a
    // repeated call does not reload anything.
    if (language == m_saved.m_iLanguage) return;
    ApplyLanguage();
    m_iLanguageChanged = 1;
    m_saved.m_iLanguage = language;
}

void CDUNSettings::ApplyVolumes()
{
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    CXR_Mixer* mixer = audio ? audio->mixer : nullptr;
    if (!mixer) return;
    auto set = [&](int category, uint8_t volume) {
        // A missing or locked category keeps its volume. Otherwise a setting of 7 becomes a master
        // volume of 0.7.
        const CXR_MixerCategory* c = mixer->GetCategory(category);
        if (c && !c->locked) mixer->SetMasterVolume(category, float(volume) / 10.0f);
    };
    for (int category : {kSoundCategorySfx, kSoundCategoryEnvironment, kSoundCategoryEngine, kSoundCategoryEffects})
        set(category, m_iSoundFXVolume);
    set(kSoundCategoryVoice, m_iVoiceVolume);
    set(kSoundCategoryMenu, m_iMenuFXVolume);
    set(kSoundCategoryMusic, m_iMusicVolume);
    set(kSoundCategoryMusicMenu, m_iMusicVolume);
}

void CDUNSettings::ApplyStartup()
{
    // The flag is set before the work starts, so a second call does nothing.
    if (m_bStarted) return;
    m_bStarted = true;
    // The maps come before ApplyAll, because ApplyForceFeedback looks up each pad's action map and
    // skips a pad that has none.
    LoadInputMaps(kLoadMenuMaps | kLoadGameMaps);
    // Called directly, since SetLanguage inside ApplyAll returns early while the language equals
    // the saved one.
    ApplyLanguage();
    ApplyAll();
    // The first album only when there is one (asking for a missing album is reported).
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (audio && audio->streamPlayers[0]) {
        CXR_StreamPlayer* album = audio->GetAlbum(0);
        album->Stop(false);
        album->currentSong = 0;
    }
}

namespace {

// A script's text; false with the reason when it is missing or cannot be read.
bool ReadScript(const char* name, std::string& text, std::string& why)
{
    const TextFileIo::ReadResult file = TextFileIo::ReadWholeFile(name);
    if (file.status == TextFileIo::kMissing) {
        why = "missing";
        return false;
    }
    const bool read = file.status == TextFileIo::kRead;
    // The text is copied out before the file's buffer is released below. That buffer is released
    // for an unreadable file too, if there is one.
    if (read) text.assign(reinterpret_cast<const char*>(file.data), file.size);
    if (file.data) MemFreeAligned(file.data);
    if (!read) why = "unreadable";
    return read;
}

} // namespace

// Loads one script into a slot, with an optional second script for a wheel. Failures are added to
// m_startupReport, one line each; without an input manager it returns false and reports nothing.
bool CDUNSettings::LoadSlotScript(int slot, const char* script, const std::string& wheelScript, bool reload)
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) return false;
    std::string text, wheelText, why;
    if (!ReadScript(script, text, why)) {
        m_startupReport += std::string(script) + ": " + why + "\n";
        return false;
    }
    // A wheel's script that cannot be read or is refused leaves a wheel on the pad's.
    if (!wheelScript.empty() && !ReadScript(wheelScript.c_str(), wheelText, why))
        m_startupReport += wheelScript + ": " + why + "\n";
    std::string error;
    if (input->LoadActionMap(slot, text, wheelText, reload, &error)) return true;
    // A second try without the wheel's script shows which of the two is at fault. If it works, the
    // first error is reported against the wheel's script and the slot counts as loaded.
    if (!wheelText.empty()) {
        std::string padError;
        if (input->LoadActionMap(slot, text, std::string_view(), reload, &padError)) {
            m_startupReport += wheelScript + " (slot " + std::to_string(slot) + "): " + error + "\n";
            return true;
        }
        // The pad's script fails by itself as well, so its own error is the one to report.
        error = padError;
    }
    m_startupReport += std::string(script) + " (slot " + std::to_string(slot) + "): " + error + "\n";
    return false;
}

// Picks the game script for a wheel at this slot by matching the device's name against the known
// wheel configurations. Each miss along the way ends at kDefaultWheelGameScript.
std::string CDUNSettings::WheelGameScriptOf(int slot)
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    const int device = input ? input->GetSlotSource("GameActionMap", slot) : -1;
    ZUN::CInputDeviceInfo info;
    InputConfigurationManager* configurations = InputConfigurationManager::GetInstance();
    // A device of 0 or more also proves that input is not null, which the call in this condition
    // relies on.
    if (configurations && device >= 0 && device < ZUN::CInputManager::kPadCount &&
        input->GetDeviceInfos(3, device, &info)) {
        std::vector<DefaultGameControllerOptionsHelper*> wheels;
        configurations->GetWheelConfigurations(0, wheels);
        const std::u16string name = ZUN::Utf8ToUtf16(info.m_szName);
        for (const DefaultGameControllerOptionsHelper* wheel : wheels) {
            if (name != wheel->GetName()) continue;
            // A configuration that names its map rather than a script has no script of its own.
            const std::string_view script = wheel->GetKeyScript();
            // Needs at least one character in front of the ending, in upper or lower case: "a.tml"
            // passes and ".tml" alone does not.
            if (script.size() > 4 && ZUN::EqualsNoCaseAscii(script.substr(script.size() - 4), ".tml"))
                return std::string(script);
            // The first configuration with this name decides, even when it has no script.
            break;
        }
    }
    return kDefaultWheelGameScript;
}

bool CDUNSettings::LoadGameMaps(int slot, bool load)
{
    // The keyboard's slot is the last valid one.
    if (slot < 0 || slot > ZUN::CInputManager::kKeyboardDevice) return false;
    const bool keyboard = slot == ZUN::CInputManager::kKeyboardDevice;
    bool loaded = LoadSlotScript(slot, keyboard ? kKeyboardGameScript : kPadGameScript,
                                 keyboard ? std::string() : WheelGameScriptOf(slot), !load);
    // The call stands in front of the && so that the orbit script is loaded even when the game
    // script failed.
    loaded = LoadSlotScript(slot, kOrbitScript, kWheelOrbitScript, !load) && loaded;
    if (SControllerConfig* config = m_controllers.Get(slot)) {
        // From here on the pad's Serialize can fetch its bindings from the map and give them back.
        // Done even when a script failed to load.
        config->m_szActionMap = "GameActionMap";
        config->m_iPad = slot;
    }
    return loaded;
}

void CDUNSettings::LoadInputMaps(int32_t flags)
{
    // Each slot back on its own device first, so that the maps reloaded meet no swap.
    SwapGameInputDevice(0);
    // The loop includes the keyboard's slot. Its game maps are loaded whatever the flags say,
    // while a pad's depend on kLoadGameMaps.
    for (int slot = 0; slot <= ZUN::CInputManager::kKeyboardDevice; ++slot) {
        if (flags & kLoadMenuMaps) LoadSlotScript(slot, kMenuActionMapFile, std::string(), false);
        if (slot == ZUN::CInputManager::kKeyboardDevice) {
            LoadGameMaps(slot, true);
        } else if (flags & kLoadGameMaps) {
            LoadGameMaps(slot, true);
            // The second pass runs with reload set, after the first has loaded the maps.
            LoadGameMaps(slot, false);
        }
    }
    SwapGameInputDevice(ZUN::CInputManager::kKeyboardDevice);
    // Cleared last, so that a save read afterwards may still bring its own device into play: the
    // controllers' Serialize leaves the device alone while this flag is set.
    CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun = false;
}

void CDUNSettings::ApplyAll()
{
    ApplyVolumes();
    SetLanguage(m_current.m_iLanguage);
    for (int pad = 0; pad < kPadCount; ++pad) ApplyForceFeedback(pad);
}

void CDUNSettings::ApplyForceFeedback(int pad)
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    const SControllerConfig* config = m_controllers.Get(pad);
    if (!input || !config) return;
    // Looked up by map, because the game map of a pad may currently sit on another device. The
    // motors switched are those of the device the map uses now.
    const int map = input->FindActionMapForDevice("GameActionMap", pad);
    if (map < 0) return;
    input->SetPadMotorsEnabled(input->GetActionMapDevice(map), config->m_iNotVibration == 0);
}

void CDUNSettings::SetVibration(int32_t pad, bool on)
{
    SControllerConfig* config = m_controllers.Get(pad);
    if (!config) return;
    // The stored value is inverted: 0 means vibration on.
    const uint8_t off = on ? 0 : 1;
    // Only a real change asks for a save, but the settings are applied again either way.
    if (config->m_iNotVibration != off) {
        config->m_iNotVibration = off;
        m_bSavePending = true;
    }
    ApplyAll();
}

bool CDUNSettings::IsVibrationOn(int32_t pad) const
{
    const SControllerConfig* config = m_controllers.Get(pad);
    return config && config->m_iNotVibration == 0;
}

void CDUNSettings::SetCurrent(const SBlock& block, const SControllerConfigContainer& controllers)
{
    // The language goes through SetLanguage alone, so the block given must not change it or the
    // mark that belongs to its file.
    const uint8_t language = m_current.m_iLanguage, mark = m_current.m_iLanguageFileMark;
    m_current = block;
    m_current.m_iLanguage = language;
    m_current.m_iLanguageFileMark = mark;
    for (int pad = 0; pad < kPadCount; ++pad) m_controllers.m_aConfigs[pad].CopyFrom(controllers.m_aConfigs[pad]);
    // Judged against the saved copies each time, so putting a value back to what was saved clears
    // the mark again. The loop stops at the first pad that differs.
    bool same = m_current.SameValues(m_saved);
    for (int pad = 0; pad < kPadCount && same; ++pad)
        same = m_controllers.m_aConfigs[pad].Equals(m_savedControllers.m_aConfigs[pad]);
    m_current.m_iChangedMark = same ? 0 : 1;
}

void CDUNSettings::CopyToSaved()
{
    // The saved language records what SetLanguage last applied. Overwriting it with the current
    // one would hide a change that is still to be applied.
    const uint8_t language = m_saved.m_iLanguage;
    m_saved = m_current;
    m_saved.m_iLanguage = language;
    for (int pad = 0; pad < kPadCount; ++pad) m_savedControllers.m_aConfigs[pad].CopyFrom(m_controllers.m_aConfigs[pad]);
}

void CDUNSettings::CommitSaved()
{
    CopyToSaved();
    // The volumes and the speakers live outside the block, so they need their own copies. The
    // order is music, sound effects, menu, voice.
    m_iSavedVolumes[0] = m_iMusicVolume;
    m_iSavedVolumes[1] = m_iSoundFXVolume;
    m_iSavedVolumes[2] = m_iMenuFXVolume;
    m_iSavedVolumes[3] = m_iVoiceVolume;
    m_iSavedSpeakers = m_iSpeakers;
}

void CDUNSettings::Serialize(SaveSystem::SerializeContext* context)
{
    SaveSystem::BufferStream* stream = StreamOf(context);
    if (!stream) return;
    SBlock& b = m_current;
    // The sequence of these calls is the layout of the record, for reading and writing alike. The
    // language and the speakers are not part of it.
    Byte(*stream, "iDifficultyLevel", b.m_iDifficultyLevel);
    Byte(*stream, "iNotGhostCar", b.m_iNotGhostCar);
    stream->SerializeSerializable("oControllerCfg", &m_controllers);
    Byte(*stream, "iNumLaps", b.m_iNumLaps);
    Byte(*stream, "iNumOpponents", b.m_iNumOpponents);
    stream->SerializeInt16("iXScreenOffset", &b.m_iXScreenOffset);
    stream->SerializeInt16("iYScreenOffset", &b.m_iYScreenOffset);
    stream->SerializeBool("bAutoTransmission", &b.m_bAutoTransmission);
    stream->SerializeFloat("fAutoBrake", &b.m_fAutoBrake);
    stream->SerializeBool("bBrakeControl", &b.m_bBrakeControl);
    stream->SerializeBool("bAutoRider", &b.m_bAutoRider);
    stream->SerializeBool("bTractionControl", &b.m_bTractionControl);
    stream->SerializeInt16("iOpponentsNumber", &b.m_iOpponentsNumber);
    stream->SerializeInt16("iOpponentsLevel", &b.m_iOpponentsLevel);
    stream->SerializeBool("bShowRacingLine", &b.m_bShowRacingLine);
    Byte(*stream, "iMusicVolume", m_iMusicVolume);
    Byte(*stream, "iSoundFXVolume", m_iSoundFXVolume);
    Byte(*stream, "iMenuFXVolume", m_iMenuFXVolume);
    Byte(*stream, "iVoiceVolume", m_iVoiceVolume);
    if (stream->GetMode() == SaveSystem::BufferStream::kModeRead) {
        // A refused load applies nothing.
        if (stream->HasFailed()) return;
        // Applied before the commit, so that SetLanguage still compares with the earlier saved
        // language.
        ApplyAll();
        CommitSaved();
        // What was just loaded equals what is saved, so neither the block nor the sound counts as
        // changed.
        m_current.m_iChangedMark = 0;
        m_iSoundChanged = 0;
    } else if (stream->GetMode() == SaveSystem::BufferStream::kModeWrite) {
        m_iLanguageChanged = 0;
    }
}
