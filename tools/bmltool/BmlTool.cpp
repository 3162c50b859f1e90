// bmltool: turns XML data files into the binary images the game reads (".bml") and images
// back into XML, so that data can be built ahead of time and inspected.
//
//   bmltool to-bml IN.xml OUT.bml
//   bmltool to-xml IN.bml OUT.xml
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: bmltool to-bml IN.xml OUT.bml\n"
                         "       bmltool to-xml IN.bml OUT.xml\n");
    return 2;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "bmltool: %s\n", what.c_str());
    return 1;
}

int ToBml(const char* in, const char* out)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(in, true);
    if (!doc) return Fail(std::string("file name too long: ") + in);
    int rc = 0;
    if (!mng->Reparse(doc, true)) rc = Fail(doc->GetLastError());
    else if (!doc->PrecomputeBinaryData()) rc = Fail(std::string(in) + ": " + doc->GetLastError());
    else if (!doc->WriteBinaryData(out)) rc = Fail(doc->GetLastError());
    mng->Close(doc);
    return rc;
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
    if (!image) return Fail(std::string("file name too long: ") + in);
    if (!image->LoadBinaryData(in)) {
        std::string why = image->GetLastError();
        mng->Close(image);
        return Fail(why);
    }
    const CXR_XmlElement* root = image->GetRootElement();
    CXR_XmlDoc* xml = mng->CreateDocument(out, root->GetName());
    int rc = 0;
    if (!xml) {
        rc = Fail(std::string("cannot create a document for ") + out);
    } else {
        CXR_XmlElement* newRoot = xml->GetRootElement();
        for (size_t i = 0; i < root->GetAttributeCount(); ++i)
            newRoot->SetAttribute(root->GetAttributeName(i), root->GetAttributeValue(i));
        if (size_t skipped = CopyChildren(xml, root, newRoot))
            std::fprintf(stderr, "bmltool: %zu node(s) without an XML form left out\n", skipped);
        if (!mng->Save(xml, true)) rc = Fail(xml->GetLastError());
        mng->Close(xml);
    }
    mng->Close(image);
    return rc;
}

// The tool works on any file of the machine: the whole disk is its installation folder and
// the paths it is given are made absolute.
std::string DiskPath(const char* path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : p).lexically_normal().string();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return Usage();
    ZUN::SetInstallRoot("/");
    std::string in = DiskPath(argv[2]), out = DiskPath(argv[3]);
    if (std::strcmp(argv[1], "to-bml") == 0) return ToBml(in.c_str(), out.c_str());
    if (std::strcmp(argv[1], "to-xml") == 0) return ToXml(in.c_str(), out.c_str());
    return Usage();
}
