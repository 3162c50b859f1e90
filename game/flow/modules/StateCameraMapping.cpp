/*
 * Fills a list of state and camera pairs from XML through the metadata defined here, then turns it
 * into a map keyed by the state id's 64-bit value. Load runs both steps, so FindCamera works on
 * its result at once; pairs still in the list are invisible to it.
 */
#include "game/flow/modules/StateCameraMapping.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

ZUN_METADATA_DEFINE(Resources3dModule::StateCameraPair, "Resources3dModule::StateCameraPair")
{
    c.Member("State", &Resources3dModule::StateCameraPair::State);
    c.Member("Camera", &Resources3dModule::StateCameraPair::Camera);
}

ZUN_METADATA_DEFINE(Resources3dModule::StateCameraMapping, "Resources3dModule::StateCameraMapping")
{
    c.Member("StateCameraPair", &Resources3dModule::StateCameraMapping::m_loadedPairs);
}

Resources3dModule::StateCameraMapping* Resources3dModule::StateCameraMapping::Load(const char* fileName,
                                                                                     std::string* error)
{
    XmlMetadataSerializer reader;
    auto* mapping = static_cast<StateCameraMapping*>(reader.LoadObject(fileName, GetMetaClass()));
    if (!mapping) {
        // A null name becomes an empty string, since building a std::string from null is
        // undefined.
        if (error) *error = std::string(fileName ? fileName : "") + ": " + reader.GetError();
        return nullptr;
    }
    mapping->BuildMap();
    return mapping;
}

void Resources3dModule::StateCameraMapping::Destroy(StateCameraMapping* mapping)
{
    // Goes through the metaclass's instancer, matching the metaclass Load passes to the reader,
    // instead of a plain delete.
    if (mapping) GetMetaClass()->GetInstancer()->Destroy(mapping);
}

void Resources3dModule::StateCameraMapping::BuildMap()
{
    for (const Resources3dModule::StateCameraPair& pair : m_loadedPairs) m_map[pair.State.Get64()] = pair.Camera;
    // With the list empty, a second call changes nothing in the map.
    m_loadedPairs.Clear();
}

const ZUN::TString* Resources3dModule::StateCameraMapping::FindCamera(uint64_t stateId) const
{
    const auto found = m_map.find(stateId);
    // The pointer refers into the map itself, so it must not outlive the mapping.
    return found == m_map.end() ? nullptr : &found->second;
}
