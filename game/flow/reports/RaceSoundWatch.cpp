#include "game/flow/reports/RaceSoundWatch.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/flow/reports/RaceEntries.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/RaceSoundListener.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VoiceMessage.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundManager.h"
#include "libs/soundlib/Sound.h"
#include "platform/engine/XWaveBank.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "platform/render/Camera.h"

namespace {

float SoundDistance(const float* a, const ZUN::GVector3& b)
{
    const float x = a[0] - b.x, y = a[1] - b.y, z = a[2] - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

ZUN::GVector3 Along(const ZUN::GVector3& a, const ZUN::GVector3& b, float s)
{
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s};
}

// Where the race's listener should put the ears for what the race handed it this frame: a
// point on the followed car the preset names for inside and outside views (turned about for
// a look back), the camera for TV views that hear from it or when the preset hears cars from
// their camera, and otherwise out from the car towards the camera. Taken from the record, not
// from the car or camera as they stand at the end of the frame, which a long frame has moved on.
ZUN::GVector3 PlacedListener(const RaceSoundListener::Input& in, const RaceSoundListener::Preset& preset)
{
    auto onCar = [&](float upDown, float frontRear, float backFrontRear) {
        const ZUN::GVector3 raised = Along(in.carPosition, in.carUp, upDown);
        return Along(raised, in.carFront, in.lookingBack ? -(frontRear + backFrontRear) : frontRear);
    };
    switch (in.viewMode) {
    case 1:
        if (preset.UseRealListenerVehicle) return in.cameraPosition;
        return onCar(preset.MoveUpDown_ViewOutside, preset.MoveFrontRear_ViewOutside, preset.MoveFrontRear_isLookingBack);
    case 2:
        if (preset.UseRealListenerVehicle) return in.cameraPosition;
        return onCar(preset.MoveUpDown_ViewOutsideFar, preset.MoveFrontRear_ViewOutsideFar,
                     preset.MoveFrontRear_isLookingBack);
    case 3:
    case 10:
        if (preset.UseRealListenerVehicle) return in.cameraPosition;
        return onCar(preset.MoveUpDown_ViewInside, preset.MoveFrontRear_ViewInside, 0.0f);
    case 5:
    case 7:
    case 8:
    case 9: {
        if (preset.UseRealListenerTV) return in.cameraPosition;
        const ZUN::GVector3 r = Along(in.cameraPosition, in.carPosition, -1.0f);
        const float d = r.Length();
        if (d <= 0.0f) return in.carPosition;
        const float ears = d < 1.0f ? 1.0f : d > 200.0f ? 100.0f : 1.0f + (d - 1.0f) * 99.0f / 199.0f;
        return Along(in.carPosition, r, ears / d);
    }
    default:
        return Along(in.carPosition, in.carUp, 0.5f);
    }
}

std::string At(const std::string& what, float stageDistance)
{
    char text[32];
    std::snprintf(text, sizeof text, " at %.1f m", double(stageDistance));
    return what + text;
}

// How many bends a call names: its direction-and-severity words ("L4", "R6", "HairL",
// "FlatR"), one a bend; "Into", the lengths and the warnings name none.
size_t BendWords(const CodriverPacenotesController::AudioPacenoteDescriptor& note)
{
    size_t bends = 0;
    for (int i = 0; i < note.NumOfNotes && i < int(CodriverPacenotesController::kMaxNotes); ++i) {
        const std::string_view w(note.Note(size_t(i)));
        const bool side = w.size() == 2 && (w[0] == 'L' || w[0] == 'R') && w[1] >= '1' && w[1] <= '6';
        const bool named = w.size() == 5 && (w.starts_with("Hair") || w.starts_with("Flat")) && (w[4] == 'L' || w[4] == 'R');
        bends += side || named;
    }
    return bends;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
    return joined.empty() ? "none" : joined;
}

} // namespace

std::string RaceSoundWatch::VoiceName(const ZUN::ISound& voice)
{
    if (!voice.IsBound()) return "";
    if (!voice.GetBoundFile().empty()) return voice.GetBoundFile();
    const ZUN::WaveBankFile::Entry* entry = nullptr;
    ZUN::CXWaveBank::FindIndex(voice.GetBoundIndex(), &entry);
    return entry ? entry->name : "";
}

