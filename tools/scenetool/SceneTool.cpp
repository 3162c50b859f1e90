// scenetool: builds a ".bin" archive (a world or a texture list) from its XML description,
// and dumps archives as text.
//
//   <Scene Kind="World">                       Kind: "World" (default) or "Textures"
//     <Texture Name="Sky" Width="4" Height="2" Levels="1" Format="21"/>
//     <Material Name="Road" Texture="Sky"/>    Texture: a texture's name, or none
//     <Mesh Name="RoadMesh"/>
//     <Mesh Name="Cone" Material="Road" Box="-0.2 -0.5 -0.2 0.2 0.5 0.2"/>
//     <Object Name="Root" Matrix="16 numbers, row by row" Box="minX minY minZ maxX maxY maxZ"
//             Mesh="Cone">                   Mesh: the names of the meshes the object has
//       <Property Name="Surface" Value="Gravel"/>
//       <Property Name="PhyMass" Number="5"/>  a number
//       <Property Name="PhyIgnoreCameraCollision" Bool="true"/>   a yes/no ("true", "false")
//       <Object Name="Sign"/>                  a nested object is a child
//     </Object>
//   </Scene>
// A missing Matrix is the identity; a missing Box leaves the object or mesh without one.
// Placed objects with meshes, typed properties and meshes with a material or box make the
// archive one of the newer version; a scene without them builds the older one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../ToolMain.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Archive.h"

