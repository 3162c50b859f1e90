/*
 * Reads a driver description file into the process-wide entity list. Load parses the whole file
 * into a temporary reader first and copies default assets and entities into the list only on
 * success, so a failed read leaves the list alone. The reader's constructor decides which element
 * kinds become which objects.
 */
#include "libs/db/QelPilotXmlParser.h"

#include <new>
#include <vector>

#include "game3d/graphic_component/dressing/GenericGfxZun.h"
#include "libs/db/DefaultAssetsNode.h"

namespace {

const ZUN::CObjectId kPilotDefaultAssets("DefaultAssets");
const ZUN::CObjectId kPilotEntity("Pilot");

class PilotReader : public GenericGfxZun {
public:
    PilotReader()
    {
        // The cast to DefaultAssetsNode in Load relies on this registration making exactly that
        // type.
        RegisterNodeKind(kPilotDefaultAssets, [] { return static_cast<GfxZunXml::Node*>(new (std::nothrow) DefaultAssetsNode); });
        RegisterEntityKind(kPilotEntity, [] {
            return static_cast<GfxZunXml::EntityNode*>(new (std::nothrow) GenericGfxZun::GenericEntity);
        });
    }
};

} // namespace

QelPilotXmlParser* QelPilotXmlParser::GetInstance()
{
    static QelPilotXmlParser s_instance;
    return &s_instance;
}

bool QelPilotXmlParser::Load(const char* path, std::string* why)
{
    PilotReader reader;
    ZUN::TString error;
    // When the reader gives no reason, a message is built from the path, with null taken as empty.
    if (!reader.Load(path, &error)) {
        if (why) *why = error.empty() ? std::string(path ? path : "") + ": not read" : error;
        return false;
    }
    std::vector<GfxZunXml::Node*> defaults;
    reader.CollectNodes(kPilotDefaultAssets, defaults);
    for (GfxZunXml::Node* node : defaults)
        for (const auto& [category, name] : static_cast<DefaultAssetsNode*>(node)->GetAssets())
            SetDefaultAsset(category, name.c_str());
    reader.ForEachEntity([this](GfxZunXml::EntityNode& node) {
        auto* pilot = dynamic_cast<GenericGfxZun::GenericEntity*>(&node);
        if (!pilot) return;
        Entity& entry = Add(pilot->GetId(), pilot->GetIdText().c_str());
        for (const auto& [key, value] : pilot->GetValues()) entry.SetProperty(key, value.c_str());
    });
    return true;
}
