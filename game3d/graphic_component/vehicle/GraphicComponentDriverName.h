// A driver's name on the car: each name plate object of the component gets a texture of its
// own, shaped like the plate's original one, into which the driver's name is written at the
// render synchronisation point; the next update puts it on the plate's material.
#pragma once
#include <cstdint>
#include <string>

#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/zunutils/DriverNameTextWriter.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BaseVehicle;
class CGfxFont;

namespace ZUN {
class CEngine;
class ITexture;
} // namespace ZUN

namespace GCLib {

// One name plate: its object, the name written on it, the plate's original texture and the
// texture the name is written into (both counted), the plate's material, its writer and the
// value the race set-up gives the plate beside its text.
struct DriverNameEntry {
    ZUN::CObjectId id;
    std::u16string text;
    int32_t value = 0;
    ZUN::ITexture* sourceTexture = nullptr;
    ZUN::ITexture* nameTexture = nullptr;
    int32_t targetMaterial = -1;
    DriverNameTextWriter writer;

    DriverNameEntry() = default;
    DriverNameEntry(const DriverNameEntry&) = delete;
    DriverNameEntry& operator=(const DriverNameEntry&) = delete;
    ~DriverNameEntry();
};

class GraphicComponentDriverName : public OwnedGraphicComponent<CXR_BaseVehicle> {
public:
    static constexpr uint32_t kClassId = 0x3E0BAF06u;
    // The texture slot of the plate's material that shows the name.
    static constexpr uint32_t kNameTextureSlot = 0x264084FEu;
    // Name textures are called this followed by the component's decoration.
    static constexpr const char* kNameTexturePrefix = "fake_nome@";

    GraphicComponentDriverName() = default;
    ~GraphicComponentDriverName() override;
    uint32_t GetClassId() const override { return kClassId; }
    bool IsKindOf(uint32_t classId) const override { return classId == kClassId; }

    // The base update, then the names written since the last one put on their plates.
    void Update(float time1, float time2, ZUN::CCamera* camera) override;

    // The engine whose device and synchronisation point the writers use.
    void SetEngine(ZUN::CEngine* engine) { m_pEngine = engine; }
    // One entry per id (the plate objects' ids), each writer set up from the name plates'
    // text format, then each plate set up. False when an entry cannot be made (those made
    // stay).
    bool CreateNameEntries(const uint64_t* ids, size_t count);
    // Entry `index` takes the plate object of that id: its material, its original texture
    // and a new name texture shaped like it. Nothing for an object that is missing or has
    // no mesh.
    void SetupNameEntry(uint64_t id, size_t index);
    // A texture of the source texture's size and format for entry `index`; none without a
    // source texture (there is nothing to shape it on).
    void CreateNameTexture(size_t index);
    // Asks entry `index`'s writer to write its text onto its name texture (over its source,
    // drawn in `texture` when given); the next update binds the result.
    void WriteNameTexture(ZUN::ITexture* texture, size_t index);
    // One slot per name entry: a pool texture the entry's name is drawn in.
    size_t GetTextureSlotCount() const override { return m_NameEntries.Count(); }
    bool SetSlotTexture(size_t slot, ZUN::ITexture* texture) override
    {
        if (slot >= m_NameEntries.Count()) return false;
        WriteNameTexture(texture, slot);
        return true;
    }
    // Every writer's font (counted by each writer).
    void SetNameFont(CGfxFont* font);
    // The text of the first entry of that plate id; nothing when none has it.
    void SetNameText(uint64_t id, const std::u16string& text);
    // The value of the first entry of that plate id; nothing when none has it.
    void SetNameEntryValue(uint64_t id, int32_t value);

    size_t GetNameEntryCount() const { return m_NameEntries.Count(); }
    const DriverNameEntry* GetNameEntry(size_t i) const { return i < m_NameEntries.Count() ? m_NameEntries[i] : nullptr; }
    bool IsNameTexturePending() const { return m_NameTexturePending != 0; }

private:
    ZUN::CEngine* m_pEngine = nullptr;
    uint8_t m_NameTexturePending = 0;
    ZUN::CGrowableArray<DriverNameEntry*> m_NameEntries;
};

} // namespace GCLib
