// Reading wave packs and binding their waves to the bank beside them.
#include "libs/soundlib/WavePack.h"

#include <algorithm>

#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/FileLayer.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/XWaveBank.h"

namespace {

// The largest channel count a wave records (its count is one byte).
constexpr int kMaxChannels = 255;

// Reads a pack's XML into a list of waves, then loads the wave bank and looks up each wave's index
// in it. Load drives the whole path: it clears the old state, parses through ReadWaves and
// ReadWave, takes a bank and marks the pack loaded last. A failure at any step leaves no waves and
// no bank, only a reason in the error text.
bool ReadWave(CXR_XmlElement* element, const std::string& folder, WavePackWave& wave, std::string& o_error)
{
    const std::vector<CXR_XmlElement*> values = SoundXml::ElementChildren(element);
    int channels = 1;
    // Values count by position and tag together: a wrong tag at one position keeps that field's
    // default, and the later positions are still read. Children after the sixth are ignored.
    for (size_t i = 0; i < values.size() && i < 6; ++i) {
        CXR_XmlElement* v = values[i];
        switch (i) {
        case 0:
            if (SoundXml::NameIs(v, "szResourceName")) wave.resourceName = SoundXml::Text(v);
            break;
        case 1:
            if (SoundXml::NameIs(v, "szFileName")) {
                const std::string file = SoundXml::Text(v);
                // Measures the bare file name; the path with its folder has its own limit below.
                if (file.size() > CWavePack::kMaxNameLength) {
                    o_error = "wave pack: file name longer than 127 characters: " + file;
                    return false;
                }
                wave.waveFile = folder + file;
            }
            break;
        case 2:
            if (SoundXml::NameIs(v, "fAttenuator")) wave.attenuator = v->GetFloat(0.0f);
            break;
        case 3:
            if (SoundXml::NameIs(v, "iCategory")) wave.category = v->GetInt(0);
            break;
        case 4:
            if (SoundXml::NameIs(v, "bIs3D")) SoundXml::ReadFlag(v, wave.is3D);
            break;
        case 5:
            // A count of 0 would leave no room for the bank index: one channel then.
            if (SoundXml::NameIs(v, "uiChannelsCount")) channels = std::clamp(v->GetInt(1), 1, kMaxChannels);
            break;
        }
    }
    if (wave.resourceName.size() > CWavePack::kMaxNameLength) {
        o_error = "wave pack: wave name longer than 127 characters: " + wave.resourceName;
        return false;
    }
    if (wave.waveFile.size() > kMaxFilePath) {
        o_error = "wave pack: wave path longer than 259 characters: " + wave.waveFile;
        return false;
    }
    // Load fills entry 0 with the bank index; the entries of further channels stay 0.
    wave.channelIndices.assign(size_t(channels), 0);
    wave.channelCount = uint8_t(channels);
    return true;
}

} // namespace

CWavePack::~CWavePack() { Clear(); }

void CWavePack::Clear()
{
    // Gives back the reference taken in Load. The name and error text are left alone, so callers
    // can still read them after a failed load.
    if (waveBank) ZUN::ObjectRef::Release(waveBank);
    waveBank = nullptr;
    m_waves.clear();
    waveCount = 0;
    loaded = false;
}

bool CWavePack::ReadWaves(CXR_XmlElement* root, const std::string& folder,
                          std::vector<std::unique_ptr<WavePackWave>>& o_waves, std::string& o_error)
{
    o_waves.clear();
    for (CXR_XmlElement* child : SoundXml::ElementChildren(root)) {
        if (!SoundXml::NameIs(child, "Wave")) continue; // other tags are not ours
        auto wave = std::make_unique<WavePackWave>();
        if (!ReadWave(child, folder, *wave, o_error)) {
            // All or nothing: one refused wave drops those already read.
            o_waves.clear();
            return false;
        }
        // The link stays valid when the unique_ptr is moved or the vector grows, because the wave
        // itself does not move on the heap.
        if (!o_waves.empty()) o_waves.back()->next = wave.get();
        o_waves.push_back(std::move(wave));
    }
    return true;
}

bool CWavePack::Load(const char* fileName, bool /*insist*/, void* /*extra*/)
{
    // Cleared before the name is tested, so even a refused name unloads the previous pack.
    Clear();
    m_error.clear();
    const std::string path = fileName ? fileName : "";
    if (path.empty() || path.size() > kMaxNameLength) {
        m_error = "wave pack: file name empty or longer than 127 characters";
        return false;
    }
    name = path;
    std::string drive, directory;
    // Wave files are named relative to the pack: "one.wav" in "Sfx\P\P.xml" becomes
    // "Sfx\P\one.wav".
    GenericLib::SplitPath(path.c_str(), &drive, &directory, nullptr, nullptr);
    {
        // The block ends the document's life before the bank is loaded; the waves hold their own
        // copies of the text.
        ScopedXmlDocument document(path.c_str());
        if (!document.IsLoaded() || !document.GetRoot()) {
            m_error = "wave pack: could not open or parse " + path;
            return false;
        }
        if (!ReadWaves(document.GetRoot(), drive + directory, m_waves, m_error)) {
            m_error += " (" + path + ")";
            return false;
        }
    }
    waveCount = int(m_waves.size());
    waveBank = new ZUN::CXWaveBank;
    ZUN::ObjectRef::AddRef(waveBank);
    if (!waveBank->Load(path.c_str(), false)) {
        // The reason is copied first, since Clear releases the bank that holds it.
        m_error = "wave pack " + path + ": " + waveBank->GetLoadError();
        Clear();
        return false;
    }
    // Entry 0 exists for every wave because ReadWave never accepts fewer than one channel.
    for (const auto& wave : m_waves) wave->channelIndices[0] = waveBank->GetIndex(wave->resourceName.c_str());
    loaded = true;
    return true;
}

WavePackWave* CWavePack::GetWave(int index) const
{
    return index >= 0 && size_t(index) < m_waves.size() ? m_waves[size_t(index)].get() : nullptr;
}
