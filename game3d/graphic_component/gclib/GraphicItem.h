// A named, tagged set of a component's 3D objects: what behaviours drive. Each object keeps
// its buffer controller and the tags it has inside this item.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class GraphicConfigHandle;

class GraphicItem {
public:
    // The plain item, also made for an item whose class name is empty.
    static constexpr uint32_t kClassId = 0x02A3D4EBu;

    struct ObjectEntry {
        ZUN::CObject3d* object = nullptr;
        BufferController* controller = nullptr;
        std::vector<ZUN::CObjectId> tags;
        bool HasTag(const ZUN::CObjectId& id) const;
    };

    GraphicItem() = default;
    GraphicItem(const GraphicItem&) = delete;
    GraphicItem& operator=(const GraphicItem&) = delete;
    virtual ~GraphicItem() = default;
    virtual uint32_t GetClassId() const { return kClassId; }

    void SetName(const char* name);
    const ZUN::TString& GetName() const { return m_szName; }
    uint64_t GetNameHash() const { return m_uiNameHash; }
    // One tag id per comma-separated name of the text.
    void SetTag(const char* text);
    bool HasTag(const ZUN::CObjectId& id) const;
    size_t GetTagCount() const { return m_tags.size(); }
    const ZUN::CObjectId& GetTag(size_t i) const { return m_tags[i]; }
    void SetGraphicConfig(GraphicConfigHandle* handle) { m_pGraphicConfig = handle; }
    GraphicConfigHandle* GetGraphicConfig() const { return m_pGraphicConfig; }

    // Adds the object (once per object id) with the tags of the text, attaching a buffer
    // controller to it when it has none. Answers the object count.
    size_t AddObject(ZUN::CObject3d* object, const char* tagText);
    bool RemoveObject(const ZUN::CObjectId& id);
    void Clear() { m_entries.clear(); }
    size_t GetObjectCount() const { return m_entries.size(); }
    const ObjectEntry& GetEntry(size_t i) const { return m_entries[i]; }
    void GetObjects(std::vector<ObjectEntry>* out) const;
    // The first object tagged with the id, or null.
    ZUN::CObject3d* FindObjectForId(const ZUN::CObjectId& id) const;
    void CollectEntriesForId(std::vector<ObjectEntry>* out, const ZUN::CObjectId& id) const;

    // Buffered writes to every object's controller, in list order; the render side applies
    // them. The state value goes to the hidden entry (1 or more hides, 0 shows), the matrix
    // to the driving matrix.
    void SetStateValue(uint8_t value) const;
    void SetMatrix(ZUN::GMatrix matrix) const;

private:
    ZUN::TString m_szName;
    uint64_t m_uiNameHash = 0;
    std::vector<ZUN::CObjectId> m_tags;
    std::vector<ObjectEntry> m_entries;
    GraphicConfigHandle* m_pGraphicConfig = nullptr;
};

// Ids of the comma-separated names of a text, in order (spaces kept, no empty names).
void SplitTagIds(const char* text, std::vector<ZUN::CObjectId>* out);
// A new item of the class registered under the id, or null.
GraphicItem* CreateItem(uint32_t classId);

} // namespace GCLib