void RaceSoundWatch::OnFrame()
{
    // While the loading thread works, it may be building or taking down the race: the race
    // is read only between its works.
    if (!RaceEntriesBase::IsBetweenLoadingWorks()) return;
    const auto* race = dynamic_cast<const CRace*>(static_cast<CAbsRace*>(CurrentRace));
    const RaceFlow* flow = race ? race->GetRaceFlow() : nullptr;
    static const uint64_t s_racing = ZUN::CObjectId("Game").Get64();
    const ZUN::CSoundManager* device = ZUN::CSoundManager::GetCurrent();
    if (flow && device && flow->GetCurrentStateId() == s_racing) ReadFrame(*race, *device);
    // Past the line the co-driver still says the calls he had to say: his words are heard on
    // after the racing frames, belonging to the last call reached.
    else if (flow && device && m_heard.frames > 0) ReadCodriverWave(SpokenWave());
    if (race) ReadDrawnCamera(*race);
}

void RaceSoundWatch::ReadDrawnCamera(const CRace& race)
{
    if (&race != m_pDrawnRace) {
        m_pDrawnRace = &race;
        m_lastDrawnCamera.clear();
    }
    // Heard: the race's sounds play and its phase places the listener.
    CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance();
    if (!sounds || !sounds->IsRaceActive() || !race.GetPhaseSwitch(race.GetPhase(), CAbsRace::kSwitchListener)) return;
    // Drawn: the first of the race world's scenes begun in the frame, and its camera.
    const ZUN::CGameWorld* world = race.GetGameWorld();
    const ZUN::CCamera* drawn = nullptr;
    for (size_t i = 0; world && i < world->GetSceneListCount() && !drawn; ++i)
        if (const RenderLib::CWorldScene* scene = world->GetSceneAt(i); scene && (scene->GetFlags() & 2))
            drawn = scene->GetRenderCamera();
    cameralib::CXR_CameraMng* cameras = race.GetCameraManager();
    const cameralib::CXR_Camera* shown = cameras ? cameras->GetActiveLeafCamera() : nullptr;
    if (!drawn || !shown) return;
    const ZUN::GVector3& heard = sounds->GetListener().GetInput().cameraPosition;
    const float at[3] = {heard.x, heard.y, heard.z};
    const bool offDrawn = SoundDistance(at, drawn->GetWorldPosition()) > 0.01f;
    ++m_heard.drawnHeardFrames;
    if (offDrawn) ++m_heard.listenerOffDrawn;
    const cameralib::CXR_Camera::SXR_Params* params = shown->GetParams();
    const std::string name = params ? static_cast<const char*>(params->m_szCameraName) : "";
    if (!m_lastDrawnCamera.empty() && name != m_lastDrawnCamera) {
        m_heard.switches.push_back(m_lastDrawnCamera + " to " + name);
        if (offDrawn) ++m_heard.switchesHeardOffDrawn;
    }
    m_lastDrawnCamera = name;
}

// The wave the co-driver speaks, if any: its name and length.
std::string RaceSoundWatch::SpokenWave()
{
    std::string wave;
    if (const CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance())
        if (const CXR_SoundComponent* focus = sounds->GetFocus())
            if (const CodriverVoicePlayer* voice = focus->GetCodriverVoicePlayer())
                if (const VoiceMessage* message = voice->GetCurrentMessage())
                    if (const CXR_Sound* sound = message->GetSound(message->GetCurrentSound()); sound && sound->IsPlaying()) {
                        wave = sound->GetName();
                        if (const ZUN::ISound* played = sound->GetEngineSound()) {
                            const ZUN::WaveBankFile::Entry* entry = nullptr;
                            ZUN::CXWaveBank::FindIndex(played->GetBoundIndex(), &entry);
                            char length[32];
                            std::snprintf(length, sizeof length, " %.2f s",
                                          entry && entry->sampleRate ? double(entry->frameCount) / entry->sampleRate : 0.0);
                            if (entry) wave += length;
                        }
                    }
    return wave;
}

