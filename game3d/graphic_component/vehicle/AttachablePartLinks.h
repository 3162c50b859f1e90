// One car's attachable part links, read from "Data\Cars\AttachableParts.xml": each frame the
// detachable parts of the physics vehicle are compared with what was last reported, and the
// behaviours that draw the parts are told of every change.
#pragma once
#include <cstddef>
#include <string>

#include "game3d/graphic_component/vehicle/AttachablePartLink.h"
#include "game3d/graphic_component/vehicle/IAttachablePartObserver.h"
#include "libs/genericlib/GrowableArray.h"

class CXR_XmlElement;
namespace Physics {
class Vehicle;
}

namespace GCLib {

class AttachablePartLinks {
public:
    static constexpr const char* kDefaultPath = "Data\\Cars\\AttachableParts.xml";

    // Appends a link per "Link" child of the root, in file order. A file that cannot be
    // opened or parsed adds nothing; the answer is why (empty when it was read).
    std::string Load(const char* path, const char* suffix);
    // The same for a document's root element already loaded.
    void ReadRoot(const CXR_XmlElement* root, const char* suffix);
    void AddLink(const char* anchor, const char* connected, const char* suffix);
    void AddObserver(IAttachablePartObserver* observer);
    // Observers leave before they are destroyed (the graphics unbind).
    void RemoveObserver(IAttachablePartObserver* observer);
    // Every link attached and not free, told to every observer.
    void InitializeStates();
    // Reports every change of the vehicle's parts: for each link in order, attached first,
    // then free. Links whose part the vehicle lacks say nothing.
    void UpdateFromVehicle(const Physics::Vehicle* vehicle);

    size_t GetLinkCount() const { return m_links.Count(); }
    const AttachablePartLink& GetLink(size_t i) const { return m_links[i]; }
    size_t GetObserverCount() const { return m_observers.Count(); }

private:
    void NotifyAttached(const AttachablePartLink& link);
    void NotifyFree(const AttachablePartLink& link);

    ZUN::CGrowableArray<AttachablePartLink> m_links;
    ZUN::CGrowableArray<IAttachablePartObserver*> m_observers;
};

} // namespace GCLib
