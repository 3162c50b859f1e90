// A sound library: one loaded wave pack and a template per wave, in file order, named after
// the wave. Libraries are shared by file name through the audio manager.
#pragma once
#include <memory>
#include <vector>

#include "libs/soundlib/SoundTemplate.h"
#include "libs/soundlib/WavePack.h"

class CXR_SoundLib {
public:
    explicit CXR_SoundLib(int slot);
    ~CXR_SoundLib();
    CXR_SoundLib(const CXR_SoundLib&) = delete;
    CXR_SoundLib& operator=(const CXR_SoundLib&) = delete;

    // Loads the pack once (later calls return true and change nothing) and builds the
    // templates. False for a name of 128 characters or more or a pack that does not load.
    bool LibFileLoad(const char* fileName, bool insist, void* extra);
    // The first template whose wave has that name, ASCII case ignored; null when none.
    CXR_SoundTemplate* GetTemplateByName(const char* templateName) const;
    // Null when the index is not below the wave count.
    CXR_SoundTemplate* GetSoundTemplate(int index) const;
    int GetTemplateCount() const;
    // The pack's name; null without a pack, empty before a load.
    const char* GetName() const;
    int GetSlotIndex() const { return slotIndex; }
    CWavePack* GetWavePack() const { return wavePack.get(); }
    const std::string& GetLoadError() const;

private:
    std::vector<std::unique_ptr<CXR_SoundTemplate>> templates; // linked head to tail as well
    int slotIndex;
    std::unique_ptr<CWavePack> wavePack;
    std::string m_error;
};
