// Making graphic components: by class id, or whole from a graphic configuration file and a
// behaviour configuration file, decorated for one vehicle.
#pragma once
#include <cstdint>
#include <string>

namespace ZUN {
class CThreadManager;
class CWorld;
} // namespace ZUN

namespace GCLib {

class GraphicComponentInterface;

// Null for an unregistered class id.
GraphicComponentInterface* CreateGraphicComponent(uint32_t classId, ZUN::CThreadManager* threads);
// Null when the file cannot be read or names no registered class; the reason goes to error.
GraphicComponentInterface* CreateGraphicComponentFromConfig(const char* fileName, ZUN::CWorld* world,
                                                            const char* decoration, ZUN::CThreadManager* threads,
                                                            std::string* error = nullptr);
GraphicComponentInterface* CreateGraphicComponentFromFiles(const char* graphicConfigFile,
                                                           const char* behaviourConfigFile, ZUN::CWorld* world,
                                                           const char* decoration, ZUN::CThreadManager* threads,
                                                           bool copyDecoration, std::string* error = nullptr);

} // namespace GCLib
