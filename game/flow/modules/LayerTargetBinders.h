// Who deletes a save binder: one the save layer took when it was bound is the layer's (the
// game's layer deletes it when it is unbound), one it refused stays its maker's. The photo
// helper and the photo upload bind their package files through this, so that closing either
// frees each binder exactly once.
#pragma once
#include <algorithm>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"

class ISaveLayerAccess;
namespace SaveSystem {
class BaseTargetBinder;
}

class LayerTargetBinders {
public:
    // The file bound to the binder; the layer's answer. Once taken, the binder is the layer's.
    bool Bind(ISaveLayerAccess& layer, const ZUN::CObjectId& package, const ZUN::CObjectId& file,
              SaveSystem::BaseTargetBinder* binder);
    // Every binder the layer took is unbound (the layer deletes it), then each of the maker's
    // pointers is cleared, the binder deleted here only when the layer never took it.
    template <typename... Binders>
    void Release(ISaveLayerAccess& layer, Binders*&... binders)
    {
        UnbindTaken(layer);
        (Forget(binders), ...);
        m_taken.clear();
    }
    bool IsTaken(const SaveSystem::BaseTargetBinder* binder) const
    {
        return std::find(m_taken.begin(), m_taken.end(), binder) != m_taken.end();
    }
    size_t GetTakenCount() const { return m_taken.size(); }

private:
    void UnbindTaken(ISaveLayerAccess& layer);
    template <typename T>
    void Forget(T*& binder)
    {
        if (binder && !IsTaken(binder)) MemDeleteObject(binder);
        binder = nullptr;
    }

    std::vector<const SaveSystem::BaseTargetBinder*> m_taken;
};
