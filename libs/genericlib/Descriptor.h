// A node of a descriptor tree, as read from the page, widget and menu-flow descriptor files:
// the class of the object it creates, its name, the template it inherits from, its
// properties and its owned child nodes. Each descriptor kind (view, widget, plug-in, menu
// state ...) derives from it and answers the id its factory is registered under.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertyDataSet.h"
#include "platform/engine/String.h"

class Descriptor : public PropertyDataSet {
public:
    Descriptor() = default;
    // No properties, no children.
    Descriptor(const ZUN::CObjectId& classId, const char* name, const char* templateName);
    // Destroys the children.
    ~Descriptor() override;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    virtual const ZUN::CObjectId& GetClassId() const { return m_oClassId; }
    virtual const ZUN::TString& GetName() const { return m_szName; }
    virtual const ZUN::TString& GetTemplateName() const { return m_szTemplateName; }
    // Appends a child, which becomes owned (and is destroyed at once when it cannot be
    // stored; the answer is then false).
    virtual bool AddChild(Descriptor* child);
    virtual size_t GetChildCount() const { return m_Children.Count(); }
    virtual Descriptor* GetChild(size_t index) const { return index < m_Children.Count() ? m_Children[index] : nullptr; }
    // The id of this descriptor kind, under which its factory is registered (the empty id
    // for the base class).
    virtual void GetTypeId(ZUN::CObjectId& typeId) const { typeId = ZUN::CObjectId(); }
    // A copy of the same kind made by ConstructCopy; null when memory ran out.
    virtual Descriptor* Clone() const;

    // Shares every property value of the source, copies its names and class id and appends
    // a clone of each of its children in order. False when a child could not be cloned.
    bool ConstructCopy(const Descriptor& source);

    void SetClassId(const ZUN::CObjectId& classId) { m_oClassId = classId; }
    void SetName(std::string_view name) { m_szName.assign(name); }
    void SetTemplateName(std::string_view name) { m_szTemplateName.assign(name); }

    ZUN_METADATA_DECLARE(Descriptor);

protected:
    // The Clone of a descriptor kind D: a new D filled by ConstructCopy.
    template <typename D>
    static D* CloneAs(const D& source)
    {
        D* copy = MemNew<D>();
        if (copy && !copy->ConstructCopy(source)) {
            MemDeleteObject(copy);
            return nullptr;
        }
        return copy;
    }

private:
    ZUN::TString m_szName;
    ZUN::TString m_szTemplateName;
    ZUN::CObjectId m_oClassId;
    ZUN::CGrowableArray<Descriptor*> m_Children;
};
