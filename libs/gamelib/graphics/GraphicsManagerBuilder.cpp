/*
 * Supplies the race graphics managers: InstallDefault registers one static builder, and its Create
 * then allocates a new manager on each call.
 */
#include "libs/gamelib/graphics/GraphicsManagerBuilder.h"

#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"

RaceConstruction::RaceGraphics* CXR_GraphicsManagerBuilder::Create(int parameter)
{
    return MemNew<CXR_GraphicsManager>(parameter);
}

void CXR_GraphicsManagerBuilder::InstallDefault()
{
    // The base class is handed a bare pointer, so the builder is static and outlives this call.
    static CXR_GraphicsManagerBuilder builder;
    RaceConstruction::RaceGraphicsBuilder::Install(&builder);
}