namespace {

const ToolMain::Tool kTool{"scenetool", "usage: scenetool build SCENE.xml OUT.bin\n       scenetool dump FILE.bin\n"};

using ZUN::Archive;

std::string Attr(const CXR_XmlElement* e, const char* name)
{
    const char16_t* v = e->FindAttribute(std::string_view(name));
    return v ? ZUN::ConstructNarrowFromWide(v) : std::string();
}

bool Numbers(const std::string& text, float* out, size_t count)
{
    std::istringstream in(text);
    for (size_t i = 0; i < count; ++i)
        if (!(in >> out[i])) return false;
    std::string rest;
    return !(in >> rest);
}

bool Unsigned(const CXR_XmlElement* e, const char* name, uint32_t fallback, uint32_t& out)
{
    std::string text = Attr(e, name);
    if (text.empty()) {
        out = fallback;
        return true;
    }
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    out = uint32_t(v);
    return end && *end == 0 && v <= 0xFFFFFFFFul;
}

bool IsNamed(const CXR_XmlElement* e, const char* name)
{
    return e->IsElement() && ZUN::ConstructNarrowFromWide(e->GetName()) == name;
}

bool Has(const CXR_XmlElement* e, const char* name) { return e->FindAttribute(std::string_view(name)) != nullptr; }

bool ReadBox(const CXR_XmlElement* e, const std::string& name, bool& hasBox, ZUN::GBox& out)
{
    const std::string box = Attr(e, "Box");
    if (box.empty()) return true;
    float b[6];
    if (!Numbers(box, b, 6)) return kTool.Fail("\"%s\": Box needs 6 numbers", name.c_str()) == 0;
    hasBox = true;
    out.min = ZUN::GVector3{b[0], b[1], b[2]};
    out.max = ZUN::GVector3{b[3], b[4], b[5]};
    return true;
}

bool ReadProperty(const CXR_XmlElement* p, const std::string& object, Archive::PropertyRecord& out)
{
    out.name = Attr(p, "Name");
    const int forms = int(Has(p, "Value")) + int(Has(p, "Number")) + int(Has(p, "Bool"));
    if (forms > 1)
        return kTool.Fail("object \"%s\" property \"%s\": one of Value, Number, Bool", object.c_str(), out.name.c_str()) == 0;
    if (Has(p, "Number")) {
        out.type = Archive::kValueNumber;
        if (!Numbers(Attr(p, "Number"), &out.number, 1) || !std::isfinite(out.number))
            return kTool.Fail("object \"%s\" property \"%s\": Number needs a number", object.c_str(), out.name.c_str()) == 0;
    } else if (Has(p, "Bool")) {
        out.type = Archive::kValueBool;
        const std::string flag = Attr(p, "Bool");
        if (flag != "true" && flag != "false")
            return kTool.Fail("object \"%s\" property \"%s\": Bool is true or false", object.c_str(), out.name.c_str()) == 0;
        out.number = flag == "true" ? 1.0f : 0.0f;
    } else {
        out.value = Attr(p, "Value");
    }
    return true;
}

bool ReadObject(const CXR_XmlElement* e, int32_t parent, Archive::Contents& c)
{
    Archive::ObjectRecord o;
    o.name = Attr(e, "Name");
    o.parent = parent;
    const std::string matrix = Attr(e, "Matrix");
    if (matrix.empty()) {
        for (int i = 0; i < 4; ++i) o.matrix.m[i][i] = 1.0f;
    } else if (!Numbers(matrix, &o.matrix.m[0][0], 16)) {
        return kTool.Fail("object \"%s\": Matrix needs 16 numbers", o.name.c_str()) == 0;
    }
    if (!ReadBox(e, o.name, o.hasBox, o.box)) return false;
    std::istringstream meshes(Attr(e, "Mesh"));
    for (std::string name; meshes >> name;) {
        size_t i = 0;
        while (i < c.meshes.size() && c.meshes[i].name != name) ++i;
        if (i == c.meshes.size()) return kTool.Fail("object \"%s\": no mesh \"%s\"", o.name.c_str(), name.c_str()) == 0;
        o.meshes.push_back(uint32_t(i));
    }
    for (const CXR_XmlElement* p = e->GetFirstChild(); p; p = p->GetNextSibling()) {
        if (!IsNamed(p, "Property")) continue;
        Archive::PropertyRecord property;
        if (!ReadProperty(p, o.name, property)) return false;
        o.properties.push_back(std::move(property));
    }
    const int32_t self = int32_t(c.objects.size());
    c.objects.push_back(std::move(o));
    for (const CXR_XmlElement* child = e->GetFirstChild(); child; child = child->GetNextSibling())
        if (IsNamed(child, "Object") && !ReadObject(child, self, c)) return false;
    return true;
}

bool ReadScene(const CXR_XmlElement* root, Archive::Contents& c)
{
    const std::string kind = Attr(root, "Kind");
    if (kind == "Textures") c.kind = Archive::kKindTextures;
    else if (kind.empty() || kind == "World") c.kind = Archive::kKindWorld;
    else return kTool.Fail("unknown Kind \"%s\"", kind.c_str()) == 0;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (IsNamed(e, "Texture")) {
            Archive::TextureRecord t;
            t.name = Attr(e, "Name");
            if (!Unsigned(e, "Width", 0, t.width) || !Unsigned(e, "Height", 0, t.height) ||
                !Unsigned(e, "Levels", 1, t.levels) || !Unsigned(e, "Format", 21, t.format))
                return kTool.Fail("texture \"%s\": bad number", t.name.c_str()) == 0;
            c.textures.push_back(t);
        } else if (IsNamed(e, "Material")) {
            Archive::MaterialRecord m;
            m.name = Attr(e, "Name");
            const std::string texture = Attr(e, "Texture");
            for (size_t i = 0; i < c.textures.size() && !texture.empty(); ++i)
                if (c.textures[i].name == texture) m.texture = int32_t(i);
            if (!texture.empty() && m.texture < 0)
                return kTool.Fail("material \"%s\": no texture \"%s\"", m.name.c_str(), texture.c_str()) == 0;
            c.materials.push_back(m);
        } else if (IsNamed(e, "Mesh")) {
            Archive::MeshRecord m;
            m.name = Attr(e, "Name");
            const std::string material = Attr(e, "Material");
            for (size_t i = 0; i < c.materials.size() && !material.empty(); ++i)
                if (c.materials[i].name == material) m.material = int32_t(i);
            if (!material.empty() && m.material < 0)
                return kTool.Fail("mesh \"%s\": no material \"%s\"", m.name.c_str(), material.c_str()) == 0;
            if (!ReadBox(e, m.name, m.hasBox, m.box)) return false;
            c.meshes.push_back(std::move(m));
        } else if (IsNamed(e, "Object")) {
            if (!ReadObject(e, -1, c)) return false;
        }
    }
    if (c.kind == Archive::kKindTextures && (!c.materials.empty() || !c.meshes.empty() || !c.objects.empty()))
        return kTool.Fail("a texture list holds textures only") == 0;
    return true;
}

