// A game object's drawable side as the race meets it: a vehicle's exterior graphics (its
// component slot 0), its cockpit graphics, the scene's components. Composite components
// are built from named child components.
#pragma once
#include <cstdint>

#include "platform/engine/ThreadSync.h"

namespace GCLib {

class GraphicComponentInterface {
public:
    // Deletes a released component at the synchronisation point, when the render side no
    // longer reads its engine objects. Made for exactly one component.
    class GCDeleteThreadSync : public ZUN::ThreadSync {
    public:
        explicit GCDeleteThreadSync(GraphicComponentInterface* component) : m_pComponent(component) {}
        GraphicComponentInterface* GetComponent() const { return m_pComponent; }

    protected:
        // True (finished) once it has deleted its component.
        bool ThirdHook() override;

    private:
        GraphicComponentInterface* m_pComponent;
    };

    virtual ~GraphicComponentInterface() = default;
    // The child whose name has that 64-bit hash: composites search their children, a plain
    // component answers null.
    virtual GraphicComponentInterface* FindComponent(uint64_t nameHash) = 0;
};

} // namespace GCLib
