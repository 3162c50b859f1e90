// Start-up objects made known to whoever listens: while the listeners hear of an object it
// is also reachable by its name in the program's named-object registry, so that a listener
// (or anything it calls) can find it the usual way; afterwards the name is free again.
#pragma once
#include <cstddef>
#include <vector>

namespace ZUN::Metadata {
class Class;
}

class ObjectAnnouncer {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // `object` may be null (an announcement of a name alone).
        virtual void OnObjectAnnounced(const char* name, ZUN::Metadata::Class* cls, void* object) = 0;
    };

    // A listener added twice hears once; false then. Null is refused.
    bool AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    size_t GetListenerCount() const { return m_listeners.size(); }

    // The object is bound under the name in the global registry (when there is one), every
    // listener hears of it in the order they were added, then the name is unbound.
    void AnnounceObject(const char* name, ZUN::Metadata::Class* cls, void* object);

private:
    std::vector<Listener*> m_listeners;
};
