// What stands for one file of a package instance while a request runs: the save files'
// element targets and the device targets of the instance's own name and description.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace SaveSystem {

class BaseTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"BaseTarget", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~BaseTarget() = default;

    bool IsA(const ZUN::TypeDescriptor& type) const { return GetTypeDescriptor()->IsA(type); }
    // The id of the save file (or of "CustomName" / "CustomDescription").
    const ZUN::CObjectId& GetFileId() const { return m_fileId; }
    void SetFileId(const ZUN::CObjectId& id) { m_fileId = id; }

private:
    ZUN::CObjectId m_fileId;
};

// A target the device fills itself (the instance's display texts).
class DeviceTarget : public BaseTarget {
public:
    static constexpr ZUN::TypeDescriptor kType{"DeviceTarget", &BaseTarget::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

private:
    ZUN::CObjectId m_deviceId;
};

} // namespace SaveSystem
