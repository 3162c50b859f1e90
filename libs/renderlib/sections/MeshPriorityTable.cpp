/*
 * Holds one mesh-priority record read from XML and answers lookups in it by model name. Load
 * replaces the record and checks its angles; decorations are then added to the models in memory,
 * so another Load drops them. The table owns the record, and pointers obtained from GetXml or
 * FindReferenceMesh are no longer valid once Load runs again.
 */
#include "libs/renderlib/sections/MeshPriorityTable.h"

#include <cmath>
#include <cstdio>

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace RenderLib {

MeshPriorityTable* MeshPriorityTable::GetInstance()
{
    static MeshPriorityTable s_table;
    return &s_table;
}

// The record goes back through the instancer of its metaclass, not through delete. The pointer is
// taken by reference and set to null, so the destructor can run after a failed Load without
// destroying the record twice.
static void DestroyRecord(MeshPriorityXml*& xml)
{
    if (xml) MeshPriorityXml::GetMetaClass()->GetInstancer()->Destroy(xml);
    xml = nullptr;
}

MeshPriorityTable::~MeshPriorityTable() { DestroyRecord(m_xml); }

namespace {

// The first angle of the record outside -360..360 degrees (or not a number), as
// "group "<name>" angle <i> <key>: <value> is not within -360..360"; empty when none is.
std::string FindBadAngle(const MeshPriorityXml& xml)
{
    for (const GroupInfo& group : xml.Group)
        for (size_t i = 0; i < group.Angles.Count(); ++i)
            for (const auto& [key, value] : {std::pair<const char*, float>{"minAngle", group.Angles[i].minAngle},
                                             std::pair<const char*, float>{"maxAngle", group.Angles[i].maxAngle}}) {
                // The finite test also rejects infinities and values that are not numbers. Both
                // ends are allowed: 360 passes and 360.5 is reported. The angle number in the
                // message counts from 1.
                if (std::isfinite(value) && std::fabs(value) <= 360.0f) continue;
                char text[64];
                std::snprintf(text, sizeof text, "%g", double(value));
                return "group \"" + std::string(group.szGroupName.c_str()) + "\" angle " + std::to_string(i + 1) + " " +
                       key + ": " + text + " is not within -360..360";
            }
    return {};
}

} // namespace

bool MeshPriorityTable::Load(const char* fileName)
{
    // The old record goes before the new file is tried, so a failed load leaves the table empty.
    DestroyRecord(m_xml);
    m_error.clear();
    if (!fileName) {
        m_error = "no mesh-priority file named";
        return false;
    }
    XmlMetadataSerializer reader;
    m_xml = static_cast<MeshPriorityXml*>(reader.LoadObject(fileName, MeshPriorityXml::GetMetaClass()));
    if (!m_xml) {
        m_error = std::string(fileName) + ": " + (reader.GetError().empty() ? "cannot be read" : reader.GetError());
        return false;
    }
    const std::string bad = FindBadAngle(*m_xml);
    if (!bad.empty()) {
        m_error = std::string(fileName) + ": " + bad;
        DestroyRecord(m_xml);
        return false;
    }
    return true;
}

void MeshPriorityTable::ClearDecorations()
{
    if (!m_xml) return;
    for (ModelInfo& model : m_xml->Model) model.Decorations.Clear();
}

bool MeshPriorityTable::AddDecoration(const char* modelName, const char* decoration)
{
    if (!m_xml || !modelName) return false;
    for (ModelInfo& model : m_xml->Model) {
        if (!ZUN::EqualsNoCaseAscii(model.Name, modelName)) continue;
        // A null decoration is stored as an empty string, and repeated names are appended again.
        model.Decorations.PushBack(ZUN::TString(decoration ? decoration : ""));
        return true;
    }
    return false;
}

const char* MeshPriorityTable::FindReferenceMesh(const char* modelName) const
{
    if (!m_xml || !modelName) return nullptr;
    for (const ModelInfo& model : m_xml->Model) {
        if (!ZUN::EqualsNoCaseAscii(model.Name, modelName)) continue;
        for (const MeshLogicalGroupInfo& group : model.MeshLogicalGroup)
            for (const MeshInfo& mesh : group.Mesh)
                if (mesh.bReference) return mesh.Name.c_str();
        // The first model with the name settles the answer; a later one with the same name is not
        // searched.
        return nullptr;
    }
    return nullptr;
}

} // namespace RenderLib
