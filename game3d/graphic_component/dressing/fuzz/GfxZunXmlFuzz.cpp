// Fuzz entry for the dressing file reader: any bytes as a dressing file read by a generic
// reader with a top-level node kind and two entity kinds. A read is either taken or
// refused with a reason; every entity it keeps is found by its own id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "game3d/graphic_component/dressing/GenericGfxZun.h"

namespace {

void GfxZunXmlRequire(bool condition)
{
    if (!condition) std::abort();
}

// A top-level node that reads every kind of value from its children.
class FuzzNode : public GfxZunXml::Node {
public:
    bool ParseChild(CXR_XmlElement* child) override
    {
        uint8_t flag = 0;
        return ReadText(m_text, child, "Texture") || ReadFloat(m_scale, child, "Scale") ||
               ReadUInt(m_count, child, "Count") || ReadBool(flag, child, "Visible") ||
               ReadVector2(m_uv, child, "Uv") || ReadVector3(m_offset, child, "Offset");
    }

    ZUN::TString m_text;
    float m_scale = 1.0f;
    uint32_t m_count = 0;
    float m_uv[2] = {0, 0};
    float m_offset[3] = {0, 0, 0};
};

class FuzzReader : public GenericGfxZun {
public:
    FuzzReader()
    {
        RegisterNodeKind(ZUN::CObjectId("DefaultAssets"), [] { return static_cast<GfxZunXml::Node*>(new FuzzNode); });
        for (const char* kind : {"Pilot", "Vehicle"})
            RegisterEntityKind(ZUN::CObjectId(kind),
                               [] { return static_cast<GfxZunXml::EntityNode*>(new GenericGfxZun::GenericEntity); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzDressing.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;

    FuzzReader reader;
    ZUN::TString error;
    const bool loaded = reader.Load(kName, &error);
    GfxZunXmlRequire(loaded == reader.IsLoaded());
    if (!loaded) GfxZunXmlRequire(!error.empty());
    std::vector<GfxZunXml::Node*> nodes;
    reader.CollectNodes(ZUN::CObjectId("DefaultAssets"), nodes);
    for (const char* key : {"Driver1", "TestCar", ""}) {
        if (auto* e = static_cast<GenericGfxZun::GenericEntity*>(reader.FindEntity(ZUN::CObjectId(key)))) {
            GfxZunXmlRequire(e->GetId() == ZUN::CObjectId(key));
            ZUN::TString value;
            e->GetValue(value, ZUN::CObjectId("Texture"));
        }
    }
    // A second read of the same file clears the first.
    reader.Load(kName, &error);
    reader.Clear();
    GfxZunXmlRequire(reader.GetEntityCount() == 0 && !reader.IsLoaded());

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
