// The turbine sound: its script, samples, boost-driven curves, dump valve and culling.
#include "game/audio/TurbineSound.h"

#include <cstddef>
#include <cstring>

#include "game/audio/SoundComponent.h"
#include "game/audio/SoundScripts.h"
#include "game/audio/WaveFormScript.h"
#include "libs/iolib/RWStruct.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/Sound3D.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WaveForm.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

// The turbine script's main structure as the struct reader fills it.
struct TurbineMainRecord {
    char szDictionaryName[SoundScripts::kMaxName + 1];
    int32_t uiWaveForms;
    float distances[6]; // min, max; TV min, max; AI min, max
    float fTurbinePosOffset;
    int32_t fDumpvalveSampleIndex;
};

// Builds the field table on the first call and keeps it in static storage, because the description
// returned holds a pointer into it.
const RWStructDescription& TurbineMainDescription()
{
    static const auto fields = [] {
        struct Table {
            // The size must match both the number of add calls (1 + 1 + 6 + 1 + 1) and the 10 in
            // the description below; a new field changes all three.
            RWFieldDescriptor f[10];
        } t{};
        int n = 0;
        auto add = [&](const char* name, int32_t type, size_t offset, int32_t count) {
            RWFieldDescriptor& f = t.f[n++];
            // The table starts zeroed, so copying one character less than the field holds leaves a
            // terminator even for a name that is cut.
            std::strncpy(f.szName, name, sizeof(f.szName) - 1);
            f.eType = type;
            f.iOffset = int32_t(offset);
            f.iCount = count;
        };
        using F = RWFieldDescriptor;
        add("szDictionaryName", F::kText, offsetof(TurbineMainRecord, szDictionaryName), SoundScripts::kMaxName + 1);
        add("uiWaveForms", F::kInt, offsetof(TurbineMainRecord, uiWaveForms), 1);
        const char* const distanceKeys[6] = {"fMinDist", "fMaxDist", "fMinDistTV", "fMaxDistTV", "fMinDistAI",
                                             "fMaxDistAI"};
        // The keys must stand in the order of the record's distances array: "fMaxDistTV" has i = 3
        // and lands 12 bytes into it.
        for (int i = 0; i < 6; ++i)
            add(distanceKeys[i], F::kFloat, offsetof(TurbineMainRecord, distances) + size_t(i) * sizeof(float), 1);
        add("fTurbinePosOffset", F::kFloat, offsetof(TurbineMainRecord, fTurbinePosOffset), 1);
        add("fDumpvalveSampleIndex", F::kInt, offsetof(TurbineMainRecord, fDumpvalveSampleIndex), 1);
        return t;
    }();
    static const RWStructDescription description = {int32_t(sizeof(TurbineMainRecord)), 10, fields.f};
    return description;
}

bool IsInvalidTurbineName(const std::string& name) { return name.empty() || ZUN::EqualsNoCaseAscii(name.c_str(), "Invalidname!"); }

// Null for a flat sound and for a null pointer alike, so callers need no check of their own before
// the cast.
CXR_Sound3D* TurbineAs3D(CXR_Sound* sound) { return dynamic_cast<CXR_Sound3D*>(sound); }

ZUN::GVector3 Vector(const float* v) { return ZUN::GVector3{v[0], v[1], v[2]}; }

} // namespace

