// Creates and destroys the descriptors of one kind ("View", "Widget", "Plugin", menu-flow
// states ...) for the readers of the descriptor files, which know only the kind's id.
#pragma once
#include "libs/genericlib/Descriptor.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"

class DescriptorFactory {
public:
    explicit DescriptorFactory(const ZUN::CObjectId& typeId) : m_oTypeId(typeId) {}
    virtual ~DescriptorFactory() = default;
    DescriptorFactory(const DescriptorFactory&) = delete;
    DescriptorFactory& operator=(const DescriptorFactory&) = delete;

    // A new descriptor of this kind; null when memory ran out.
    virtual Descriptor* Create(const ZUN::CObjectId& classId, const char* name, const char* templateName) = 0;
    virtual void Destroy(Descriptor* descriptor) = 0;

    const ZUN::CObjectId& GetTypeId() const { return m_oTypeId; }

private:
    ZUN::CObjectId m_oTypeId;
};

// The factory of descriptor kind D (constructible from class id, name and template name).
template <typename D>
class TDescriptorFactory : public DescriptorFactory {
public:
    using DescriptorFactory::DescriptorFactory;
    Descriptor* Create(const ZUN::CObjectId& classId, const char* name, const char* templateName) override
    {
        return MemNew<D>(classId, name, templateName);
    }
    void Destroy(Descriptor* descriptor) override { MemDeleteObject(descriptor); }
};
