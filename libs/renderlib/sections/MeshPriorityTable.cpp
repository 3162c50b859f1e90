#include "libs/renderlib/sections/MeshPriorityTable.h"

#include "libs/renderlib/util/XmlRecord.h"

namespace RenderLib {

MeshPriorityTable* MeshPriorityTable::GetInstance()
{
    static MeshPriorityTable s_table;
    return &s_table;
}

bool MeshPriorityTable::Load(const char* fileName)
{
    m_xml.reset(fileName ? LoadXmlRecord<MeshPriorityXml>(fileName) : nullptr);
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

} // namespace RenderLib
