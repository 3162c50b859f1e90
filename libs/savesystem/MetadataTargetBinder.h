// Binds a reflected object of the game to a "serializable" save file: the object is saved
// and loaded in the stored object format. The binder never owns the object.
#pragma once
#include <memory>

#include "libs/savesystem/BaseTargetBinder.h"

namespace ZUN::Metadata {
class Class;
}

namespace SaveSystem {

class MetadataElementTarget;

class MetadataTargetBinder : public BaseTargetBinder {
public:
    static constexpr ZUN::TypeDescriptor kType{"MetadataTargetBinder", &BaseTargetBinder::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // What the binder hands to a target: an object and its class.
    class BaseMetadataObjInfo {
    public:
        virtual ~BaseMetadataObjInfo() = default;
        // Stores the object and its class into the target; false for none.
        virtual bool Apply(MetadataElementTarget* target) const = 0;
    };
    // An object whose class is given at run time.
    class MetadataUnknownObjInfo : public BaseMetadataObjInfo {
    public:
        MetadataUnknownObjInfo(void* object, const ZUN::Metadata::Class* cls) : m_pObject(object), m_pClass(cls) {}
        bool Apply(MetadataElementTarget* target) const override;
        void* GetObject() const { return m_pObject; }

    private:
        void* m_pObject;
        const ZUN::Metadata::Class* m_pClass;
    };
    // An object of a reflected type T (its class comes with the type).
    template <typename T>
    class MetadataObjInfo : public MetadataUnknownObjInfo {
    public:
        explicit MetadataObjInfo(T* object) : MetadataUnknownObjInfo(object, T::GetMetaClass()) {}
    };

    // Replaces what was bound.
    void SetObject(void* object, const ZUN::Metadata::Class* cls);
    template <typename T>
    void SetTypedObject(T* object)
    {
        m_pInfo = std::make_unique<MetadataObjInfo<T>>(object);
    }
    void ReleaseObject() { m_pInfo.reset(); }
    bool HasObject() const { return m_pInfo != nullptr; }
    // The bound object (null when none, or when it was bound as null).
    void* GetObject() const
    {
        const auto* info = dynamic_cast<const MetadataUnknownObjInfo*>(m_pInfo.get());
        return info ? info->GetObject() : nullptr;
    }

    bool AcceptsContent(int32_t content) const override { return content == kContentSerializable; }
    // True only for a metadata target while an object is set.
    bool Bind(BaseTarget* target) override;

private:
    std::unique_ptr<BaseMetadataObjInfo> m_pInfo;
};

} // namespace SaveSystem