void RaceSoundWatch::ReadFrame(const CRace& race, const ZUN::CSoundManager& device)
{
    ++m_heard.frames;
    m_heard.mostVoices = std::max(m_heard.mostVoices, device.GetVoices().size());
    for (const ZUN::ISound* voice : device.GetVoices())
        if (voice && voice->GetState() == ZUN::ISound::kStatePlaying) {
            const std::string name = VoiceName(*voice);
            if (!name.empty()) m_heard.voices.insert(name);
        }

    const VData* player = race.GetHumanVData(0);
    CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
    const CXR_PlayComponent* play = car ? car->GetPlayComponent() : nullptr;
    const float stageDistance = play ? play->GetStageDistance() : 0.0f;
    bool crowd = false;
    for (const ZUN::ISound* voice : device.GetVoices())
        crowd = crowd || (voice && voice->GetState() == ZUN::ISound::kStatePlaying && voice->GetVolume() > 0.001f &&
                          IsCrowdWave(VoiceName(*voice)));
    // Over the stage: up to the player's finish.
    const CAbsVehicleResults* results = car ? car->GetResults() : nullptr;
    if (!results || !results->bFinish) ReadCrowd(&race, crowd, stageDistance);

    // The co-driver's calls: each call point as the co-driver reaches it.
    const auto* codriver = car ? dynamic_cast<const CodriverComponent*>(car->GetCodriverComponent()) : nullptr;
    const CodriverPacenotesController* notes = codriver ? codriver->GetPacenotesController() : nullptr;
    if (codriver != m_pCodriver) {
        m_pCodriver = codriver;
        m_lastCalled = -1;
        m_newCallList = true;
    }
    if (notes && notes->GetLastCalled() != m_lastCalled) {
        // A call point behind the last one called: the race was set up again.
        if (notes->GetLastCalled() < m_lastCalled) m_newCallList = true;
        const int before = m_newCallList ? -1 : m_lastCalled;
        m_lastCalled = notes->GetLastCalled();
        if (m_lastCalled >= 0 && size_t(m_lastCalled) < notes->GetAudioNotes().Count()) {
            const auto& note = notes->GetAudioNotes()[size_t(m_lastCalled)];
            std::string words;
            for (int i = 0; i < note.NumOfNotes; ++i) words += (words.empty() ? "" : " ") + std::string(note.Note(size_t(i)));
            m_heard.calls.push_back(At(words, stageDistance));
            if (m_newCallList || m_heard.callPoints.empty()) {
                if (!m_heard.callTiming.empty())
                    for (OpenCall& open : m_openCalls) CloseCall(open, m_heard.callTiming.back());
                m_openCalls.clear();
                m_speakingCall = -1;
                m_heard.callPoints.emplace_back();
                m_heard.callTiming.emplace_back();
            }
            m_newCallList = false;
            Heard::CallTiming& timing = m_heard.callTiming.back();
            timing.points = int(notes->GetAudioNotes().Count());
            ++timing.reached;
            timing.skipped += m_lastCalled - before - 1;
            // The corner the call is for: the stage's curve symbols stand one a bend in stage
            // order, as the calls name the bends, so the call's first bend is the symbol after
            // those of every bend the calls before it named (a call may stand before the last
            // of them begins: the next curve symbol from its point on may be a bend already
            // called). A call naming no bend (a split time's, the finish's, a crest's) is for
            // no corner.
            size_t cornerIndex = 0;
            for (int k = 0; k < m_lastCalled; ++k) cornerIndex += BendWords(notes->GetAudioNotes()[size_t(k)]);
            const size_t bends = BendWords(note);
            const CXR_PaceNoteIcon* corner =
                bends > 0 && cornerIndex < notes->GetNoteIcons().Count() ? &notes->GetNoteIcons()[cornerIndex] : nullptr;
            if (corner) {
                OpenCall open;
                // Linked bends ("R6 Into L6"): the call's last word names the last of them,
                // whose start its words must end before.
                for (int i = 0; i < note.NumOfNotes; ++i) open.words.emplace_back(note.Note(size_t(i)));
                const size_t last = std::min(cornerIndex + bends - 1, notes->GetNoteIcons().Count() - 1);
                open.corner = notes->GetNoteIcons()[last].Distance;
                ++timing.bendCalls;
                m_openCalls.push_back(open);
                // A call four behind is no longer waited for: it was cut short.
                if (m_openCalls.size() > 4 && m_speakingCall != 0) {
                    m_openCalls.erase(m_openCalls.begin());
                    if (m_speakingCall > 0) --m_speakingCall;
                }
            }
            char point[96];
            if (corner)
                std::snprintf(point, sizeof point, "%.1f (point %.1f, corner %.1f)", double(stageDistance),
                              double(note.Distance), double(corner->Distance));
            else
                std::snprintf(point, sizeof point, "%.1f (point %.1f, corner none)", double(stageDistance),
                              double(note.Distance));
            m_heard.callPoints.back().push_back(point);
            m_heard.callWaves.push_back(words + ": none");
            m_callWaves = words + ":";
        }
    }
    const std::string spoken = SpokenWave();
    ReadCodriverWave(spoken);
    ReadCallWord(spoken, stageDistance, car && car->GetPhysicsComponent() ? car->GetPhysicsComponent()->m_fSpeed : 0.0f);

    // The reverb the device plays, at each change.
    const bool on = device.GetActiveReverb() != nullptr;
    const unsigned long long preset = on ? device.GetReverbPreset() : 0;
    if (!m_reverbKnown || on != m_reverbOn || preset != m_reverbPreset) {
        m_reverbKnown = true;
        m_reverbOn = on;
        m_reverbPreset = preset;
        m_heard.reverb.push_back(At(on ? device.GetActiveReverb()->name : std::string("off"), stageDistance));
    }

    // Where the listener stands: where its view puts it for the car and camera the race
    // handed it, the race camera's eye and the player's car near it. Not from the frame the
    // finish replay starts in on: the replay's cameras have taken over (the first of them
    // placed at once), and a replay camera's listener stands where its own kind puts it
    // (ReadDrawnCamera follows those frames).
    const float* listener = const_cast<ZUN::CSoundManager&>(device).GetListener()->GetPosition();
    const cameralib::CXR_CameraMng* cameras = race.GetCameraManager();
    const bool replayed = cameras && cameras->IsInReplayMode();
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance(); sounds && !replayed) {
        RaceSoundListener& placing = sounds->GetListener();
        const float off = SoundDistance(listener, PlacedListener(placing.GetInput(), placing.GetPreset()));
        m_heard.farthestFromPlace = std::max(m_heard.farthestFromPlace, off);
        if (off > 0.01f && m_heard.framesOffPlace++ == 0) m_heard.firstFrameOffPlace = m_heard.frames;
    }
    if (const IRaceViewManager* views = race.GetRaceViewManager(); views && views->IsLoaded() && !replayed)
        m_heard.farthestFromEye = std::max(m_heard.farthestFromEye, SoundDistance(listener, views->GetEye()));
    if (const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr)
        m_heard.farthestFromCar = std::max(m_heard.farthestFromCar, SoundDistance(listener, physics->m_oReference.m_vPos));
}

