// Fuzz entry: any bytes as the binary image of a variant XML document, read into a reader
// and its trees walked. Whatever the file holds must read without leaving the objects.
#include <cstddef>
#include <cstdint>

#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace {

size_t Walk(const NamedParameterList& node)
{
    size_t total = node.GetValue().ToString().size() + node.GetAttributes().size();
    for (const NamedParameterList::Attribute& a : node.GetAttributes()) total += a.m_Value.ToString().size();
    for (const NamedParameterList& child : node.GetChildren()) total += Walk(child);
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Data\\Online.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        VariantXmlReader reader;
        reader.Read(doc->GetRootElement());
        // Read twice: replacing trees of the same keys must be as safe as making them.
        reader.Read(doc->GetRootElement());
        volatile size_t total = Walk(reader.GetContainer("MatchData")) + Walk(reader.GetContainer("game_to_platform"));
        (void)total;
    }
    mng->Close(doc);
    return 0;
}
