// Binds a reflected object of the game to a "serializable" save file: the object is saved
// and loaded in the stored object format. The binder never owns the object.
#pragma once
#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BaseTargetBinder.h"
#include "libs/savesystem/PhotoInfo.h"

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
        const ZUN::Metadata::Class* GetClass() const { return m_pClass; }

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

    // A new unbound binder from the engine allocator (the caller owns it); null when the
    // allocation fails.
    static MetadataTargetBinder* Create();

    // Points the binder at one record of a reflected type T (a photo, a ghost, a save
    // header), dropping what was bound before. A null record is bound as such: the target
    // then gets no object, with T's class. False, and unbound, when the engine allocator
    // refuses the object info.
    template <typename T>
    bool BindObject(T* record)
    {
        m_pInfo.reset();
        m_pInfo.reset(MemNew<MetadataObjInfo<T>>(record));
        return m_pInfo != nullptr;
    }
    // A photo-mode picture's record (the photo package's "Info" file).
    bool BindPhotoInfo(PhotoInfo* record) { return BindObject(record); }
    // The same for an object whose class is only known at run time.
    bool SetObject(void* object, const ZUN::Metadata::Class* cls);
    void ReleaseObject() { m_pInfo.reset(); }
    bool HasObject() const { return m_pInfo != nullptr; }
    // The bound object (null when none, or when it was bound as null).
    void* GetObject() const
    {
        const auto* info = dynamic_cast<const MetadataUnknownObjInfo*>(m_pInfo.get());
        return info ? info->GetObject() : nullptr;
    }
    const BaseMetadataObjInfo* GetObjInfo() const { return m_pInfo.get(); }

    bool AcceptsContent(int32_t content) const override { return content == kContentSerializable; }
    // True only for a metadata target while an object is set.
    bool Bind(BaseTarget* target) override;

private:
    struct InfoDeleter {
        void operator()(BaseMetadataObjInfo* info) const { MemDeleteObject(info); }
    };
    std::unique_ptr<BaseMetadataObjInfo, InfoDeleter> m_pInfo;
};

} // namespace SaveSystem
