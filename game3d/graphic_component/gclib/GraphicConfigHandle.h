// A component's loaded graphic configuration: its objects with their decorated names and
// the texture sets to bind on them. Owned by the component built from it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "libs/genericlib/ObjectId.h"

namespace GCLib {

class GraphicConfigHandle {
public:
    struct ResolvedTextureSet {
        std::string materialName;
        std::string textureName;
        uint32_t slotId = 0;
        bool allMaterials = false;
    };
    // One object of the configuration with every name decorated as the rule says.
    struct ResolvedObject {
        std::string objectName;
        std::string logicalName;
        std::vector<ResolvedTextureSet> textureSets;
    };

    GraphicConfigHandle();
    ~GraphicConfigHandle();
    GraphicConfigHandle(const GraphicConfigHandle&) = delete;
    GraphicConfigHandle& operator=(const GraphicConfigHandle&) = delete;

    // Reads the file; a decoration given here replaces the file's. False, with the reason in
    // GetError, when the file cannot be read or a value is refused.
    bool Load(const char* fileName, const char* decoration);
    // Takes a record read elsewhere (tests, tools; made by the engine allocator) as if loaded
    // from the file name.
    void Adopt(const char* fileName, sGraphicConfig* config, const char* decoration);
    const std::string& GetError() const { return m_error; }
    const std::string& GetFileName() const { return m_fileName; }
    const sGraphicConfig* GetConfig() const { return m_config.get(); }

    const char* GetDecoration() const;
    uint32_t GetClassId() const;
    size_t GetObjectInfoCount() const;
    const char* GetComponentName() const;
    bool GetObjectInfo(size_t index, ResolvedObject* out) const;
    // The first object whose decorated name has the id; nothing is filled when none has.
    bool FindObjectInfo(const ZUN::CObjectId& objectId, ResolvedObject* out) const;

private:
    void ApplyDecoration(const char* decoration);
    std::string DecoratedObjectName(const sObject3dInfo& info) const;

    std::string m_fileName;
    std::unique_ptr<sGraphicConfig, RecordDeleter> m_config;
    std::string m_error;
};

} // namespace GCLib
