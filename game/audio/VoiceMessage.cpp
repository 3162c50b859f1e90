// The co-driver's voice messages: configuration, recordings, the view's gain and playing.
#include "game/audio/VoiceMessage.h"

#include <charconv>
#include <cmath>

#include "libs/genericlib/PathUtils.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Texts of the configuration are kept to the file layer's longest path.
std::string ElementText(const CXR_XmlElement* element)
{
    std::string text = SoundXml::Text(element);
    if (text.size() > 260) text.resize(260);
    return text;
}

// A folder put between a path's directory and its file name.
std::string WithFolder(const std::string& path, const std::string& folder)
{
    // The folder is joined on as it stands, so it must bring its own trailing separator: "voice/"
    // put into "snd/a.x" gives "snd/voice/a.x".
    std::string drive, directory, name, extension;
    GenericLib::SplitPath(path.c_str(), &drive, &directory, &name, &extension);
    return drive + directory + folder + name + extension;
}

const char* const kLimiterNames[VoiceMessage::kLimiterCount] = {"ViewOutside", "ViewOutsideFar", "ViewBonnet",
                                                                "ViewCockpit", "ViewTV"};

} // namespace

// The value is written only when the whole trimmed text is one finite number; otherwise the
// caller's value stays, so defaults survive an empty or malformed element. The finite test is
// needed because from_chars also accepts "inf" and "nan".
void VoiceMessage::ReadFloat(const CXR_XmlElement* element, float& value)
{
    const std::string text = SoundXml::Text(element);
    std::string_view v = text;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
        v.remove_suffix(1);
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), parsed);
    if (error == std::errc() && end == v.data() + v.size() && !v.empty() && std::isfinite(parsed)) value = parsed;
}

// Same contract as ReadFloat for whole numbers: "12.5" stops at the point and is refused, as is a
// value beyond 32 bits, and the old value stays.
void VoiceMessage::ReadInt(const CXR_XmlElement* element, int32_t& value)
{
    const std::string text = SoundXml::Text(element);
    std::string_view v = text;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
        v.remove_suffix(1);
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), parsed);
    if (error == std::errc() && end == v.data() + v.size() && !v.empty()) value = parsed;
}

VoiceMessage::VoiceMessage(int maxSounds)
    : m_seed(uint32_t(PerformanceClock::NowMicroseconds()))
{
    m_sounds.reserve(size_t(maxSounds > 0 ? maxSounds : 0));
}

VoiceMessage::~VoiceMessage()
{
    // Sounds are stopped while the library that owns them still exists; after DestroySoundLib
    // these pointers must not be touched.
    for (CXR_Sound* sound : m_sounds)
        if (sound) sound->Stop();
    m_sounds.clear();
    // The sounds belong to the library's templates and go with it.
    if (m_soundLib)
        if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->DestroySoundLib(m_soundLib);
    m_soundLib = nullptr;
}

// Null for an index out of range and also for a slot whose template gave no sound, so callers have
// to test the result.
CXR_Sound* VoiceMessage::GetSound(int i) const { return i >= 0 && size_t(i) < m_sounds.size() ? m_sounds[size_t(i)] : nullptr; }

bool VoiceMessage::Initialise(const char* configPath, const std::string& languageFolder, int maxSounds, int priority,
                              int kind, bool playImmediately, const std::string& voiceFolder)
{
    m_priority = priority;
    m_kind = kind;
    m_playImmediately = playImmediately;
    // The order matters: LoadSounds needs the dictionary path that ReadConfig fills in, and
    // Prepare runs only once the sounds exist. The first step that fails ends the set-up.
    if (!ReadConfig(configPath)) return false;
    if (!LoadSounds(languageFolder, maxSounds, voiceFolder)) return false;
    return Prepare();
}

bool VoiceMessage::ReadConfig(const char* path)
{
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) return false;
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (SoundXml::NameIs(child, "Dictionary")) {
            m_dictionaryPath = ElementText(child);
        } else if (SoundXml::NameIs(child, "MessageAttenuator")) {
            ReadFloat(child, m_messageAttenuator);
        } else if (SoundXml::NameIs(child, "RaceLimiterAttenuators") ||
                   SoundXml::NameIs(child, "ReplayLimiterAttenuators")) {
            float* set = SoundXml::NameIs(child, "RaceLimiterAttenuators") ? m_raceLimiters : m_replayLimiters;
            // Each view's element is matched by name, so their order is free, and a view that is
            // left out keeps the attenuator it had.
            for (CXR_XmlElement* view : SoundXml::ElementChildren(child))
                for (int i = 0; i < kLimiterCount; ++i)
                    if (SoundXml::NameIs(view, kLimiterNames[i])) ReadFloat(view, set[i]);
        } else if (SoundXml::NameIs(child, "MessageConfig")) {
            LoadMessageConfig(child);
        }
    }
    return true;
}

bool VoiceMessage::LoadMessageConfig(const CXR_XmlElement* /*element*/) { return true; }

