// The program's one mesh-priority table: the loaded file, with the decorations (object
// names) the race set-up adds for each vehicle, driver and co-driver of the race.
#pragma once
#include <memory>

#include "libs/renderlib/sections/MeshPriorityXml.h"

namespace RenderLib {

class MeshPriorityTable {
public:
    static MeshPriorityTable* GetInstance();

    // Reads the file in place of the record held, also when it cannot be read (the table
    // then holds none); true when a record was read.
    bool Load(const char* fileName);
    // Empties every model's decorations.
    void ClearDecorations();
    // Appends to the first model named so (any case); false without a record or model.
    bool AddDecoration(const char* modelName, const char* decoration);
    // Null until a file was read.
    const MeshPriorityXml* GetXml() const { return m_xml.get(); }
    void SetXml(std::unique_ptr<MeshPriorityXml> xml) { m_xml = std::move(xml); }

private:
    std::unique_ptr<MeshPriorityXml> m_xml;
};

} // namespace RenderLib
