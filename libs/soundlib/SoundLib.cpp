// Sound libraries: a pack and its templates.
#include "libs/soundlib/SoundLib.h"

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/String.h"

// Loads one wave pack and builds a template for each of its waves, so a template's index is also
// its wave's index. Templates hold plain pointers to waves the pack owns, which ties their
// lifetime to it. Lookups by name or index give out pointers that the library still owns.
CXR_SoundLib::CXR_SoundLib(int slot) : slotIndex(slot), wavePack(std::make_unique<CWavePack>()) {}

CXR_SoundLib::~CXR_SoundLib()
{
    // Templates last to first, so that no template outlives its neighbours' links.
    while (!templates.empty()) templates.pop_back();
    // The pack goes after the templates because they point into it. Left to member order, the
    // pack, declared later, would be destroyed first.
    wavePack.reset();
}

bool CXR_SoundLib::LibFileLoad(const char* fileName, bool insist, void* extra)
{
    if (!fileName || std::strlen(fileName) > CWavePack::kMaxNameLength) {
        m_error = "sound library: file name missing or longer than 127 characters";
        return false;
    }
    if (!wavePack) return false;
    // A loaded pack gives true whatever name is passed, so a library cannot be switched to another
    // file.
    if (wavePack->IsLoaded()) return true;
    if (!wavePack->Load(fileName, insist, extra)) return false;
    templates.clear();
    for (int i = 0; i < wavePack->GetWaveCount(); ++i) {
        auto t = std::make_unique<CXR_SoundTemplate>();
        // back() is read before the new template is pushed, so it is the previous one: three waves
        // give 0, 1 and 2 linked in both directions.
        t->Link(templates.empty() ? nullptr : templates.back().get());
        t->SetWave(wavePack->GetWave(i));
        templates.push_back(std::move(t));
    }
    return true;
}

const std::string& CXR_SoundLib::GetLoadError() const
{
    // The library's own message comes before the pack's.
    return m_error.empty() && wavePack ? wavePack->GetLoadError() : m_error;
}

CXR_SoundTemplate* CXR_SoundLib::GetTemplateByName(const char* templateName) const
{
    if (!templateName) return nullptr;
    ZUN_CHECK(std::strlen(templateName) <= CWavePack::kMaxNameLength, "CXR_SoundLib::GetTemplateByName", "name too long");
    for (const auto& t : templates)
        if (t->GetWave() && ZUN::EqualsNoCaseAscii(t->GetWave()->resourceName, templateName)) return t.get();
    return nullptr;
}

CXR_SoundTemplate* CXR_SoundLib::GetSoundTemplate(int index) const
{
    // GetTemplateCount asks the pack, not the vector, so the vector's size is tested as well
    // before indexing.
    if (templates.empty() || index < 0 || index >= GetTemplateCount() || size_t(index) >= templates.size()) return nullptr;
    return templates[size_t(index)].get();
}

int CXR_SoundLib::GetTemplateCount() const { return wavePack ? wavePack->GetWaveCount() : 0; }

const char* CXR_SoundLib::GetName() const { return wavePack ? wavePack->GetName().c_str() : nullptr; }
