// The pad rumble's named effects ("Data/rumbleEffect.tml", an XML text): each child of the
// root is an effect named by its "name"; each child of an effect is a motor channel,
// numbered from 1 in document order; each child of a channel is a sample, its "val" (0 when
// absent or no number). One table for the program; an effect read again replaces the one
// held. The motor count is the most channels any effect has.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

class RumbleEffectTable {
public:
    static constexpr const char* kFile = "Data/rumbleEffect.tml";
    // Bounds of what a file may ask: more channels or samples than these are not kept.
    static constexpr size_t kMaxChannels = 8;
    static constexpr size_t kMaxSamples = 1024;

    using Curve = std::vector<float>;

    static RumbleEffectTable& Get();

    // Reads the file (parsed as text); false, with the reason in GetError, when it cannot
    // be loaded or parsed: the table is then left as it was.
    bool Load(const char* path);
    // The same from a text in memory.
    bool LoadText(const char* text, size_t size);
    void Clear();

    bool IsLoaded() const { return m_loaded; }
    size_t GetMotorCount() const { return m_motorCount; }
    // The effect's channel curves in channel order; null when the table lacks it.
    const std::vector<Curve>* Find(const ZUN::CObjectId& id) const;
    size_t GetEffectCount() const { return m_effects.size(); }
    const std::string& GetError() const { return m_error; }

private:
    void ReadRoot(const CXR_XmlElement* root);

    std::unordered_map<uint64_t, std::vector<Curve>> m_effects;
    size_t m_motorCount = 0;
    bool m_loaded = false;
    std::string m_error;
};

// The game-data load's step: the effects file into the program's table.
bool LoadRumbleEffects(const char* path);
