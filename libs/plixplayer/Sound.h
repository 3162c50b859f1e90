// A sound character: a sound of the movie's sound library, by name. Its kind reads 7 once
// it has been built (the sound tag builds it at once).
#pragma once
#include <string>

#include "libs/plixplayer/Character.h"

class CXR_ZSound : public CXR_ZCharacter {
public:
    CXR_ZSound(uint16_t id, CXR_ZCharacterMng* manager, const char* name)
        : CXR_ZCharacter(id, manager), m_sName(name ? name : "")
    {
    }
    void Init() override
    {
        m_iType = kSound;
        CXR_ZCharacter::Init();
    }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    const std::string& GetName() const { return m_sName; }

private:
    std::string m_sName;
};
