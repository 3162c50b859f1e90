// The race-wide graphic modules' creators in the module registry, under our hash of each
// class name (the name "Data/GraphicManager.xml" writes as "ClassId").
#pragma once

namespace GraphicModule {

// Registers every module class; done once at start-up, again changes nothing. False when
// the registry cannot be made.
bool RegisterGraphicModules();

} // namespace GraphicModule
