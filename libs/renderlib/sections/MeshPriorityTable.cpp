#include "libs/renderlib/sections/MeshPriorityTable.h"

#include "libs/renderlib/util/XmlRecord.h"

namespace RenderLib {

MeshPriorityTable* MeshPriorityTable::GetInstance()
{
    static MeshPriorityTable s_table;
    return &s_table;
}

static void DestroyRecord(MeshPriorityXml*& xml)
{
    if (xml) MeshPriorityXml::GetMetaClass()->GetInstancer()->Destroy(xml);
    xml = nullptr;
}

MeshPriorityTable::~MeshPriorityTable() { DestroyRecord(m_xml); }

bool MeshPriorityTable::Load(const char* fileName)
{
    DestroyRecord(m_xml);
    m_xml = fileName ? LoadXmlRecord<MeshPriorityXml>(fileName) : nullptr;
    return m_xml != nullptr;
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
        return nullptr;
    }
    return nullptr;
}

} // namespace RenderLib