// Reads the main structure, then one record per wave form from the same open slot, and then makes
// the sounds. False means a disabled audio system, a name that stands for no sound, a script that
// does not open or a sound library that cannot be had; in the last case the values read stay in
// the object.
bool TurbineSound::ReadScript(const char* fileName, bool /*insist*/)
{
    if (CXR_AudioManager::IsAudioDisabled() || !SoundScripts::NamesScript(fileName)) return false;
    scriptFile = fileName;
    CRWStruct reader;
    const int slot = reader.Open(fileName, false);
    if (slot < 0) return false;
    TurbineMainRecord main{};
    // The record starts from the current values, so a field the read leaves untouched goes back
    // unchanged.
    SoundScripts::CopyName(main.szDictionaryName, szDictionaryName.c_str());
    main.uiWaveForms = uiWaveForms;
    const float distances[6] = {fMinDist, fMaxDist, fMinDistTV, fMaxDistTV, fMinDistAI, fMaxDistAI};
    std::memcpy(main.distances, distances, sizeof distances);
    main.fTurbinePosOffset = fTurbinePosOffset;
    main.fDumpvalveSampleIndex = fDumpvalveSampleIndex;
    reader.Read(slot, &main, TurbineMainDescription());
    // The text field may come back filled to its last character, so the terminator is forced
    // before it becomes a string.
    main.szDictionaryName[SoundScripts::kMaxName] = '\0';
    szDictionaryName = main.szDictionaryName;
    // More wave forms than the turbine holds are not read; a negative count reads none.
    uiWaveForms = main.uiWaveForms < 0 ? 0 : main.uiWaveForms > kMaxWaveForms ? kMaxWaveForms : main.uiWaveForms;
    fMinDist = main.distances[0], fMaxDist = main.distances[1];
    fMinDistTV = main.distances[2], fMaxDistTV = main.distances[3];
    fMinDistAI = main.distances[4], fMaxDistAI = main.distances[5];
    fTurbinePosOffset = main.fTurbinePosOffset;
    fDumpvalveSampleIndex = main.fDumpvalveSampleIndex;
    WaveFormRecord record;
    for (int i = 0; i < uiWaveForms; ++i) {
        const std::string name = "TurbineSound::WaveForm" + std::to_string(i);
        // A wave form from an earlier read is reused and takes the new settings.
        if (!waveForms[i]) waveForms[i] = new CXR_WaveForm(name.c_str());
        WaveFormScript::Read(reader, slot, record);
        WaveFormScript::Apply(record, *waveForms[i], true, true);
    }
    // Closed before the sounds are set up, so a failure there does not leave the slot open.
    reader.Close(slot);
    if (!SetupSounds(szDictionaryName.c_str())) return false;
    // Has to follow SetupSounds, because the scaling needs the base frequency of the sounds bound
    // there.
    RescaleFrequencyPoints();
    return true;
}

// Gets the sound library once and makes the sounds once; a later call finds soundsReady set and
// returns true without making them again. The wave forms and the dump valve index must be in place
// before the first call, since the sounds are made from them.
bool TurbineSound::SetupSounds(const char* dictionaryName)
{
    szDictionaryName = dictionaryName ? dictionaryName : "";
    if (IsInvalidTurbineName(szDictionaryName)) return false;
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (!soundLib && audio) soundLib = audio->CreateSoundLib(szDictionaryName.c_str(), true, false, nullptr);
    if (!soundLib) return false;
    if (soundsReady) return true;
    // Set ahead of the loop: a missing template leaves its sound null and does not make the setup
    // fail.
    soundsReady = true;
    if (uiWaveForms > kMaxWaveForms) uiWaveForms = kMaxWaveForms;
    // A negative index means the script has no dump valve.
    if (fDumpvalveSampleIndex >= 0)
        if (CXR_SoundTemplate* source = soundLib->GetSoundTemplate(fDumpvalveSampleIndex))
            dumpValveSound = source->CreateSound();
    for (int i = 0; i < uiWaveForms; ++i) {
        if (!waveForms[i]) continue;
        if (waveForms[i]->soundIndex >= 0)
            if (CXR_SoundTemplate* source = soundLib->GetSoundTemplate(waveForms[i]->soundIndex))
                sounds[i] = source->CreateSound();
        if (sounds[i]) {
            sounds[i]->SetLooping(true);
            if (CXR_Sound3D* placed = TurbineAs3D(sounds[i])) {
                // The focused car's distances serve as the start; SetTVMode replaces them with the
                // TV or AI pair.
                placed->SetMaxDist(fMaxDist);
                placed->SetMinDist(fMinDist);
            }
        }
        waveForms[i]->BindSound(sounds[i], true);
    }
    return true;
}

// Hands each wave form's frequency points and its sound's base frequency to the script helper.
// Wave forms without a sound are skipped, as they have no base frequency. Clone leaves this step
// out because its copies already carry rescaled points.
void TurbineSound::RescaleFrequencyPoints()
{
    for (int i = 0; i < uiWaveForms && i < kMaxWaveForms; ++i) {
        CXR_WaveForm* waveForm = waveForms[i];
        if (!waveForm || waveForm->soundIndex < 0 || !waveForm->GetSound()) continue;
        WaveFormScript::RescaleFrequencyPoints(*waveForm, float(waveForm->GetSound()->GetBaseFrequency()));
    }
}

// False without an owner too; Update therefore tests for a missing owner separately, while
// SetTVMode then takes the AI distances.
bool TurbineSound::OwnerHighlighted() const { return owner && owner->m_bIsHighlighted; }

