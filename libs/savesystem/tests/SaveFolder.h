// Test helper: a fresh subfolder of this test program's own temporary folder for one test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"

namespace SaveSystemTest {

inline std::string FreshFolder(const std::string& name)
{
    static int counter = 0;
    const std::filesystem::path p = QelTest::TempFolder() + name + "_" + std::to_string(counter++);
    std::filesystem::create_directories(p);
    return p.string();
}

// Writes a save layer's configuration into `folder`: the core file, the flows file and the layer
// file naming both. Returns the layer file's path, for `SaveSystemLayer::LoadConfiguration`.
inline std::string WriteLayerFiles(const std::string& folder, const std::string& core,
                                   const std::string& flows = "<BehaviourFlows/>")
{
    std::ofstream(folder + "/Core.xml") << core;
    std::ofstream(folder + "/Flows.xml") << flows;
    std::ofstream(folder + "/Layer.xml") << "<SaveSystemLayer><CoreFile>" << folder << "/Core.xml</CoreFile><FlowsFile>"
                                         << folder << "/Flows.xml</FlowsFile></SaveSystemLayer>";
    return folder + "/Layer.xml";
}

} // namespace SaveSystemTest