int Build(int argc, char** argv)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(ToolMain::DiskPath(argv[2]).c_str(), true);
    if (!doc) return kTool.Fail("cannot open %s", argv[2]);
    int rc = 0;
    Archive::Contents contents;
    if (!mng->Reparse(doc, true)) rc = kTool.Fail("%s", doc->GetLastError().c_str());
    else if (!doc->GetRootElement() || !IsNamed(doc->GetRootElement(), "Scene")) rc = kTool.Fail("the root must be <Scene>");
    else if (!ReadScene(doc->GetRootElement(), contents)) rc = 1;
    mng->Close(doc);
    if (rc != 0) return rc;
    const std::vector<uint8_t> bytes = Archive::Write(contents);
    std::string error;
    Archive::Contents check;
    if (!Archive::Parse(bytes.data(), bytes.size(), check, &error)) return kTool.Fail("%s", error.c_str());
    if (!ToolMain::WriteFile(argv[3], bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", argv[3]);
    return 0;
}

int Dump(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    Archive::Contents c;
    std::string error;
    if (!Archive::Parse(bytes.data(), bytes.size(), c, &error)) return kTool.Fail("%s: %s", path, error.c_str());
    std::printf("archive %s", c.kind == Archive::kKindWorld ? "world" : "textures");
    if (c.version != Archive::kVersion) std::printf(" version %u", unsigned(c.version));
    std::printf("\n");
    for (const auto& t : c.textures)
        std::printf("texture %s %ux%u levels %u format %u\n", t.name.c_str(), t.width, t.height, t.levels, t.format);
    for (const auto& m : c.materials) std::printf("material %s texture %d\n", m.name.c_str(), m.texture);
    for (const auto& m : c.meshes) {
        std::printf("mesh %s", m.name.c_str());
        if (m.material >= 0) std::printf(" material %d", m.material);
        if (m.hasBox)
            std::printf(" box %g %g %g %g %g %g", double(m.box.min.x), double(m.box.min.y), double(m.box.min.z),
                        double(m.box.max.x), double(m.box.max.y), double(m.box.max.z));
        std::printf("\n");
    }
    for (size_t i = 0; i < c.objects.size(); ++i) {
        const auto& o = c.objects[i];
        std::printf("object %zu %s parent %d matrix", i, o.name.c_str(), o.parent);
        for (const auto& row : o.matrix.m)
            for (float v : row) std::printf(" %g", double(v));
        if (o.hasBox)
            std::printf(" box %g %g %g %g %g %g", double(o.box.min.x), double(o.box.min.y), double(o.box.min.z),
                        double(o.box.max.x), double(o.box.max.y), double(o.box.max.z));
        if (!o.meshes.empty()) {
            std::printf(" meshes");
            for (uint32_t m : o.meshes) std::printf(" %u", m);
        }
        std::printf("\n");
        for (const auto& p : o.properties) {
            if (p.type == Archive::kValueNumber) std::printf("  property %s = %g (number)\n", p.name.c_str(), double(p.number));
            else if (p.type == Archive::kValueBool)
                std::printf("  property %s = %s (yes/no)\n", p.name.c_str(), p.number != 0.0f ? "true" : "false");
            else std::printf("  property %s = %s\n", p.name.c_str(), p.value.c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ZUN::SetInstallRoot("/");
    return ToolMain::Run(kTool, argc, argv, &Build, &Dump);
}