void RaceSoundWatch::ReadCallWord(const std::string& wave, float stageDistance, float speed)
{
    const std::string name = wave.substr(0, wave.find(' '));
    if (wave != m_lastCallWave) {
        m_lastCallWave = wave;
        // The call whose word ended is done once its every word was heard.
        if (m_speakingCall >= 0 && size_t(m_speakingCall) < m_openCalls.size() &&
            m_openCalls[size_t(m_speakingCall)].next == m_openCalls[size_t(m_speakingCall)].words.size()) {
            if (!m_heard.callTiming.empty()) CloseCall(m_openCalls[size_t(m_speakingCall)], m_heard.callTiming.back());
            m_openCalls.erase(m_openCalls.begin() + m_speakingCall);
        }
        m_speakingCall = -1;
        // A word starts: the first call waiting for that word says it.
        for (size_t i = 0; !name.empty() && i < m_openCalls.size() && m_speakingCall < 0; ++i)
            if (m_openCalls[i].next < m_openCalls[i].words.size() && m_openCalls[i].words[m_openCalls[i].next] == name) {
                ++m_openCalls[i].next;
                m_speakingCall = int(i);
            }
    }
    if (m_speakingCall < 0) return;
    OpenCall& call = m_openCalls[size_t(m_speakingCall)];
    call.lastDistance = stageDistance;
    call.lastSpeed = speed;
}

void RaceSoundWatch::CloseCall(const OpenCall& call, Heard::CallTiming& timing)
{
    if (call.words.empty() || call.next < call.words.size()) return;
    ++timing.spoken;
    // Ahead of the bend's start, in seconds at the speed the car had at the last word (a car
    // standing still has all the time it wants: 1 m/s at least).
    const float ahead = (call.corner - call.lastDistance) / std::max(call.lastSpeed, 1.0f);
    if (ahead < 0.0f) ++timing.late;
    std::string words;
    for (const std::string& w : call.words) words += (words.empty() ? "" : " ") + w;
    if (timing.closestCall.empty() || ahead < timing.closest) {
        timing.closest = ahead;
        timing.closestCall = words;
    }
}

void RaceSoundWatch::ReadCodriverWave(const std::string& wave)
{
    if (wave == m_lastWave) return;
    m_lastWave = wave;
    if (wave.empty() || m_heard.callWaves.empty()) return;
    m_callWaves += (m_callWaves.back() == ':' ? " " : ", ") + wave;
    m_heard.callWaves.back() = m_callWaves;
}

bool RaceSoundWatch::IsCrowdWave(const std::string& name)
{
    // The stage library's crowd: its quiet murmur, its cheer and its spot cheer.
    return name == "Quiet" || name == "Cheer" || name == "Spot";
}

