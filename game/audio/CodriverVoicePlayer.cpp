// The co-driver voice player: the message list, the queue and who speaks.
#include "game/audio/CodriverVoicePlayer.h"

#include <charconv>

#include "game/audio/CrashVoiceMessage.h"
#include "game/audio/DamagesVoiceMessage.h"
#include "game/audio/PacenoteVoiceMessage.h"
#include "game/audio/RallyChampionshipVoiceMessage.h"
#include "game/audio/RandomEventsVoiceMessage.h"
#include "game/audio/SplitTimesVoiceMessage.h"
#include "game/audio/StageArrivalVoiceMessage.h"
#include "game/audio/StageFinishVoiceMessage.h"
#include "game/audio/StandingCarVoiceMessage.h"
#include "game/audio/StartVoiceMessage.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/WrongWayVoiceMessage.h"
#include "libs/iolib/FileLayer.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

// Turns the race's pending requests into spoken messages, one at a time. Load reads the message
// list and creates a message object for each usable kind; m_messages owns these objects, while the
// queue and m_current only point at them. CollectRequests copies pending requests into their
// messages and queues them, and Update then starts, interrupts or finishes the current message.
// The tables are indexed by the kind number, so their order has to match
// CodriverVoiceInput::EKind.
const int CodriverVoicePlayer::kMaxSounds[kKindCount] = {13, 14, 96, 13, 10, 30, 15, 22, 7, 4, 4};

// The element name decides which kind a list entry configures: "PacenoteMsg" stands at index 2,
// which is kPacenote. A name moved out of place would hand its script to another message class.
const char* const CodriverVoicePlayer::kElementNames[kKindCount] = {
    "CrashMsg",     "DamageMsg",       "PacenoteMsg",    "RallyChampionshipMsg", "RandomEventsMsg", "SplitTimeMsg",
    "StageArrivalMsg", "StageFinishMsg", "StandingCarMsg", "StartMsg",            "WrongWayMsg"};

namespace {

// An attribute read as a whole decimal integer (blanks around it allowed); false when it is
// absent, empty or not a number.
bool IntAttribute(const CXR_XmlElement* element, const char* name, int32_t& value)
{
    // On failure value keeps what it held, which lets callers set a default first.
    const char16_t* text = element->FindAttribute(std::string_view(name));
    if (!text) return false;
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    std::string_view v = narrow;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    int32_t parsed = 0;
    // from_chars skips no blanks itself, hence the trimming above. It must also consume the whole
    // text: " 5 " gives 5, while "5a" and a number too large for 32 bits are refused.
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), parsed);
    if (v.empty() || error != std::errc() || end != v.data() + v.size()) return false;
    value = parsed;
    return true;
}

} // namespace

// The priorities start at -1, which stays for a kind whose list entry has no readable priority. An
// empty language name falls back to the UkEnglish folder.
CodriverVoicePlayer::CodriverVoicePlayer(CodriverVoiceInput* input, int voiceType) : m_input(input)
{
    for (int32_t& p : m_priorities) p = -1;
    m_queue.reserve(kMaxQueue);
    const std::string language = GetLanguageFolder();
    m_languageFolder = (language.empty() ? std::string("UkEnglish") : language) + "\\";
    SetVoiceFolder(voiceType);
}

// Deletes the messages through m_messages alone; the queue and m_current hold the same pointers
// and are just cleared.
CodriverVoicePlayer::~CodriverVoicePlayer()
{
    for (VoiceMessage*& message : m_messages) {
        delete message;
        message = nullptr;
    }
    m_queue.clear();
    m_current = nullptr;
}

// 0 selects no subfolder, 2 the female voice, and any other value the male one. Load passes the
// resulting folder to each message it initialises.
void CodriverVoicePlayer::SetVoiceFolder(int voiceType)
{
    m_voiceType = voiceType;
    m_voiceFolder = voiceType == 0 ? "" : voiceType == 2 ? "Female\\" : "Male\\";
}

VoiceMessage* CodriverVoicePlayer::GetMessage(int kind) const
{
    return kind >= 0 && kind < kKindCount ? m_messages[kind] : nullptr;
}

// False only when the document does not load or has no root; a list without a single known element
// still succeeds. When an element is repeated, the later path replaces the earlier one, but an
// attribute it lacks keeps the earlier value.
bool CodriverVoicePlayer::ReadMessageList(const char* path)
{
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) return false;
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            if (!SoundXml::NameIs(child, kElementNames[kind])) continue;
            std::string text = SoundXml::Text(child);
            // Paths are cut to 260 bytes.
            if (text.size() > 260) text.resize(260);
            m_configPaths[kind] = text;
            IntAttribute(child, "priority", m_priorities[kind]);
            int32_t immediately = 0;
            if (IntAttribute(child, "play_immediately", immediately)) m_playImmediately[kind] = immediately != 0;
            break;
        }
    }
    return true;
}

