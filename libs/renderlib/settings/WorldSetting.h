// A world setting: a data-driven override of the shading parameters of some of a world's
// materials, read from the world-settings file. The file names each setting's kind by its
// "ClassID" (the hash of the class name).
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Hash.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"

namespace RenderLib {

class WorldSetting {
public:
    WorldSetting() = default;
    WorldSetting(const WorldSetting&) = delete;
    WorldSetting& operator=(const WorldSetting&) = delete;
    virtual ~WorldSetting() = default;

    // ZUN::Hash64 of the class name; the struct id that picks the class when reading.
    static constexpr uint64_t kClassId = ZUN::Hash64("WorldSetting");
    virtual uint64_t GetClassId() const { return kClassId; }
    virtual void Reserved1(void*) {}
    virtual void Reserved2(void*) {}
    // The world hands over every group of objects it takes in and every group it removes.
    virtual void AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects) {}
    virtual void RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects) {}
    virtual void Reserved3(void*) {}
    virtual void Reserved4(void*) {}
    virtual void ReleaseMaterials() {}
    // Writes the setting's values into the materials it holds.
    virtual void Apply() {}

    const ZUN::CObjectId& GetId() const { return m_id; }
    void SetId(const ZUN::CObjectId& id) { m_id = id; }

    ZUN_METADATA_DECLARE(WorldSetting);

private:
    ZUN::CObjectId m_id;
};

} // namespace RenderLib
