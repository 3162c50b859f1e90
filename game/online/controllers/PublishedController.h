// How an online page controller shows itself to its page: published as "Controller" in its
// page's registry context with a reflected class, and withdrawn only while the name still
// names it (a newer page of the layer may have taken the name meanwhile).
#pragma once
#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace OnlinePages {

inline constexpr const char* kControllerName = "Controller";

class PublishedController {
public:
    PublishedController() = default;
    ~PublishedController() { Withdraw(); }
    PublishedController(const PublishedController&) = delete;
    PublishedController& operator=(const PublishedController&) = delete;

    // False without a registry, an object or a class, or when the registry refused it.
    bool Publish(ZUN::CXR_MetadataRegistryContext* registry, void* controller, ZUN::Metadata::Class* cls);
    template <typename Reflected>
    bool Publish(ZUN::CXR_MetadataRegistryContext* registry, Reflected* controller)
    {
        return Publish(registry, static_cast<void*>(controller), ZUN::Metadata::ClassOf<Reflected>::Get());
    }
    void Withdraw();
    ZUN::CXR_MetadataRegistryContext* GetRegistry() const { return m_pRegistry; }

private:
    ZUN::CXR_MetadataRegistryContext* m_pRegistry = nullptr;
    void* m_pObject = nullptr;
};

} // namespace OnlinePages