// The class chosen for a kind here is what the static_casts in GatherThresholds and CopyRequest
// rely on, so the three must change together.
VoiceMessage* CodriverVoicePlayer::CreateMessage(int kind) const
{
    switch (kind) {
    case CodriverVoiceInput::kCrash: return new CrashVoiceMessage();
    case CodriverVoiceInput::kDamage: return new DamagesVoiceMessage();
    case CodriverVoiceInput::kPacenote: return new PacenoteVoiceMessage();
    case CodriverVoiceInput::kRallyChampionship: return new RallyChampionshipVoiceMessage();
    case CodriverVoiceInput::kRandomEvent: return new RandomEventsVoiceMessage();
    case CodriverVoiceInput::kSplitTime: return new SplitTimesVoiceMessage();
    case CodriverVoiceInput::kStageArrival: return new StageArrivalVoiceMessage();
    case CodriverVoiceInput::kStageFinish: return new StageFinishVoiceMessage();
    case CodriverVoiceInput::kStandingCar: return new StandingCarVoiceMessage();
    case CodriverVoiceInput::kStart: return new StartVoiceMessage();
    case CodriverVoiceInput::kWrongWay: return new WrongWayVoiceMessage();
    default: return nullptr;
    }
}

// True when at least one message was initialised. Kinds that are absent from the list, marked
// "unused" or fail to initialise keep a null slot, and the other methods test for that.
bool CodriverVoicePlayer::Load(const char* messageListPath)
{
    if (CXR_AudioManager::IsAudioDisabled()) return false;
    if (!ReadMessageList(messageListPath)) return false;
    bool any = false;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string& path = m_configPaths[kind];
        if (path.empty() || path == "unused") continue;
        VoiceMessage* message = CreateMessage(kind);
        if (!message) continue;
        if (!message->Initialise(path.c_str(), m_languageFolder, kMaxSounds[kind], m_priorities[kind], kind,
                                 m_playImmediately[kind], m_voiceFolder)) {
            delete message;
            continue;
        }
        m_messages[kind] = message;
        any = true;
    }
    GatherThresholds();
    return any;
}

// Copies the limits out of the loaded messages, so it has to run after Load has filled the slots.
// A kind without a message leaves its thresholds as they were.
void CodriverVoicePlayer::GatherThresholds()
{
    if (auto* standing = static_cast<StandingCarVoiceMessage*>(m_messages[CodriverVoiceInput::kStandingCar]))
        m_thresholds[kStandingCarPause] = standing->GetPauseTimeThreshold();
    if (auto* wrongWay = static_cast<WrongWayVoiceMessage*>(m_messages[CodriverVoiceInput::kWrongWay])) {
        m_thresholds[kWrongWayFirstPause] = wrongWay->GetFirstPauseTimeThreshold();
        m_thresholds[kWrongWayPause] = wrongWay->GetPauseTimeThreshold();
    }
    if (auto* crash = static_cast<CrashVoiceMessage*>(m_messages[CodriverVoiceInput::kCrash])) {
        m_thresholds[kCrashIntensity] = crash->GetIntensityThreshold();
        m_thresholds[kCrashPause] = crash->GetPauseTimeThreshold();
    }
}

void CodriverVoicePlayer::CopyRequest(int kind)
{
    VoiceMessage* message = m_messages[kind];
    if (!message) return;
    switch (kind) {
    case CodriverVoiceInput::kCrash:
        static_cast<CrashVoiceMessage*>(message)->SetRequest(m_input->GetCrashRequest());
        break;
    case CodriverVoiceInput::kDamage:
        static_cast<DamagesVoiceMessage*>(message)->SetRequest(m_input->GetDamageRequest());
        break;
    case CodriverVoiceInput::kPacenote:
        static_cast<PacenoteVoiceMessage*>(message)->SetRequest(m_input->GetPacenoteRequest());
        break;
    case CodriverVoiceInput::kRallyChampionship:
        static_cast<RallyChampionshipVoiceMessage*>(message)->SetRequest(m_input->GetRallyChampionshipRequest());
        break;
    case CodriverVoiceInput::kRandomEvent:
        static_cast<RandomEventsVoiceMessage*>(message)->SetRequest(m_input->GetRandomEventRequest());
        break;
    case CodriverVoiceInput::kSplitTime:
        static_cast<SplitTimesVoiceMessage*>(message)->SetRequest(m_input->GetSplitTimeRequest());
        break;
    case CodriverVoiceInput::kStageArrival:
        static_cast<StageArrivalVoiceMessage*>(message)->SetRequest(m_input->GetStageArrivalRequest());
        break;
    case CodriverVoiceInput::kStageFinish:
        static_cast<StageFinishVoiceMessage*>(message)->SetRequest(m_input->GetStageFinishRequest());
        break;
    case CodriverVoiceInput::kStandingCar:
        static_cast<StandingCarVoiceMessage*>(message)->SetRequest(m_input->GetStandingCarRequest());
        break;
    case CodriverVoiceInput::kStart:
        static_cast<StartVoiceMessage*>(message)->SetRequest(m_input->GetStartRequest());
        break;
    case CodriverVoiceInput::kWrongWay:
        static_cast<WrongWayVoiceMessage*>(message)->SetRequest(m_input->GetWrongWayRequest());
        break;
    default: break;
    }
}

