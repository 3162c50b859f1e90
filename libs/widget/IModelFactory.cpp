/*
 * Holds one process-wide factory pointer, neither owned nor locked here.
 */
#include "libs/widget/IModelFactory.h"

namespace {
IModelFactory* g_pModelFactory = nullptr;
}

IModelFactory* GetModelFactory()
{
    return g_pModelFactory;
}

void SetModelFactory(IModelFactory* factory)
{
    g_pModelFactory = factory;
}
