// Which camera the menu scene shows in each menu state: the pairs of
// "Data/StateCameraMapping.xml", moved once after loading into a look-up by state id.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game/flow/modules/StartupModules.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

// One pair of the file: a menu state's name and the camera (playlist) name it shows.
struct Resources3dModule::StateCameraPair {
    ZUN::CObjectId State;
    ZUN::TString Camera;
    ZUN_METADATA_DECLARE(StateCameraPair);
};

class Resources3dModule::StateCameraMapping {
public:
    static constexpr const char* kFile = "Data/StateCameraMapping.xml";

    StateCameraMapping() = default;
    StateCameraMapping(const StateCameraMapping&) = delete;
    StateCameraMapping& operator=(const StateCameraMapping&) = delete;

    // A new mapping read from the file with its pairs already moved into the look-up; null,
    // with the file and the reason in `error`, when the file does not load.
    static StateCameraMapping* Load(const char* fileName, std::string* error);
    // Frees a mapping made by Load.
    static void Destroy(StateCameraMapping* mapping);

    // Moves the loaded pairs, in list order, into the look-up: a state named again takes
    // the later camera. The loaded list is empty afterwards and keeps its storage.
    void BuildMap();
    // The camera of the state (the id's 64-bit hash); null for a state the file left out.
    const ZUN::TString* FindCamera(uint64_t stateId) const;
    size_t GetMappedCount() const { return m_map.size(); }

    // The pairs as loaded, until BuildMap takes them.
    ZUN::CGrowableArray<Resources3dModule::StateCameraPair> m_loadedPairs; // "StateCameraPair"
    ZUN_METADATA_DECLARE(StateCameraMapping);

private:
    std::map<uint64_t, ZUN::TString> m_map;
};
