// A wave pack: the XML file of a sound library, naming its waves, each with its file, mixer
// category, attenuator, 2D or 3D kind and channels, and the wave bank beside it that holds
// their samples.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZUN {
class CXWaveBank;
}
class CXR_XmlElement;

struct WavePackWave {
    std::string resourceName; // the wave's name in the bank, also its template's name
    std::string waveFile;     // the pack's folder + the wave's file name
    bool is3D = false;
    int category = 0;
    float attenuator = 1.0f;
    // Entry 0 holds the bank's index of the resource name (0: not in the bank).
    std::vector<int32_t> channelIndices;
    uint8_t channelCount = 0;
    WavePackWave* next = nullptr;
};

class CWavePack {
public:
    // Names of waves and of the pack itself keep at most this many characters.
    static constexpr size_t kMaxNameLength = 127;

    CWavePack() = default;
    ~CWavePack();
    CWavePack(const CWavePack&) = delete;
    CWavePack& operator=(const CWavePack&) = delete;

    // Reads the pack and loads its wave bank. False, with the reason kept, when the file
    // cannot be read or parsed, a name is too long, or the bank does not load. `insist` and
    // `extra` change nothing.
    bool Load(const char* fileName, bool insist, void* extra);
    bool IsLoaded() const { return loaded; }
    // Null when the index is not below the wave count.
    WavePackWave* GetWave(int index) const;
    int GetWaveCount() const { return waveCount; }
    const std::string& GetName() const { return name; }
    const std::string& GetLoadError() const { return m_error; }
    ZUN::CXWaveBank* GetWaveBank() const { return waveBank; }

    // Reads the "Wave" children of a pack's root element; false with the reason for a name
    // longer than 127 characters. Shared by the pack loader and its fuzz target.
    static bool ReadWaves(CXR_XmlElement* root, const std::string& folder,
                          std::vector<std::unique_ptr<WavePackWave>>& o_waves, std::string& o_error);

private:
    void Clear();

    int waveCount = 0;
    std::string name;
    bool loaded = false;
    std::vector<std::unique_ptr<WavePackWave>> m_waves; // in file order, linked by `next`
    ZUN::CXWaveBank* waveBank = nullptr;
    std::string m_error;
};
