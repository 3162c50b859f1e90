// The run-time identity of a polymorphic class: the id of its name and its direct parents.
// Checked down-casts ask IsA; macro controllers file their modules under every interface
// a module's descriptor derives from.
//
// Descriptors are constant data, so they can be defined anywhere without start-up order:
//   class IPhantomModule : public IModule {
//   public:
//       static constexpr ZUN::TypeDescriptor kType{"IPhantomModule", &IModule::kType};
//       const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
//   };
#pragma once
#include <cstddef>

#include "libs/genericlib/ObjectId.h"

namespace ZUN {

class TypeDescriptor {
public:
    static constexpr size_t kMaxParents = 3;

    // A root class is given one null parent.
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parent)
        : m_id(name), m_parents{parent, nullptr, nullptr}, m_parentCount(1)
    {
    }
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parentA, const TypeDescriptor* parentB)
        : m_id(name), m_parents{parentA, parentB, nullptr}, m_parentCount(2)
    {
    }
    constexpr TypeDescriptor(const char* name, const TypeDescriptor* parentA, const TypeDescriptor* parentB,
                             const TypeDescriptor* parentC)
        : m_id(name), m_parents{parentA, parentB, parentC}, m_parentCount(3)
    {
    }
    constexpr TypeDescriptor(const CObjectId& id, const TypeDescriptor* parent)
        : m_id(id), m_parents{parent, nullptr, nullptr}, m_parentCount(1)
    {
    }
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    const CObjectId& GetId() const { return m_id; }
    size_t GetParentCount() const { return m_parentCount; }
    // May be null (a root's parent).
    const TypeDescriptor* GetParent(size_t i) const { return i < m_parentCount ? m_parents[i] : nullptr; }

    // True for the class's own id (the two hash words) or any ancestor's, searched depth
    // first in declaration order.
    bool IsA(const CObjectId& id) const;
    bool IsA(const TypeDescriptor& other) const { return IsA(other.m_id); }

private:
    CObjectId m_id;
    const TypeDescriptor* m_parents[kMaxParents];
    size_t m_parentCount;
};

// The descriptors of the module interfaces that macro controllers register under.
inline constexpr TypeDescriptor kIModuleTypeDescriptor{"IModule", nullptr};
inline constexpr TypeDescriptor kIDataQueryModuleTypeDescriptor{"IDataQueryModule", &kIModuleTypeDescriptor};
inline const TypeDescriptor& GetIModuleTypeDescriptor() { return kIModuleTypeDescriptor; }
inline const TypeDescriptor& GetIDataQueryModuleTypeDescriptor() { return kIDataQueryModuleTypeDescriptor; }

} // namespace ZUN
