/*
 * Turns the link elements of an XML document into records and detects changes between the physics
 * parts and what the observers were told. Each record holds the flags last reported, so
 * UpdateFromVehicle notifies only where a flag differs. InitializeStates sets the starting point;
 * it reaches just the links and observers present at that moment, so it belongs after loading and
 * after the observers are added.
 */
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"

#include "libs/physics/DetachablePart.h"
#include "libs/physics/Vehicle.h"
#include "libs/xmllib/XMLParser.h"
#include "libs/xmllib/XmlElement.h"

namespace GCLib {

namespace {

class LinksReader : public XMLParser {
public:
    LinksReader(AttachablePartLinks& links, const char* suffix) : m_links(links), m_suffix(suffix ? suffix : "") {}
    // A missing root answers true and a read one false, in line with Load, which takes true from
    // ParseFile as failure.
    bool Parse(CXR_XmlElement* root) override
    {
        if (!root) return true;
        m_links.ReadRoot(root, m_suffix.c_str());
        return false;
    }

private:
    AttachablePartLinks& m_links;
    std::string m_suffix;
};

} // namespace

std::string AttachablePartLinks::Load(const char* path, const char* suffix)
{
    LinksReader reader(*this, suffix);
    if (reader.ParseFile(ZUN::TString(path ? path : "")))
        return std::string("\"") + (path ? path : "") + "\" cannot be read";
    return std::string();
}

void AttachablePartLinks::ReadRoot(const CXR_XmlElement* root, const char* suffix)
{
    if (!root) return;
    for (CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || child->GetNameView() != u"Link") continue;
        const char16_t* anchor = child->FindAttribute(u"Anchor");
        const char16_t* connected = child->FindAttribute(u"ConnectedTo");
        // The link is added even when an attribute is missing, with an empty name in its place.
        AddLink(anchor ? ZUN::Utf16ToUtf8(anchor).c_str() : "", connected ? ZUN::Utf16ToUtf8(connected).c_str() : "",
                suffix);
    }
}

void AttachablePartLinks::AddLink(const char* anchor, const char* connected, const char* suffix)
{
    const std::string a = anchor ? anchor : "";
    const std::string c = connected ? connected : "";
    const std::string s = suffix ? suffix : "";
    AttachablePartLink link;
    link.anchor = ZUN::CObjectId(std::string_view(a));
    link.connected = ZUN::CObjectId(std::string_view(c));
    // Anchor "Door" with suffix "Red" gives "Door@Red"; an empty suffix still leaves the "@".
    link.suffixedAnchor = ZUN::CObjectId(std::string_view(a + "@" + s));
    link.suffixedConnected = ZUN::CObjectId(std::string_view(c + "@" + s));
    // Grows ahead of the push: a full array of fewer than 8 links goes to 16, a full one of 16
    // goes to 32.
    if (m_links.Count() == m_links.Capacity()) m_links.Reserve(m_links.Count() < 8 ? 16 : 2 * m_links.Count());
    m_links.PushBack(link);
}

void AttachablePartLinks::AddObserver(IAttachablePartObserver* observer) { m_observers.PushBack(observer); }

void AttachablePartLinks::RemoveObserver(IAttachablePartObserver* observer)
{
    // Runs backwards so that a removal does not shift an unvisited element past the index; an
    // observer added twice is removed twice.
    for (size_t i = m_observers.Count(); i-- > 0;)
        if (m_observers[i] == observer) m_observers.RemoveAt(i);
}

void AttachablePartLinks::NotifyAttached(const AttachablePartLink& link)
{
    for (size_t i = 0; i < m_observers.Count(); ++i) m_observers[i]->OnAttachedChanged(link.attached, link);
}

void AttachablePartLinks::NotifyFree(const AttachablePartLink& link)
{
    for (size_t i = 0; i < m_observers.Count(); ++i) m_observers[i]->OnDetachableFlagChanged(link.free, link);
}

void AttachablePartLinks::InitializeStates()
{
    for (AttachablePartLink& link : m_links) {
        link.attached = 1;
        link.free = 0;
        // Attached goes first because AttachPartBehaviour creates its entry on that call and
        // ignores the free flag of an unknown part.
        NotifyAttached(link);
        NotifyFree(link);
    }
}

void AttachablePartLinks::UpdateFromVehicle(const Physics::Vehicle* vehicle)
{
    if (!vehicle) return;
    for (AttachablePartLink& link : m_links) {
        const Physics::DetachablePart* part = vehicle->FindDetachablePart(link.connected.Get64());
        if (!part) continue;
        const uint8_t attached = part->IsAttached() ? 1 : 0;
        if (attached != link.attached) {
            // Stored before the call, so the link passed on carries the new value. When a part
            // breaks off and flies in one step, observers first see attached 0 with free still 0,
            // then free 1.
            link.attached = attached;
            NotifyAttached(link);
        }
        // A part flies on its own body while it is enabled.
        const uint8_t free = part->IsEnabled() ? 1 : 0;
        if (free != link.free) {
            link.free = free;
            NotifyFree(link);
        }
    }
}

} // namespace GCLib
