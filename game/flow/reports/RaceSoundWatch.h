// What a run of the program heard, read at the end of every frame of a race's racing state
// ("Game", from its start to the finish) on the engine's sound device: the voices that played
// (by their wave's name), the player's co-driver's calls with the stage distance each came
// at and the co-driver's waves each call played, the reverb's changes with theirs, and how far the sound listener stood from the race
// camera's eye and from the player's car. Apart, over every frame of a race drawn and heard
// (replays and the pages over the race as well), whether the listener took its camera where
// the race's picture was drawn from, and on which camera switches; and over which stretches of
// the stage a crowd was heard. The program's report prints them.
#pragma once
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CRace;
namespace ZUN {
class CSoundManager;
class ISound;
} // namespace ZUN

class RaceSoundWatch {
public:
    struct Heard {
        int frames = 0;               // racing frames read
        size_t mostVoices = 0;        // the most voices alive on the device in one of them
        std::set<std::string> voices; // names of the voices that played in them
        std::vector<std::string> calls;  // "L4 Long at 15.3 m"
        // Each race's calls (a new race or a restart begins a new list): the stage distance
        // the call was made at, its call point's and that of the curve symbol of the first
        // bend it names, the corner it is for ("15.3 (point 15.0, corner 40.0)"; "corner none"
        // for a call naming no bend).
        std::vector<std::vector<std::string>> callPoints;
        // The co-driver's waves that started while each call was the last one reached, one
        // list a call ("L4 Long: L4 0.62 s, Long 0.41 s"; "TIME: none").
        std::vector<std::string> callWaves;
        // Each race's calls against the note file and the road: the call points the file
        // holds, those reached (each the one after the last, or skipped over); of the calls
        // for a bend (all but the split times' and the finish's), those whose every word was
        // heard, those whose last word was still heard past the start of the bend, and the
        // closest a call's last word ended before its bend, in seconds at the car's speed
        // then (the call named). The co-driver's other remarks are not the calls' words.
        struct CallTiming {
            int points = 0;
            int reached = 0;
            int skipped = 0;
            int bendCalls = 0;
            int spoken = 0;
            int late = 0;
            float closest = -1.0f;
            std::string closestCall;
        };
        std::vector<CallTiming> callTiming;
        std::vector<std::string> reverb; // "Forest at 0.0 m", "off at 120.2 m"
        // Each race's stretches of the stage (the player's stage distance, metres) over which
        // a crowd was heard: one of the surroundings' crowd waves playing aloud.
        std::vector<std::vector<std::pair<float, float>>> crowd;
        // The farthest the listener stood from where its view places it for the car and
        // camera the race handed it, from the camera's eye and from the player's car (-1: no
        // frame had a listener, a camera or a car). An outside view's ears sit at the preset's
        // point on the car, which the chase camera trails by more the longer the frame.
        float farthestFromPlace = -1.0f;
        float farthestFromEye = -1.0f;
        float farthestFromCar = -1.0f;
        int framesOffPlace = 0;     // frames whose listener stood more than 1 cm from its place
        int firstFrameOffPlace = 0; // the first of them (1 and up; 0: none)
        // Frames of a race whose scenes were drawn while its listener was heard (racing or
        // replayed), and of those the frames whose listener took its camera more than 1 cm
        // from the drawn camera's eye.
        int drawnHeardFrames = 0;
        int listenerOffDrawn = 0;
        // The camera switches among those frames ("Rear to Follow"), and the switches whose
        // first frame was heard off the camera drawn.
        std::vector<std::string> switches;
        int switchesHeardOffDrawn = 0;
    };

    // The name a voice plays under: its wave-bank entry's, its loose file's, or "".
    static std::string VoiceName(const ZUN::ISound& voice);

    // One ended frame: read while the current race races.
    void OnFrame();
    // One racing frame of that race on that device.
    void ReadFrame(const CRace& race, const ZUN::CSoundManager& device);
    // Any frame of that race: where its listener took its camera against where the
    // race's picture was drawn from, and the switch of camera drawn.
    void ReadDrawnCamera(const CRace& race);

    const Heard& GetHeard() const { return m_heard; }
    // The co-driver's wave speaking in this frame: its name and length ("L4 0.62 s"); "" when
    // none speaks. A wave that started since the last frame is added to the last call's.
    void ReadCodriverWave(const std::string& wave);
    // One racing frame's crowd: whether a crowd wave plays aloud at the player's stage
    // distance (a new race object begins a new list).
    void ReadCrowd(const void* race, bool heard, float stageDistance);
    static bool IsCrowdWave(const std::string& name);
    // The co-driver's wave speaking in this frame, as ReadCodriverWave takes it.
    static std::string SpokenWave();

    // "Qel2 race sound: ..." lines: the voices, the calls, where they were made against their
    // points and corners ("Qel2 race call points: race 1: D (point P, corner C), ...; race 2:
    // ..."), the waves the calls played, the calls' timing against the note file and their
    // bends ("Qel2 race call timing: race 1: R of P points reached, S skipped, W spoken, L
    // ending past their bends, the closest T s before (WORDS); ..."), the reverb, the listener.
    void Print(std::FILE* out) const;

private:
    Heard m_heard;
    int m_lastCalled = -1;
    // The next call begins a new race's list.
    bool m_newCallList = true;
    std::string m_lastWave;
    std::string m_callWaves; // the last call's waves so far
    // A call reached whose words are still to be heard: its words, the next to be heard, the
    // bend it is for, where the car was and how fast at the last frame a word of it was heard.
    struct OpenCall {
        std::vector<std::string> words;
        size_t next = 0;
        float corner = -1.0f;
        float lastDistance = 0.0f;
        float lastSpeed = 0.0f;
    };
    std::vector<OpenCall> m_openCalls;
    int m_speakingCall = -1; // the open call the wave now heard belongs to
    std::string m_lastCallWave;
    // The wave heard this frame ("" none) against the open calls' words, with the car's
    // stage distance and speed.
    void ReadCallWord(const std::string& wave, float stageDistance, float speed);
    // Counts a call whose every word was heard into a race's timing.
    static void CloseCall(const OpenCall& call, Heard::CallTiming& timing);
    const void* m_pCodriver = nullptr;
    std::string m_lastDrawnCamera; // the camera the last frame drawn and heard was drawn through
    const void* m_pDrawnRace = nullptr;
    const void* m_pCrowdRace = nullptr;
    bool m_bCrowdHeard = false; // in the frame before
    bool m_reverbKnown = false;
    bool m_reverbOn = false;
    unsigned long long m_reverbPreset = 0;
};
