/*
 * Turns the elements of XML dressing lists into entries. ForEachElement loads a document and hands
 * the root's children of one name to a callback, and the ReadElement overloads fill one entry from
 * such an element. They all go through ReadChildren, which reads the key and id attributes before
 * any child, because ReadText puts that id in place of "[id]" in the child texts. Children of
 * unknown name are ignored, and a field whose child is missing keeps its value. IsInstallationPath
 * stands apart and judges a path by its text alone.
 */
#include "game3d/graphic_component/dressing/DressingListReader.h"

#include <cstdlib>

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlMng.h"

namespace DressingList {

namespace {

// Keys are names of a few words; a longer one is cut like every text of the lists.
constexpr size_t kKeyMaxBytes = 256;

void ReadBase(CBasicGfxZunObj& entry, CXR_XmlElement* element)
{
    entry.m_id = ZUN::CObjectId(std::string_view(ConfigValues::AttributeText(element, "key", kKeyMaxBytes)));
    entry.m_szId = ConfigValues::AttributeText(element, "id", SIZE_MAX);
}

// The child's text with "[id]" replaced when the child has that name.
bool ReadText(const CBasicGfxZunObj& entry, ZUN::TString& out, CXR_XmlElement* child, const char* name)
{
    // False means only that the name differs; a matching child with no text still returns true and
    // empties `out`. The callers' || chains rely on this to stop at the first match.
    if (!ConfigValues::IsNamed(child, name)) return false;
    out = ConfigValues::FirstChildText(child, SIZE_MAX);
    static constexpr std::string_view kTag = "[id]";
    // With id "car7", "skins/[id]/[id].dds" becomes "skins/car7/car7.dds". The search goes on
    // behind the inserted text, so an id that itself contains "[id]" is not expanded again and the
    // loop ends.
    for (size_t at = out.find(kTag); at != ZUN::TString::npos; at = out.find(kTag, at + entry.m_szId.size()))
        out.replace(at, kTag.size(), entry.m_szId);
    return true;
}

template <typename T, typename F>
void ReadChildren(T& entry, CXR_XmlElement* element, F parseChild)
{
    ReadBase(entry, element);
    for (CXR_XmlElement* c = element->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement()) parseChild(c);
}

} // namespace

void ReadElement(CLiveryGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) { ReadText(e, e.m_szTextureFileName, c, "QELTextureFileName"); });
}

void ReadElement(CCommonLiveryGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) {
        // The chain is used for its short circuit, and its result is dropped: one child fills at
        // most one field.
        ReadText(e, e.m_szChassisXmlPrefix, c, "livery_chassis_xml_prefix") ||
            ReadText(e, e.m_szSponsorXmlPrefix, c, "livery_sponsor_xml_prefix") ||
            ReadText(e, e.m_szGlassXmlPrefix, c, "livery_glass_xml_prefix") ||
            ReadText(e, e.m_szXmlPath, c, "xml_path") || ReadText(e, e.m_szPicturesPath, c, "pictures_path");
    });
}

void ReadElement(CNationalityFlagGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) {
        ZUN::TString number;
        if (ReadText(e, number, c, "NationalityFlagId")) {
            // An unsigned decimal; anything else leaves the flag without an id.
            char* end = nullptr;
            const unsigned long long v = std::strtoull(number.c_str(), &end, 10);
            // The whole text must be the number: "42" is taken, "42x" is not. The minus sign is
            // refused because strtoull would accept and wrap it, and 4294967296 is one past the
            // 32-bit limit.
            if (!number.empty() && end && *end == '\0' && number[0] != '-' && v <= 0xFFFFFFFFull)
                e.m_uiFlagId = uint32_t(v);
            return;
        }
        ReadText(e, e.m_szTextureName, c, "TextureName");
    });
}

void ReadElement(CCommonNationalityFlagGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) { ReadText(e, e.m_szTexturePath, c, "Texture_path"); });
}

void ReadElement(CSponsorGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [](CXR_XmlElement*) {});
}

void ReadElement(CCommonSponsorGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) {
        ReadText(e, e.m_szPath, c, "sponsor_path") || ReadText(e, e.m_szPrefix, c, "sponsor_prefix");
    });
}

void ReadElement(CTrackGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [&](CXR_XmlElement* c) {
        if (ReadText(e, e.m_szParticlesDirectory, c, "ParticlesDirectory") || ReadText(e, e.m_szDirtSet, c, "DirtSet") ||
            ReadText(e, e.m_szSceneFile, c, "SceneFile") || ReadText(e, e.m_szBasePath, c, "BasePath"))
            return;
        if (ReadText(e, e.m_szTerrainType, c, "TerrainType")) {
            // Text and id are set together, so a repeated TerrainType child cannot leave them
            // disagreeing.
            e.m_terrainTypeId = e.m_szTerrainType.empty() ? ZUN::CObjectId() : ZUN::CObjectId(e.m_szTerrainType);
            return;
        }
        ZUN::TString flag;
        // Only these four spellings switch it on; any other text, such as "yes", switches it off.
        if (ReadText(e, flag, c, "Reflection")) e.m_bReflection = flag == "true" || flag == "TRUE" || flag == "True" || flag == "1";
    });
}

void ReadElement(CCommonTrackGfxZun& e, CXR_XmlElement* element)
{
    ReadChildren(e, element, [](CXR_XmlElement*) {});
}

bool ForEachElement(const char* path, const char* name, const std::function<void(CXR_XmlElement*)>& read,
                    std::string* error)
{
    // The elements belong to this document, which ends with the function, so `read` must copy what
    // it wants to keep.
    ScopedXmlDocument doc(path);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (error) {
            // The document's own message comes first; without one, a missing document object is
            // put down to the file name.
            std::string reason = doc.GetDocument() ? std::string(doc.GetDocument()->GetLastError()) : std::string();
            if (reason.empty()) reason = doc.GetDocument() ? "the document could not be read" : "the file name is not usable";
            *error = std::string(path ? path : "") + ": " + reason;
        }
        return false;
    }
    // Only direct children of the root are looked at, and finding none of the name is still a
    // success.
    for (CXR_XmlElement* c = doc.GetRoot()->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsElement() && ConfigValues::IsNamed(c, name)) read(c);
    return true;
}

bool IsInstallationPath(const ZUN::TString& path)
{
    if (path.empty()) return true;
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != ZUN::TString::npos) return false;
    size_t start = 0;
    // Each part between separators is compared whole, so "a/.." is refused while "a/..b" passes.
    // The `<=` admits an empty last part: for "a/" start reaches 2, the path's size, where compare
    // is still valid, and then 3 ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == ZUN::TString::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

} // namespace DressingList
