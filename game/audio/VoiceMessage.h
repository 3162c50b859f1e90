// One kind of the co-driver's recorded speech: its configuration file names a sound library
// of recordings and the gains of each camera view; the voice player hands it a request,
// starts it, drives it every frame while it is the one speaking and stops or resets it.
// Each kind derives from it and says which recording a request plays; this base plays any
// of its recordings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CXR_Sound;
class CXR_SoundLib;
class CXR_XmlElement;

class VoiceMessage {
public:
    // Gains by camera view, in this order in both sets.
    enum ELimiter : int { kViewOutside = 0, kViewOutsideFar, kViewBonnet, kViewCockpit, kViewTV, kLimiterCount };

    explicit VoiceMessage(int maxSounds);
    virtual ~VoiceMessage();
    VoiceMessage(const VoiceMessage&) = delete;
    VoiceMessage& operator=(const VoiceMessage&) = delete;

    // Chooses the recording for the stored request and plays it.
    virtual void Start();
    virtual bool IsPlaying() const;
    // Stops the recording and forgets the request.
    virtual void Stop();
    // Every frame while this message is the one speaking: the view's gain, or the end.
    virtual void Update();
    // Reads the configuration, the library with the language and voice folders put before
    // its file name, and makes at most maxSounds sounds; false when the configuration does
    // not open, names no library ("unused" or empty) or the library does not load.
    virtual bool Initialise(const char* configPath, const std::string& languageFolder, int maxSounds, int priority,
                            int kind, bool playImmediately, const std::string& voiceFolder);
    // Forgets the request and the recording chosen.
    virtual void Reset();
    virtual void ApplyViewAttenuation();
    virtual int GetKind() const { return m_kind; }
    virtual int GetPriority() const { return m_priority; }
    virtual bool IsPlayImmediately() const { return m_playImmediately; }
    // The kind's own part of the configuration ("MessageConfig"); the base reads nothing.
    virtual bool LoadMessageConfig(const CXR_XmlElement* element);
    virtual bool Prepare() { return true; }
    virtual void Play();

    void SetView(int view) { m_view = view; }
    void SetReplay(bool replay) { m_replay = replay; }
    void SetSeed(uint32_t seed) { m_seed = seed; }

    // A position among n choices, drawn again (at most five draws) while the sound at that
    // position plays; after five, the next position.
    int DrawSoundIndex(int n);

    const std::string& GetDictionaryPath() const { return m_dictionaryPath; }
    int GetSoundCount() const { return m_soundCount; }
    int GetCurrentSound() const { return m_currentSound; }
    CXR_Sound* GetSound(int i) const;
    CXR_SoundLib* GetSoundLib() const { return m_soundLib; }
    float GetMessageAttenuator() const { return m_messageAttenuator; }
    float GetLimiterAttenuation() const { return m_limiterAttenuation; }
    float GetRaceLimiter(int i) const { return m_raceLimiters[i]; }
    float GetReplayLimiter(int i) const { return m_replayLimiters[i]; }
    int GetView() const { return m_view; }

protected:
    // A finite number as the element's text (blanks around it allowed) into value; any other
    // text leaves the value.
    static void ReadFloat(const CXR_XmlElement* element, float& value);
    // A whole decimal number as the element's text (blanks around it allowed) into value;
    // any other text leaves the value.
    static void ReadInt(const CXR_XmlElement* element, int32_t& value);
    // Reads the configuration file; false when it cannot be opened or loaded.
    bool ReadConfig(const char* path);
    bool LoadSounds(const std::string& languageFolder, int maxSounds, const std::string& voiceFolder);
    bool IsUsable(int index) const { return index >= 0 && index < m_soundCount; }
    // The gain of the view on the current sound, then its frame.
    void ApplyGain(CXR_Sound* sound);
    // One of the listed recordings (the first count of them), drawn; played when it is one
    // of the loaded sounds, else nothing.
    void PlayOneOf(const std::vector<int32_t>& indices, int32_t count);

    CXR_SoundLib* m_soundLib = nullptr;
    std::vector<CXR_Sound*> m_sounds;
    int m_soundCount = 0;
    std::string m_dictionaryPath = "Invalidname!";
    bool m_loaded = false;
    uint32_t m_seed = 0;
    int m_currentSound = -1;
    int m_priority = 0;
    bool m_playImmediately = false;
    int m_kind = -1;
    float m_messageAttenuator = 1.0f;
    float m_limiterAttenuation = 1.0f;
    float m_raceLimiters[kLimiterCount] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    float m_replayLimiters[kLimiterCount] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    int m_view = 2;
    bool m_replay = false;
};