// Moves pending requests from the shared record into the messages, and refreshes the replay flag
// that Update passes on.
void CodriverVoicePlayer::CollectRequests()
{
    if (!m_input) return;
    m_replay = m_input->GetReplay();
    for (int kind = 0; kind < kKindCount; ++kind) {
        // A request of the kind now being spoken stays pending, since copying it would change the
        // message's data in mid-speech. It is picked up by a later call, once m_currentKind has
        // moved on.
        if (m_input->IsHandled(kind) || kind == m_currentKind) continue;
        // The copy must come before ResetBlock, or the message would receive the emptied block.
        CopyRequest(kind);
        Enqueue(kind);
        // Done even when Enqueue took nothing, so the race can write this kind again.
        m_input->SetHandled(kind, true);
        m_input->ResetBlock(kind);
    }
}

void CodriverVoicePlayer::Enqueue(int kind)
{
    // With a full queue, or no message for the kind, the request is dropped.
    if (m_queue.size() >= kMaxQueue || !m_messages[kind]) return;
    m_queue.push_back(m_messages[kind]);
}

// One step of the speech: with nothing current it takes the next message, with one playing it lets
// an immediate message cut in or updates it, and with one ended it clears the place.
void CodriverVoicePlayer::Update(int /*ms*/)
{
    if (!m_current) {
        TakeNext();
        return;
    }
    if (m_current->IsPlaying()) {
        // After an interruption the new message already has its view and replay flag from
        // StartCurrent, so this step is complete.
        if (TryInterrupt()) return;
        m_current->SetView(m_view);
        m_current->SetReplay(m_replay);
        m_current->Update();
        return;
    }
    // Ended: the next queued message starts in the next frame.
    m_current->Reset();
    // Clearing the kind as well lets CollectRequests take a request of the same kind that was held
    // back during the speech.
    m_current = nullptr;
    m_currentKind = -1;
}

// Picks the highest priority, and the earliest queued among equals: priorities 2, 5, 5 give index
// 1.
void CodriverVoicePlayer::TakeNext()
{
    if (m_queue.empty()) return;
    size_t taken = 0;
    int best = -1;
    for (size_t i = 0; i < m_queue.size(); ++i) {
        const int priority = m_queue[i]->GetPriority();
        // Priorities of -1 never pass this test, so if the whole queue has them the front message
        // is taken through the initial index 0.
        if (priority > best) {
            best = priority;
            taken = i;
        }
    }
    m_current = m_queue[taken];
    // erase keeps the remaining messages in order, which the rule for equal priorities depends on.
    m_queue.erase(m_queue.begin() + long(taken));
    m_currentKind = m_current->GetKind();
    StartCurrent();
}

// Looks for the first queued message marked to play immediately; priorities are not compared here,
// so queue order decides between several. Returns false, with the current message untouched, when
// there is none.
bool CodriverVoicePlayer::TryInterrupt()
{
    for (size_t i = 0; i < m_queue.size(); ++i) {
        if (!m_queue[i]->IsPlayImmediately()) continue;
        // The message cut off is not queued again.
        m_current->Stop();
        // The pointer and kind are read before the erase, which shifts the later entries onto
        // index i.
        m_current = m_queue[i];
        m_currentKind = m_current->GetKind();
        m_queue.erase(m_queue.begin() + long(i));
        StartCurrent();
        return true;
    }
    return false;
}

// View and replay flag are set before Start so that the message begins with the present values;
// Update repeats them while it plays. A message that is already playing is not started again.
void CodriverVoicePlayer::StartCurrent()
{
    if (!m_current || m_current->IsPlaying()) return;
    m_current->SetView(m_view);
    m_current->SetReplay(m_replay);
    m_current->Start();
}
