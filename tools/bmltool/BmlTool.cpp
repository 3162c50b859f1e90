// bmltool: turns XML data files into the binary images the game reads (".bml") and images
// back into XML, so that data can be built ahead of time and inspected.
//
//   bmltool to-bml IN.xml OUT.bml
//   bmltool to-xml IN.bml OUT.xml
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "tools/ToolMain.h"

namespace {

constexpr ToolMain::Tool kTool{"bmltool", "usage: bmltool to-bml IN.xml OUT.bml\n"
                                          "       bmltool to-xml IN.bml OUT.xml\n"};

int ToBml(const char* in, const char* out)
{
    std::string error;
    return GetXmlManager()->WriteImage(in, out, true, &error) ? 0 : kTool.Fail("%s", error.c_str());
}

// Copies the children of an image element under a new element of a document in memory.
// Returns the number of nodes that have no XML form and were left out.
size_t CopyChildren(CXR_XmlDoc* target, const CXR_XmlElement* from, CXR_XmlElement* to)
{
    size_t skipped = 0;
    for (const CXR_XmlElement* c = from->GetFirstChild(); c; c = c->GetNextSibling()) {
        CXR_XmlElement* made = nullptr;
        switch (c->GetType()) {
        case kXmlElementNode:
            made = target->NewElement(c->GetName());
            if (!made) break;
            for (size_t i = 0; i < c->GetAttributeCount(); ++i) made->SetAttribute(c->GetAttributeName(i), c->GetAttributeValue(i));
            skipped += CopyChildren(target, c, made);
            break;
        case kXmlTextNode:
        case kXmlCDataNode:
            made = target->NewText(c->GetContent() ? c->GetContent() : u"", false);
            break;
        case kXmlPINode:
            made = target->NewProcessingInstruction(c->GetName(), c->GetContent());
            break;
        default:
            break;
        }
        if (made) to->AddChild(made);
        else ++skipped;
    }
    return skipped;
}

int ToXml(const char* in, const char* out)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* image = mng->Open(in, true);
    if (!image) return kTool.Fail("file name too long: %s", in);
    if (!image->LoadBinaryData(in)) {
        std::string why = image->GetLastError();
        mng->Close(image);
        return kTool.Fail("%s", why.c_str());
    }
    const CXR_XmlElement* root = image->GetRootElement();
    CXR_XmlDoc* xml = mng->CreateDocument(out, root->GetName());
    int rc = 0;
    if (!xml) {
        rc = kTool.Fail("cannot create a document for %s", out);
    } else {
        CXR_XmlElement* newRoot = xml->GetRootElement();
        for (size_t i = 0; i < root->GetAttributeCount(); ++i)
            newRoot->SetAttribute(root->GetAttributeName(i), root->GetAttributeValue(i));
        if (size_t skipped = CopyChildren(xml, root, newRoot))
            kTool.Note("%zu node(s) without an XML form left out", skipped);
        if (!mng->Save(xml, true)) rc = kTool.Fail("%s", xml->GetLastError().c_str());
        mng->Close(xml);
    }
    mng->Close(image);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    ZUN::SetInstallRoot("/");
    // The tool works on any file of the machine: the whole disk is its installation folder.
    std::string in = ToolMain::DiskPath(argv[2]), out = ToolMain::DiskPath(argv[3]);
    if (std::strcmp(argv[1], "to-bml") == 0) return ToBml(in.c_str(), out.c_str());
    if (std::strcmp(argv[1], "to-xml") == 0) return ToXml(in.c_str(), out.c_str());
    return kTool.Usage();
}