// Settles first whether the car is in range, then either drives the dump valve and the wave forms
// from the turbo state or silences them once on leaving. Position and velocity must each point to
// three floats.
void TurbineSound::Update(const float* position, const float* velocity, int elapsedMs)
{
    const ZUN::GVector3 pos = Vector(position);
    const ZUN::GVector3 vel = Vector(velocity);
    const ZUN::CSoundListener* listener = CXR_AudioManager::GetListener();
    wasInRange = inRange;
    // The focused car, or a turbine without an owner, is in range at whatever distance.
    if (!owner || OwnerHighlighted()) {
        justLeftRange = false;
        inRange = true;
    } else {
        // Stays 0 without a listener, which counts as in range.
        float d2 = 0.0f;
        if (listener) {
            const float* l = listener->GetPosition();
            const float dx = l[0] - pos.x, dy = l[1] - pos.y, dz = l[2] - pos.z;
            d2 = dx * dx + dy * dy + dz * dz;
        }
        // Squares are compared to spare the root: with a cull distance of 50, an offset of (30,
        // 40, 10) gives 2600 against 2500 and is out of range.
        if (d2 > cullDistance * cullDistance) {
            // Raised on the change from in range to out of range, so the silencing below runs once
            // and not on every frame spent far away.
            if (inRange) justLeftRange = true;
            inRange = false;
        } else {
            inRange = true;
        }
    }
    // A negative time counts as 0; cast directly it would wrap to a huge step.
    const uint32_t ms = elapsedMs > 0 ? uint32_t(elapsedMs) : 0u;
    if (inRange) {
        justLeftRange = false;
        // While disabled nothing below is touched: sounds are neither moved nor stopped here.
        if (!enabled) return;
        if (fDumpvalveSampleIndex >= 0 && dumpValveSound) {
            if (CXR_Sound3D* placed = TurbineAs3D(dumpValveSound)) {
                placed->SetPos(pos);
                placed->SetVel(vel);
            }
            // Repeated each frame with the level of the last blow-off, so a change of the view's
            // or the limiter's attenuation reaches a valve that is still sounding.
            dumpValveSound->SetGain(popOffAttenuator * dumpValveGain * limiterAttenuator, false);
            // A blow-off while the valve still sounds is not heard again.
            if (turbo.blowOff && !dumpValveSound->IsPlaying()) {
                // Kept for the following frames, which compute the gain from it. A level of 0.8
                // with a pop-off attenuator of 0.5 and a limiter of 1 plays at 0.4.
                dumpValveGain = turbo.blowOffLevel;
                dumpValveSound->SetGain(turbo.blowOffLevel * popOffAttenuator * limiterAttenuator, false);
                dumpValveSound->Play();
            }
            dumpValveSound->Update(ms, false);
        }
        // Inside the car the turbine sits by the listener; outside, by the car.
        ZUN::GVector3 reference = pos;
        // Used as the direction of the offset when there is no listener.
        ZUN::GVector3 front{0.0f, 0.0f, 1.0f};
        if (listener) {
            const float* f = listener->GetFront();
            front = ZUN::GVector3{f[0], f[1], f[2]};
            if (view == 3 || view == 4 || view == 10) reference = Vector(listener->GetPosition());
        }
        for (CXR_WaveForm* waveForm : waveForms) {
            if (!waveForm) continue;
            waveForm->SetEnabled(enabled);
            waveForm->SetGainLimiter(limiterAttenuator);
            waveForm->SetGainGlobalWeight(turbineAttenuator);
            // The boost ratio reads both curves, so loudness and pitch rise and fall together as
            // the script shapes them.
            waveForm->SetGainInput(turbo.turboRatio);
            waveForm->SetFreqInput(turbo.turboRatio);
            if (CXR_Sound* sound = waveForm->GetSound()) {
                if (CXR_Sound3D* placed = TurbineAs3D(sound)) {
                    // The offset runs along the listener's view direction, not the car's: an
                    // offset of 2 with a front of (0, 0, 1) puts the sound two units further along
                    // z than the reference.
                    placed->SetPos(ZUN::GVector3{reference.x + front.x * fTurbinePosOffset,
                                                 reference.y + front.y * fTurbinePosOffset,
                                                 reference.z + front.z * fTurbinePosOffset});
                    placed->SetVel(vel);
                }
                sound->Update(ms, false);
            }
            waveForm->Update(ms);
        }
        return;
    }
    // Reached out of range only; clearing the flag at the end leaves the following frames with
    // nothing to do.
    if (justLeftRange) {
        if (dumpValveSound && dumpValveSound->IsPlaying()) dumpValveSound->Stop();
        for (CXR_WaveForm* waveForm : waveForms)
            if (waveForm) waveForm->SetEnabled(false);
        justLeftRange = false;
    }
}

