/*
 * Applies the store's pending values only when something was marked dirty, and answers with the
 * finished flag either way.
 */
#include "game3d/graphic_component/gclib/MaterialStoreDataSynchronizer.h"

#include "game3d/graphic_component/gclib/MaterialStore.h"

namespace GCLib {

bool MaterialStoreDataSynchronizer::ThirdHook()
{
    if (!m_bDirty || m_bFinished) return m_bFinished;
    if (m_pStore) m_pStore->ApplyPending();
    m_bDirty = false;
    return m_bFinished;
}

} // namespace GCLib
