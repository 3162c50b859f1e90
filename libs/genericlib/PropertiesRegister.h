// Maps a class and a property name to the setter that applies a descriptor's "Property"
// text to an object of that class. Filled once at start-up; a class's list is complete by
// itself, since base properties are copied into derived classes when they are registered.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SetPropretyFunctor1.h"
#include "platform/engine/String.h"

class CPropertiesRegister {
public:
    struct RegisteredProperty {
        ZUN::CObjectId name;
        std::unique_ptr<GSetFunctor> setter;
        ZUN::TString defaultText;
    };
    // Sorted by name id; one entry a name.
    using PropertyList = std::vector<RegisteredProperty>;

    // The value that asks for the registered default, and the default that means none.
    static constexpr const char* kUseDefault = "USE_DEFAULT";
    static constexpr const char* kNullValue = "%NULL_VALUE%";

    CPropertiesRegister() = default;
    CPropertiesRegister(const CPropertiesRegister&) = delete;
    CPropertiesRegister& operator=(const CPropertiesRegister&) = delete;
    virtual ~CPropertiesRegister() = default;

    // Adds the named property to C's list, or replaces the setter and default of the
    // entry of that name (keeping its place). C's id is that of its type descriptor.
    template <typename C, typename V, typename R>
    void RegisterProperty(const char* name, R (C::*member)(V), const char* defaultText)
    {
        RegisterSetter(C::kType.GetId(), name, std::make_unique<GSetPropretyFunctor1<C, V, R>>(member),
                       defaultText);
    }
    // Copies every property Base holds now into Derived's list (a snapshot: later
    // registrations on Base do not follow); same names are replaced. Nothing, and no list
    // for Derived, when Base has none.
    template <typename Base, typename Derived>
    void InheritProperties()
    {
        static_assert(std::is_base_of_v<Base, Derived>, "properties are copied from a base class only");
        static_assert(std::is_same_v<typename PropertyRootOf<Base>::type, typename PropertyRootOf<Derived>::type>,
                      "a class and its base reach their setters through one root");
        InheritProperties(Base::kType.GetId(), Derived::kType.GetId());
    }

    void RegisterSetter(const ZUN::CObjectId& classId, const char* name, std::unique_ptr<GSetFunctor> setter,
                        const char* defaultText);
    void InheritProperties(const ZUN::CObjectId& baseId, const ZUN::CObjectId& derivedId);

    // Applies a value text to an object of the class: "USE_DEFAULT" stands for the
    // registered default; "%NULL_VALUE%" (given or as that default) sets nothing. The
    // object is passed as its family's root; the outcome says what happened, and every
    // miss leaves the object as it was.
    template <typename T>
    PropertyOutcome SetProperty(const ZUN::CObjectId& classId, T* object, const ZUN::CObjectId& name,
                                const char* text)
    {
        using Root = typename PropertyRootOf<T>::type;
        return SetPropertyOnRoot(classId, static_cast<void*>(static_cast<Root*>(object)), name, text);
    }
    PropertyOutcome SetPropertyOnRoot(const ZUN::CObjectId& classId, void* root, const ZUN::CObjectId& name,
                                      const char* text);

    // Null when the class has no list.
    const PropertyList* FindClass(const ZUN::CObjectId& classId) const;
    const RegisteredProperty* FindProperty(const ZUN::CObjectId& classId, const ZUN::CObjectId& name) const;
    size_t GetClassCount() const { return m_classes.size(); }

private:
    struct ClassEntry {
        ZUN::CObjectId id;
        std::unique_ptr<PropertyList> properties;
    };

    PropertyList& ListOf(const ZUN::CObjectId& classId);
    static void Insert(PropertyList& list, RegisteredProperty entry);

    std::vector<ClassEntry> m_classes; // sorted by class id
};