// Sets the distances on the placed sounds, the flat ones being left alone. Mind the order of the
// arguments: the maximum comes first.
void TurbineSound::ApplyDistances(float maxDist, float minDist, bool setCull)
{
    bool any3D = false;
    for (CXR_WaveForm* waveForm : waveForms)
        if (waveForm)
            if (CXR_Sound3D* placed = TurbineAs3D(waveForm->GetSound())) {
                placed->SetMaxDist(maxDist);
                placed->SetMinDist(minDist);
                any3D = true;
            }
    // The cull range follows the audible range, but only when a wave form has a placed sound; the
    // dump valve does not count, and a flat turbine keeps its earlier cull distance.
    if (setCull && any3D) cullDistance = maxDist;
    if (CXR_Sound3D* placed = TurbineAs3D(dumpValveSound)) {
        placed->SetMaxDist(maxDist);
        placed->SetMinDist(minDist);
    }
}

// TV mode goes before the focus, and the focus before the AI pair. The highlight is read at the
// time of the call, so a change of focus takes effect on the distances with the next call.
void TurbineSound::SetTVMode(bool tv)
{
    if (tv)
        ApplyDistances(fMaxDistTV, fMinDistTV, true);
    else if (!OwnerHighlighted())
        ApplyDistances(fMaxDistAI, fMinDistAI, true);
    else
        ApplyDistances(fMaxDist, fMinDist, true);
}

void TurbineSound::SetCulled(bool isCulled)
{
    if (isCulled) {
        // With both flags cleared, an Update that finds the car still out of range sees no change
        // and does not silence it a second time.
        justLeftRange = false;
        inRange = false;
        // Sounds are stopped on the change to culled; repeating the call while culled stops
        // nothing again.
        if (!culled) {
            if (dumpValveSound) dumpValveSound->Stop();
            for (int i = kMaxWaveForms - 1; i >= 0; --i)
                if (waveForms[i]) waveForms[i]->SetEnabled(false);
        }
    }
    // Lifting the cull starts nothing by itself: the next Update in range enables the wave forms
    // again.
    culled = isCulled;
}

// Silences the sounds but leaves the enabled and range state alone, so a later Update in range
// switches the wave forms back on if the turbine is enabled.
void TurbineSound::Stop()
{
    for (CXR_WaveForm* waveForm : waveForms)
        if (waveForm) waveForm->SetEnabled(false);
    if (fDumpvalveSampleIndex >= 0 && dumpValveSound && dumpValveSound->IsPlaying()) dumpValveSound->Stop();
}

CXR_WaveForm* TurbineSound::GetWaveForm(int index) const
{
    return index >= 0 && index < kMaxWaveForms ? waveForms[index] : nullptr;
}

// Returns a new turbine that the caller owns, with the same settings and state but its own wave
// forms and sounds. The script is not read again.
TurbineSound* TurbineSound::Clone() const
{
    auto* clone = new TurbineSound(m_name.c_str());
    clone->owner = owner;
    clone->turbo = turbo;
    clone->uiWaveForms = uiWaveForms;
    clone->fTurbinePosOffset = fTurbinePosOffset;
    clone->fMinDist = fMinDist, clone->fMaxDist = fMaxDist;
    clone->fMinDistTV = fMinDistTV, clone->fMaxDistTV = fMaxDistTV;
    clone->fMinDistAI = fMinDistAI, clone->fMaxDistAI = fMaxDistAI;
    clone->cullDistance = cullDistance;
    clone->inRange = inRange;
    clone->wasInRange = wasInRange;
    clone->justLeftRange = justLeftRange;
    clone->culled = culled;
    clone->enabled = enabled;
    clone->limiterAttenuator = limiterAttenuator;
    clone->turbineAttenuator = turbineAttenuator;
    clone->view = view;
    clone->popOffAttenuator = popOffAttenuator;
    clone->szDictionaryName = szDictionaryName;
    clone->scriptFile = scriptFile;
    for (int i = 0; i < kMaxWaveForms; ++i)
        if (waveForms[i]) clone->waveForms[i] = WaveFormScript::Copy(*waveForms[i], "Trubine - Cloned WF");
    // Needed before SetupSounds, which makes the clone's dump valve sound from this index; the
    // wave forms above are copied first for the same reason.
    clone->fDumpvalveSampleIndex = fDumpvalveSampleIndex;
    // Sounds of its own from the same library; the points were rescaled in the source.
    clone->SetupSounds(szDictionaryName.c_str());
    return clone;
}

// Stops the sounds while their library still exists, and only then gives the library back. The
// sounds are dropped here, not deleted, whereas the wave forms are deleted. Each pointer is
// cleared, so a second call finds nothing to do.
void TurbineSound::Release()
{
    for (CXR_Sound*& sound : sounds) {
        if (sound) sound->Stop();
        sound = nullptr;
    }
    if (dumpValveSound) dumpValveSound->Stop();
    dumpValveSound = nullptr;
    if (soundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(soundLib);
    soundLib = nullptr;
    for (CXR_WaveForm*& waveForm : waveForms) {
        delete waveForm;
        waveForm = nullptr;
    }
}