bool VoiceMessage::LoadSounds(const std::string& languageFolder, int maxSounds, const std::string& voiceFolder)
{
    CXR_AudioManager* audio = CXR_AudioManager::GetInstance();
    if (!m_soundLib) {
        if (m_dictionaryPath.empty() || m_dictionaryPath == "unused") return false;
        std::string path = m_dictionaryPath;
        // The language folder goes in first and the voice folder below it: "d/p.x" with "en/" and
        // "v1/" becomes "d/en/v1/p.x".
        if (!languageFolder.empty()) path = WithFolder(path, languageFolder);
        if (!voiceFolder.empty()) path = WithFolder(path, voiceFolder);
        if (audio) m_soundLib = audio->CreateSoundLib(path.c_str(), false, false, nullptr);
    }
    if (!m_soundLib) return false;
    // A repeated call must not append the sounds a second time. The mark is set only once the
    // library exists, so a call that failed to load it can be tried again.
    if (m_loaded) return true;
    m_loaded = true;
    const int templates = m_soundLib->GetTemplateCount();
    // The smaller number wins: 40 templates with a limit of 25 give 25 sounds. A negative limit
    // gives none.
    m_soundCount = templates < maxSounds ? templates : maxSounds;
    if (m_soundCount < 0) m_soundCount = 0;
    for (int i = 0; i < m_soundCount; ++i) {
        CXR_SoundTemplate* source = m_soundLib->GetSoundTemplate(i);
        CXR_Sound* sound = source ? source->CreateSound() : nullptr;
        // A null sound is stored too, so that a sound's index stays equal to its template's index.
        m_sounds.push_back(sound);
        if (sound) sound->SetLooping(false);
    }
    return true;
}

int VoiceMessage::DrawSoundIndex(int n)
{
    // With a single choice, or more choices than sounds were loaded, nothing is drawn and the
    // result is 0.
    if (n <= 1 || n > m_soundCount) return 0;
    const float step = 1.0f / float(n);
    int i = 0;
    int draws = 0;
    do {
        const float r = RandomUnitFloat(&m_seed);
        // The unit range is cut into n equal parts: for n = 4 a draw of 0.6 falls in [0.5, 0.75)
        // and gives 2. The last index is preset for a draw that rounding leaves outside every
        // part.
        i = n - 1;
        for (int k = 0; k < n; ++k)
            if (r >= float(k) * step && r < float(k + 1) * step) {
                i = k;
                break;
            }
        ++draws;
    } while (GetSound(i) && GetSound(i)->IsPlaying() && draws < 5);
    // Five draws all fell on busy recordings: take the next one, busy or not.
    if (draws == 5) i = i == n - 1 ? 0 : i + 1;
    return i < int(m_sounds.size()) ? i : 0;
}

void VoiceMessage::Start()
{
    // Draws from all loaded sounds, whereas PlayOneOf draws from a given list of indices.
    m_currentSound = DrawSoundIndex(m_soundCount);
    Play();
}

bool VoiceMessage::IsPlaying() const
{
    const CXR_Sound* sound = IsUsable(m_currentSound) ? GetSound(m_currentSound) : nullptr;
    return sound && sound->IsPlaying();
}

void VoiceMessage::Stop()
{
    if (IsPlaying())
        if (CXR_Sound* sound = GetSound(m_currentSound)) sound->Stop();
    // The current index is cleared even when nothing was playing.
    Reset();
}

void VoiceMessage::ApplyGain(CXR_Sound* sound)
{
    // Must come first, as it refreshes the limiter value used in the product: a limiter of 0.5 and
    // a message attenuator of 0.8 give a gain of 0.4.
    ApplyViewAttenuation();
    sound->SetGain(float(double(m_limiterAttenuation) * double(m_messageAttenuator)), false);
}

void VoiceMessage::Update()
{
    if (!IsUsable(m_currentSound)) return;
    CXR_Sound* sound = GetSound(m_currentSound);
    // A recording that has ended by itself is noticed here, and the message becomes idle again.
    if (!sound || !sound->IsPlaying()) {
        Reset();
        return;
    }
    // The gain is set anew on each update so that a change of view or a switch to replay is heard
    // while the recording plays.
    ApplyGain(sound);
    sound->Update(0, false);
}

void VoiceMessage::Play()
{
    CXR_Sound* sound = IsUsable(m_currentSound) ? GetSound(m_currentSound) : nullptr;
    // A recording that is already playing is left to run on and is not restarted.
    if (!sound || sound->IsPlaying()) return;
    ApplyGain(sound);
    sound->Play();
    sound->Update(0, false);
}

void VoiceMessage::PlayOneOf(const std::vector<int32_t>& indices, int32_t count)
{
    // The count may be smaller than the list, in which case only the first `count` entries take
    // part; a larger one is cut to the list's size to keep the access below in bounds.
    if (count > int32_t(indices.size())) count = int32_t(indices.size());
    if (count <= 0) return;
    const int i = DrawSoundIndex(count);
    // The draw gives a place in the list; the entry there is the sound index. An entry of -1,
    // stored for unreadable text, has no sound, so nothing plays.
    m_currentSound = indices[size_t(i)];
    if (IsUsable(m_currentSound)) Play();
}

void VoiceMessage::Reset() { m_currentSound = -1; }

void VoiceMessage::ApplyViewAttenuation()
{
    const float* set = m_replay ? m_replayLimiters : m_raceLimiters;
    // Views without a case below, such as 1, use the outside limiter.
    int which = kViewOutside;
    if (m_view == 2)
        which = kViewOutsideFar;
    else if (m_view == 3 || m_view == 4)
        which = kViewBonnet;
    else if (m_view >= 5 && m_view <= 9)
        which = kViewTV;
    else if (m_view == 10)
        which = kViewCockpit;
    m_limiterAttenuation = set[which];
}