void RaceSoundWatch::ReadCrowd(const void* race, bool heard, float stageDistance)
{
    if (race != m_pCrowdRace) {
        m_pCrowdRace = race;
        m_heard.crowd.emplace_back();
        m_bCrowdHeard = false;
    }
    std::vector<std::pair<float, float>>& stretches = m_heard.crowd.back();
    // A stretch goes on while the car moves on by less than a frame's way (a restart or a
    // respawn begins another).
    constexpr float kMostInAFrame = 20.0f;
    if (heard && m_bCrowdHeard && !stretches.empty() && stageDistance >= stretches.back().first - kMostInAFrame &&
        stageDistance <= stretches.back().second + kMostInAFrame) {
        stretches.back().first = std::min(stretches.back().first, stageDistance);
        stretches.back().second = std::max(stretches.back().second, stageDistance);
    } else if (heard) {
        stretches.emplace_back(stageDistance, stageDistance);
    }
    m_bCrowdHeard = heard;
}

void RaceSoundWatch::Print(std::FILE* out) const
{
    const std::vector<std::string> voices(m_heard.voices.begin(), m_heard.voices.end());
    std::fprintf(out, "Qel2 race sound: %d racing frames, up to %zu voices alive, voices played %s\n", m_heard.frames,
                 m_heard.mostVoices, Joined(voices).c_str());
    std::fprintf(out, "Qel2 race calls: %s\n", Joined(m_heard.calls).c_str());
    std::string points;
    for (size_t i = 0; i < m_heard.callPoints.size(); ++i)
        points += (points.empty() ? "" : "; ") + ("race " + std::to_string(i + 1) + ": ") + Joined(m_heard.callPoints[i]);
    std::fprintf(out, "Qel2 race call points: %s\n", points.empty() ? "none" : points.c_str());
    std::string waves;
    for (const std::string& call : m_heard.callWaves) waves += (waves.empty() ? "" : "; ") + call;
    std::fprintf(out, "Qel2 race call waves: %s\n", waves.empty() ? "none" : waves.c_str());
    // The last race's calls whose last word was heard are counted as they stand at the end.
    std::vector<Heard::CallTiming> timings = m_heard.callTiming;
    if (!timings.empty())
        for (const OpenCall& open : m_openCalls) CloseCall(open, timings.back());
    std::string timing;
    for (size_t i = 0; i < timings.size(); ++i) {
        const Heard::CallTiming& t = timings[i];
        char line[256];
        std::snprintf(line, sizeof line,
                      "race %zu: %d of %d points reached, %d skipped, %d of %d bends' calls spoken whole, %d ending past their bends",
                      i + 1, t.reached, t.points, t.skipped, t.spoken, t.bendCalls, t.late);
        timing += (timing.empty() ? "" : "; ") + std::string(line);
        if (!t.closestCall.empty()) {
            std::snprintf(line, sizeof line, ", the closest %.1f s before (%s)", double(t.closest), t.closestCall.c_str());
            timing += line;
        }
    }
    std::fprintf(out, "Qel2 race call timing: %s\n", timing.empty() ? "none" : timing.c_str());
    std::string crowd;
    for (size_t i = 0; i < m_heard.crowd.size(); ++i) {
        std::string stretches;
        for (const auto& [from, to] : m_heard.crowd[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "%.0f to %.0f m", double(from), double(to));
            stretches += (stretches.empty() ? "" : ", ") + std::string(line);
        }
        crowd += (crowd.empty() ? "" : "; ") + ("race " + std::to_string(i + 1) + ": ") + (stretches.empty() ? "none" : stretches);
    }
    std::fprintf(out, "Qel2 race crowd: %s\n", crowd.empty() ? "none" : crowd.c_str());
    std::fprintf(out, "Qel2 race reverb: %s\n", Joined(m_heard.reverb).c_str());
    std::fprintf(out,
                 "Qel2 race listener: at most %.2f m from where its view places it (%d frames off it, the first %d), "
                 "%.2f m from the camera's eye, %.1f m from the player's car\n",
                 double(m_heard.farthestFromPlace), m_heard.framesOffPlace, m_heard.firstFrameOffPlace,
                 double(m_heard.farthestFromEye), double(m_heard.farthestFromCar));
    std::fprintf(out,
                 "Qel2 race listener against the drawn camera: off it in %d of %d frames drawn and heard, camera "
                 "switches %s, %d of them heard off it\n",
                 m_heard.listenerOffDrawn, m_heard.drawnHeardFrames, Joined(m_heard.switches).c_str(),
                 m_heard.switchesHeardOffDrawn);
}
