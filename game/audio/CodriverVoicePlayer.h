// The co-driver's voice in a race: one message of each kind of speech, the race's requests
// taken from the input record and queued by priority, one message speaking at a time, and
// messages marked to play at once cutting in. The focused car's sound component makes it
// when the settings switch the voice on, and drives it every frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/audio/CodriverVoiceInput.h"

class VoiceMessage;

class CodriverVoicePlayer {
public:
    static constexpr int kKindCount = CodriverVoiceInput::kKindCount;
    // Requests beyond this many waiting are dropped.
    static constexpr size_t kMaxQueue = 12;
    // The thresholds the race reads to decide when to ask for these messages.
    enum EThreshold : int {
        kStandingCarPause = 0,
        kCrashIntensity,
        kCrashPause,
        kWrongWayFirstPause,
        kWrongWayPause,
        kThresholdCount,
    };
    // Most recordings of each kind's message.
    static const int kMaxSounds[kKindCount];
    // The message list's element of each kind.
    static const char* const kElementNames[kKindCount];

    // Voice type 0 no voice folder, 2 "Female\", any other "Male\".
    CodriverVoicePlayer(CodriverVoiceInput* input, int voiceType);
    ~CodriverVoicePlayer();
    CodriverVoicePlayer(const CodriverVoicePlayer&) = delete;
    CodriverVoicePlayer& operator=(const CodriverVoicePlayer&) = delete;

    // Reads the message list and makes the messages; false (nothing kept) while audio is off,
    // when the list does not open, or when no kind's message loads.
    bool Load(const char* messageListPath);
    // Moves the race's pending requests into their messages and the queue; a request of the
    // kind speaking now waits until that message ended.
    void CollectRequests();
    void SetView(int view) { m_view = view; }
    // One frame of speech (the time is not needed: messages follow their sounds).
    void Update(int ms);
    bool HasMessage(int kind) const { return GetMessage(kind) != nullptr; }

    float GetThreshold(int which) const { return m_thresholds[which]; }
    const std::string& GetConfigurationPath(int kind) const { return m_configPaths[kind]; }
    int GetPriority(int kind) const { return m_priorities[kind]; }
    bool IsPlayImmediately(int kind) const { return m_playImmediately[kind]; }
    VoiceMessage* GetMessage(int kind) const;
    VoiceMessage* GetCurrentMessage() const { return m_current; }
    int GetCurrentKind() const { return m_currentKind; }
    size_t GetQueueSize() const { return m_queue.size(); }
    const std::string& GetLanguageFolder() const { return m_languageFolder; }
    const std::string& GetVoiceFolder() const { return m_voiceFolder; }
    int GetView() const { return m_view; }
    bool IsReplay() const { return m_replay; }
    // Voice type 0 no folder, 2 "Female\", any other "Male\".
    void SetVoiceFolder(int voiceType);

private:
    bool ReadMessageList(const char* path);
    VoiceMessage* CreateMessage(int kind) const;
    void CopyRequest(int kind);
    void Enqueue(int kind);
    void TakeNext();
    bool TryInterrupt();
    void StartCurrent();
    void GatherThresholds();

    float m_thresholds[kThresholdCount] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    std::string m_configPaths[kKindCount];
    int32_t m_priorities[kKindCount];
    bool m_playImmediately[kKindCount] = {};
    VoiceMessage* m_messages[kKindCount] = {};
    std::vector<VoiceMessage*> m_queue;
    VoiceMessage* m_current = nullptr;
    int m_currentKind = -1;
    std::string m_languageFolder;
    int m_voiceType = 0;
    std::string m_voiceFolder;
    CodriverVoiceInput* m_input = nullptr;
    int m_view = 2;
    bool m_replay = false;
};
