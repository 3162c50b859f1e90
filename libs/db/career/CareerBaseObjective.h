// What every career objective shares: its id, its reader and the type descriptor that
// tells its class.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

class CXR_XmlElement;

namespace DB {

class CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerBaseObjective", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;
    virtual ~CareerBaseObjective() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element);
    virtual const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
};

} // namespace DB
