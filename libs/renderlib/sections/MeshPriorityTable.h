// The program's one mesh-priority table: the loaded file, with the decorations (object
// names) the race set-up adds for each vehicle, driver and co-driver of the race.
#pragma once
#include <string>

#include "libs/renderlib/sections/MeshPriorityXml.h"

namespace RenderLib {

class MeshPriorityTable {
public:
    MeshPriorityTable() = default;
    MeshPriorityTable(const MeshPriorityTable&) = delete;
    MeshPriorityTable& operator=(const MeshPriorityTable&) = delete;
    ~MeshPriorityTable();
    static MeshPriorityTable* GetInstance();

    // Reads the file in place of the record held, also when it cannot be read or holds an
    // angle out of -360..360 degrees (the table then holds none, and GetError says which
    // file, group and key); true when a record was read.
    bool Load(const char* fileName);
    // Why the last load read no record; empty after one that did.
    const std::string& GetError() const { return m_error; }
    // Empties every model's decorations.
    void ClearDecorations();
    // Appends to the first model named so (any case); false without a record or model.
    bool AddDecoration(const char* modelName, const char* decoration);
    // The name of the first mesh the model (any case) marks as its reference, whose
    // orientation the viewing angle is taken from; null without a record, model or mark.
    const char* FindReferenceMesh(const char* modelName) const;
    // Null until a file was read.
    const MeshPriorityXml* GetXml() const { return m_xml; }

private:
    // Made by the record's instancer, given back through it.
    MeshPriorityXml* m_xml = nullptr;
    std::string m_error;
};

} // namespace RenderLib
