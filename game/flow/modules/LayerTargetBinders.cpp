/*
 * Records which binders the layer accepted, so that Release can tell them from those still owned
 * by their maker.
 */
#include "game/flow/modules/LayerTargetBinders.h"

#include "game/flow/modules/StartupModules.h"

bool LayerTargetBinders::Bind(ISaveLayerAccess& layer, const ZUN::CObjectId& package, const ZUN::CObjectId& file,
                              SaveSystem::BaseTargetBinder* binder)
{
    if (!binder || !layer.BindTarget(package, file, binder)) return false;
    if (!IsTaken(binder)) m_taken.push_back(binder);
    return true;
}

// Leaves m_taken filled, because Release still looks binders up in it afterwards.
void LayerTargetBinders::UnbindTaken(ISaveLayerAccess& layer)
{
    for (const SaveSystem::BaseTargetBinder* binder : m_taken)
        layer.UnbindTarget(const_cast<SaveSystem::BaseTargetBinder*>(binder));
}
