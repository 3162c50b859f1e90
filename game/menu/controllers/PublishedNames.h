// What a page controller publishes in its page's registry context: "Controller" and its
// bindable lists ("Controller.PhotoList" ...), each with its metadata class. The record
// takes every name back, last published first, when the controller goes, so that no
// binding outlives the object it names.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace FrontEnd {

class PublishedNames {
public:
    // The name a controller publishes itself under.
    static constexpr const char* kController = "Controller";

    explicit PublishedNames(ZUN::CXR_MetadataRegistryContext* registry) : m_pRegistry(registry) {}
    ~PublishedNames() { UnpublishAll(); }
    PublishedNames(const PublishedNames&) = delete;
    PublishedNames& operator=(const PublishedNames&) = delete;

    // Binds the object under the name with flags 0 (a bound name is bound again, in
    // place). False without a registry, a name, an object or a class, or when the
    // registry refused it.
    bool Publish(const char* name, void* object, ZUN::Metadata::Class* cls);
    template <typename T>
    bool Publish(const char* name, T* object)
    {
        return Publish(name, static_cast<void*>(object), ZUN::Metadata::ClassOf<T>::Get());
    }
    // Takes one name back now; false when it was not published here.
    bool Unpublish(const char* name);
    // Every name, last published first.
    void UnpublishAll();

    size_t GetCount() const { return m_aNames.size(); }
    const std::string& GetName(size_t i) const { return m_aNames[i]; }
    ZUN::CXR_MetadataRegistryContext* GetRegistry() const { return m_pRegistry; }

private:
    void Withdraw(const char* name);
    ZUN::CXR_MetadataRegistryContext* m_pRegistry;
    std::vector<std::string> m_aNames; // in publication order, each once
};

} // namespace FrontEnd
