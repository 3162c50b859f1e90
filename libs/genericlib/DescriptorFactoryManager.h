// The program's table of descriptor factories by kind id, made on first use and kept until
// the process ends. Kinds register their factory at start-up; descriptor sets hand each
// descriptor back to its kind's factory to be destroyed.
#pragma once
#include "libs/genericlib/DescriptorFactory.h"
#include "libs/genericlib/MapArray.h"
#include "libs/genericlib/Singleton.h"

class DescriptorFactoryManager : public ZUN::TSingleton<DescriptorFactoryManager> {
public:
    DescriptorFactoryManager() = default;
    // Destroys every factory.
    ~DescriptorFactoryManager() override;

    // Takes a factory made with MemNew and files it under its kind id; a factory already
    // filed there is destroyed. False (and the factory destroyed) when it cannot be filed.
    bool Register(DescriptorFactory* factory);
    DescriptorFactory* Find(const ZUN::CObjectId& typeId) const;
    // Destroys the kind's factory and removes it; false when there is none.
    bool Remove(const ZUN::CObjectId& typeId);
    size_t GetCount() const { return m_factories.Count(); }

private:
    ZUN::MapArray m_factories;
};
