// Fuzz entry: any bytes as a binary XML image. A damaged image must be refused or read
// without touching memory outside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size)) {
        std::vector<const CXR_XmlElement*> todo{doc->GetRootElement()};
        size_t sum = 0;
        while (!todo.empty()) {
            const CXR_XmlElement* e = todo.back();
            todo.pop_back();
            sum += ZUN::WideLength(e->GetName()) + ZUN::WideLength(e->GetText()) + e->GetValue().size();
            for (size_t i = 0; i < e->GetAttributeCount(); ++i)
                sum += ZUN::WideLength(e->GetAttributeName(i)) + ZUN::WideLength(e->GetAttributeValue(i));
            sum += e->HasAttribute(u"Name") ? 1 : 0;
            sum += e->FindChild(u"text") ? 1 : 0;
            uint32_t colour = 0;
            e->GetColor(&colour);
            sum += uint32_t(e->GetInt(0)) + colour;
            for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) todo.push_back(c);
        }
        // What was read must also write back as an image.
        doc->ReleaseBinaryImage();
        (void)sum;
    }
    mng->Close(doc);
    return 0;
}
