// scenetool: builds a ".bin" archive (a world or a texture list) from its XML description,
// lists archives, and gives an archive's XML description back.
//
//   scenetool build SCENE.xml OUT.bin
//   scenetool dump FILE.bin                    a listing of the records
//   scenetool dump FILE.bin FOLDER > SCENE.xml the description, which build makes into the
//                                              same bytes; textures' pixels go into FOLDER
//                                              (named beside SCENE.xml) as NNN.dds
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
//     <Animation Name="Bump" Length="0.5" Start="0.1" End="0.4">   a clip the world's
//       <Track Target="0" Start="0.1" End="0.3"/>                   animators play: the
//     </Animation>                                                  targets it moves, when
//     <Animator Name="Crew"/>                                       an animator
//   A track may place its target, key by key, and an animator name what it moves and plays:
//     <Track Target="0">
//       <Key Time="0" Position="0 20 0" Yaw="90"/>     where the target stands (in its parent's
//       <Key Time="2" Position="10 20 0" Rotation="0 0 0 1"/>   space), turned by a Yaw about
//     </Track>                                         the vertical (degrees) or a Rotation
//     <Animator Name="Heli" Mode="Loop" Targets="Helicopter01" Clips="HeliLoop"/>
// A missing Matrix is the identity; a missing Box leaves the object or mesh without one.
// A clip's Start is 0 and its End its Length unless given (0 <= Start <= End <= Length <=
// 3600 s); a track's times are within the clip's (Start <= End). Clips and animators make
// the archive version 4. Keys (times rising within the track's, a Rotation a quaternion x y z
// w of length 1) and an animator's Mode (Once, Loop or Reverse), Targets (objects before it,
// by name, each track's Target an index into them) and Clips (animations before it) make it
// version 6.
// Placed objects with meshes, typed properties and meshes with a material or box make the
// archive one of the newer version; a scene without them builds the older one.
//
// What a GPU draws with makes the archive version 3:
//     <Texture Name="Sky" File="Sky.dds"/>     the size, levels, format and pixels of a
//                                              ".dds" or ".tga" file beside the scene
//     <Material Name="Road" Effect="Lit.fx" Technique="Main" Flags="0">
//       <Param Name="Diffuse" Value="1 0.5 0.5 1"/>    a parameter's values
//       <Map Semantic="DiffuseMap" Texture="Sky"/>     a texture in a resource slot
//     </Material>
//     <Mesh Name="Quad" Material="Road" Type="TriangleList" Layout="Position:Float3 TexCoord0:Float2">
//       <Vertices>numbers, element by element, vertex by vertex</Vertices>
//       <Indices>0 1 2 2 1 3</Indices>         (none: the vertices are drawn in order)
//     </Mesh>
//     <Mesh Name="Rock" Type="TriangleList" Geometry="Rock.geo.txt"/>
//     <Mesh Name="Crate" Shape="box" Size="2 1 2"/>            a shape made here, centred on
//     <Mesh Name="Post" Shape="cylinder" Radius="0.1" Height="1.2" Segments="8"/>   the origin
//     <Mesh Name="Ball" Shape="sphere" Radius="0.5" Segments="16" Rings="8"/>
//     <Mesh Name="Sky" Shape="dome" Radius="900" Segments="16" Rings="8"/>
//     <Mesh Name="Body" Shape="loft">          a body through its cross-sections, front to
//       <Section Z="-2" Points="0 0.3  0.8 0.3  0.8 0.9  0 0.9"/>    back in rising Z
//       <Section Z="2" Points="0 0.3  0.7 0.3  0.7 0.6  0 0.6"/>
//     </Mesh>
// Type: TriangleList, TriangleStrip, LineList or LineStrip. Layout: elements USAGE[INDEX]:TYPE,
// USAGE one of Position, BlendWeight, BlendIndices, Normal, Tangent, Colour, TexCoord,
// Vector, TYPE one of Float1 to Float4, Half2, Half4 (numbers), Colour (one number,
// 0xAARRGGBB), UByte4 (four numbers 0 to 255). A geometry file holds lines "v X Y Z",
// "vt U V", "vn X Y Z" and "f A/B/C ..." (1-based, a polygon fanned into triangles); its
// layout is the position, then the normal and texture coordinates when it has them.
// Shapes are triangle lists of position, normal and texture coordinates, Y up: a box of the
// Size (edges along the axes); a cylinder of the Radius and Height with its caps (Caps="0":
// its sides alone, an open tube), round Y; a
// sphere; a dome (the upper half of a sphere with its faces and normals turned inward, seen
// from inside as a sky, its texture's V from 0 at the top to 1 at the horizon). Segments
// (3 to 256, default 16) go round, Rings (2 to 128, default 8) from pole to pole. Without a
// Box the shape's bounds become the mesh's box. A loft's sections (2 to 256) each give the
// right half of a cross-section as "X Y" pairs (3 to 64, X from 0 up), from the bottom of
// the middle round the right side to the top of the middle (both at X 0); the left half is
// its mirror. Every section has as many points; their faces between the sections and the
// two end caps are flat (each face its own normal), turned away from the sections' middles.
// Any shape may take UV="U0 V0 U1 V1": its texture coordinates then lie in that rectangle.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../ToolMain.h"
#include "SceneSourceListing.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/zunutils/DdsHeader.h"
#include "libs/zunutils/TgaHeader.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Archive.h"
#include "platform/render/InstanceLevels.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace {

const ToolMain::Tool kTool{"scenetool", "usage: scenetool build SCENE.xml OUT.bin\n       scenetool dump FILE.bin [FOLDER]\n"};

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

// The text inside an element, all its text pieces joined.
std::string ElementText(const CXR_XmlElement* e)
{
    std::string text;
    for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->IsText()) text += ZUN::ConstructNarrowFromWide(c->GetText()) + " ";
    return text;
}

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

bool RangedNumber(const CXR_XmlElement* e, const char* name, float fallback, float low, float high, float& out);

// A copy of an instanced object: its Position, its turn round Y (Yaw, degrees) or its
// Rotation (a quaternion "x y z w", the form dump writes), and its Scale.
bool ReadInstance(const CXR_XmlElement* e, const std::string& object, size_t index, Archive::InstanceRecord& out)
{
    float p[3];
    if (!Numbers(Attr(e, "Position"), p, 3) || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return kTool.Fail("object \"%s\" instance %zu: Position needs 3 numbers", object.c_str(), index) == 0;
    out.position = ZUN::GVector3{p[0], p[1], p[2]};
    if (Has(e, "Yaw") && Has(e, "Rotation"))
        return kTool.Fail("object \"%s\" instance %zu: one of Yaw, Rotation", object.c_str(), index) == 0;
    if (Has(e, "Yaw")) {
        float yaw = 0.0f;
        if (!RangedNumber(e, "Yaw", 0.0f, -360.0f, 360.0f, yaw))
            return kTool.Fail("object \"%s\" instance %zu: Yaw needs -360 to 360 degrees", object.c_str(), index) == 0;
        const float half = yaw * 3.14159265f / 360.0f;
        out.rotation = ZUN::GQuaternion{0.0f, std::sin(half), 0.0f, std::cos(half)};
    } else if (Has(e, "Rotation")) {
        float q[4];
        const bool read = Numbers(Attr(e, "Rotation"), q, 4);
        const float length = read ? q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] : 0.0f;
        if (!read || !std::isfinite(length) || std::fabs(length - 1.0f) > 1e-3f)
            return kTool.Fail("object \"%s\" instance %zu: Rotation needs a quaternion of length 1", object.c_str(), index) == 0;
        out.rotation = ZUN::GQuaternion{q[0], q[1], q[2], q[3]};
    }
    if (!RangedNumber(e, "Scale", 1.0f, 1e-3f, Archive::kMaxInstanceScale, out.scale))
        return kTool.Fail("object \"%s\" instance %zu: Scale needs 0.001 to 100", object.c_str(), index) == 0;
    return true;
}

// An instanced object without a Box: the box round its meshes' boxes at every copy (each box
// turned whole: its corners rotated and scaled), so that culling sees every copy.
void InstancesBox(Archive::ObjectRecord& o, const Archive::Contents& c)
{
    bool any = false;
    for (const Archive::InstanceRecord& n : o.instances) {
        ZUN::GMatrix place;
        place.MakeTransformation(ZUN::GVector3{n.scale, n.scale, n.scale}, n.rotation, n.position);
        for (uint32_t m : o.meshes) {
            if (!c.meshes[m].hasBox) continue;
            const ZUN::GBox& b = c.meshes[m].box;
            for (int k = 0; k < 8; ++k) {
                const ZUN::GVector3 corner{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
                ZUN::GVector3 at;
                corner.TransformCoord(at, place);
                if (!any) o.box.min = o.box.max = at;
                o.box.min = ZUN::GVector3{std::min(o.box.min.x, at.x), std::min(o.box.min.y, at.y), std::min(o.box.min.z, at.z)};
                o.box.max = ZUN::GVector3{std::max(o.box.max.x, at.x), std::max(o.box.max.y, at.y), std::max(o.box.max.z, at.z)};
                any = true;
            }
        }
    }
    o.hasBox = any;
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
        if (IsNamed(p, "Instance")) {
            Archive::InstanceRecord copy;
            if (!ReadInstance(p, o.name, o.instances.size(), copy)) return false;
            if (o.instances.size() == Archive::kMaxInstances)
                return kTool.Fail("object \"%s\": more than %u instances", o.name.c_str(), unsigned(Archive::kMaxInstances)) == 0;
            o.instances.push_back(copy);
        }
        if (!IsNamed(p, "Property")) continue;
        Archive::PropertyRecord property;
        if (!ReadProperty(p, o.name, property)) return false;
        o.properties.push_back(std::move(property));
    }
    if (!o.instances.empty() && o.meshes.empty())
        return kTool.Fail("object \"%s\": instances of an object without a Mesh", o.name.c_str()) == 0;
    if (!o.instances.empty() && !o.hasBox) InstancesBox(o, c);
    if (!o.instances.empty()) {
        // The copies' levels by distance, as the world will read them.
        const std::string* distances = nullptr;
        const std::string* levelMeshes = nullptr;
        for (const Archive::PropertyRecord& p : o.properties) {
            if (p.name == ZUN::InstanceLevels::kDistancesKey) distances = &p.value;
            if (p.name == ZUN::InstanceLevels::kMeshesKey) levelMeshes = &p.value;
        }
        ZUN::InstanceLevels levels;
        std::string why;
        if (!ZUN::InstanceLevels::Read(distances, levelMeshes, o.meshes.size(), levels, why))
            return kTool.Fail("object \"%s\": property %s", o.name.c_str(), why.c_str()) == 0;
    }
    const int32_t self = int32_t(c.objects.size());
    c.objects.push_back(std::move(o));
    for (const CXR_XmlElement* child = e->GetFirstChild(); child; child = child->GetNextSibling())
        if (IsNamed(child, "Object") && !ReadObject(child, self, c)) return false;
    return true;
}

// The folder of the scene file: texture and geometry files are read beside it.
std::string g_sceneFolder;

std::string Beside(const std::string& file)
{
    return g_sceneFolder.empty() ? file : g_sceneFolder + "/" + file;
}

bool ReadTextureFile(const std::string& file, Archive::TextureRecord& t)
{
    const std::string path = ToolMain::DiskPath(Beside(file).c_str());
    std::string error;
    ZUN::ITexture* texture = IsTgaPath(file.c_str()) ? LoadTgaTexture(path.c_str(), t.name.c_str(), &error)
                                                     : LoadDdsTexture(path.c_str(), t.name.c_str(), &error);
    if (!texture) return kTool.Fail("texture \"%s\": %s", t.name.c_str(), error.c_str()) == 0;
    t.width = texture->GetWidth();
    t.height = texture->GetHeight();
    t.levels = texture->GetLevels();
    t.format = texture->GetFormat();
    for (uint32_t level = 0; level < t.levels; ++level) {
        const uint8_t* bytes = texture->GetLevelData(level);
        t.pixels.emplace_back(bytes, bytes + texture->GetLevelBytes(level));
    }
    ZUN::ObjectRef::Release(texture);
    return true;
}

uint8_t PrimitiveType(const std::string& name)
{
    if (name == "TriangleList") return ZUN::CMesh::kTriangleList;
    if (name == "TriangleStrip") return ZUN::CMesh::kTriangleStrip;
    if (name == "LineList") return ZUN::CMesh::kLineList;
    if (name == "LineStrip") return ZUN::CMesh::kLineStrip;
    return 0;
}

const char* const kUsageNames[] = {"Position", "BlendWeight", "BlendIndices", "Normal",
                                   "Tangent",  "Colour",      "TexCoord",     "Vector"};
const struct {
    const char* name;
    uint8_t type;
} kTypeNames[] = {{"Float1", ZUN::CVertexDeclaration::kTypeFloat1}, {"Float2", ZUN::CVertexDeclaration::kTypeFloat2},
                  {"Float3", ZUN::CVertexDeclaration::kTypeFloat3}, {"Float4", ZUN::CVertexDeclaration::kTypeFloat4},
                  {"Colour", ZUN::CVertexDeclaration::kTypeColour}, {"UByte4", ZUN::CVertexDeclaration::kTypeUByte4},
                  {"Half2", ZUN::CVertexDeclaration::kTypeHalf2},   {"Half4", ZUN::CVertexDeclaration::kTypeHalf4}};

const char* TypeName(uint8_t type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "?";
}

bool ReadLayout(const std::string& text, const std::string& mesh, std::vector<ZUN::SVertexElement>& layout)
{
    std::istringstream in(text);
    uint32_t offset = 0;
    for (std::string item; in >> item;) {
        const size_t colon = item.find(':');
        std::string usage = item.substr(0, colon), type = colon == std::string::npos ? "" : item.substr(colon + 1);
        size_t digits = usage.size();
        while (digits > 0 && usage[digits - 1] >= '0' && usage[digits - 1] <= '9') --digits;
        const int number = digits < usage.size() && usage.size() - digits <= 3 ? std::atoi(usage.c_str() + digits) : 0;
        if (number > 255) return kTool.Fail("mesh \"%s\": usage index of \"%s\" above 255", mesh.c_str(), item.c_str()) == 0;
        const uint8_t index = uint8_t(number);
        usage.resize(digits);
        ZUN::SVertexElement e{uint16_t(offset), 0, 255, index};
        for (uint8_t u = 0; u < 8; ++u)
            if (usage == kUsageNames[u]) e.usage = u;
        for (const auto& t : kTypeNames)
            if (type == t.name) e.type = t.type;
        if (e.usage == 255 || e.type == 0)
            return kTool.Fail("mesh \"%s\": layout element \"%s\" is not USAGE:TYPE", mesh.c_str(), item.c_str()) == 0;
        offset += ZUN::CVertexDeclaration::GetTypeSize(e.type);
        layout.push_back(e);
    }
    if (layout.empty() || layout.size() > Archive::kMaxElements)
        return kTool.Fail("mesh \"%s\": a layout of 1 to 16 elements", mesh.c_str()) == 0;
    return true;
}

uint16_t ToHalf(float f)
{
    uint32_t x;
    std::memcpy(&x, &f, 4);
    const uint32_t sign = x >> 16 & 0x8000u;
    const int32_t exponent = int32_t(x >> 23 & 0xFF) - 127 + 15;
    if (exponent <= 0) return uint16_t(sign);
    if (exponent >= 31) return uint16_t(sign | 0x7C00u);
    return uint16_t(sign | uint32_t(exponent) << 10 | (x >> 13 & 0x3FFu));
}

void Put(std::vector<uint8_t>& out, const void* value, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(value);
    out.insert(out.end(), b, b + n);
}

// The vertices' bytes from their numbers, element by element in the layout's order.
bool ReadVertices(const std::string& text, Archive::MeshRecord& m)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    size_t perVertex = 0;
    for (const ZUN::SVertexElement& e : m.layout) {
        const uint32_t size = ZUN::CVertexDeclaration::GetTypeSize(e.type);
        perVertex += e.type == ZUN::CVertexDeclaration::kTypeColour ? 1
                     : e.type == ZUN::CVertexDeclaration::kTypeUByte4 ? 4
                     : e.type == ZUN::CVertexDeclaration::kTypeHalf2 || e.type == ZUN::CVertexDeclaration::kTypeHalf4
                         ? size / 2
                         : size / 4;
    }
    if (words.empty() || words.size() % perVertex != 0)
        return kTool.Fail("mesh \"%s\": %zu numbers are no whole number of vertices of %zu", m.name.c_str(), words.size(),
                          perVertex) == 0;
    m.vertexCount = uint32_t(words.size() / perVertex);
    if (m.vertexCount > Archive::kMaxVertices) return kTool.Fail("mesh \"%s\": more than 2^20 vertices", m.name.c_str()) == 0;
    size_t w = 0;
    for (uint32_t v = 0; v < m.vertexCount; ++v) {
        for (const ZUN::SVertexElement& e : m.layout) {
            const uint32_t size = ZUN::CVertexDeclaration::GetTypeSize(e.type);
            if (e.type == ZUN::CVertexDeclaration::kTypeColour) {
                char* end = nullptr;
                const unsigned long c = std::strtoul(words[w].c_str(), &end, 0);
                if (!end || *end || c > 0xFFFFFFFFul)
                    return kTool.Fail("mesh \"%s\": \"%s\" is no colour", m.name.c_str(), words[w].c_str()) == 0;
                const uint32_t colour = uint32_t(c);
                Put(m.vertices, &colour, 4);
                ++w;
            } else if (e.type == ZUN::CVertexDeclaration::kTypeUByte4) {
                for (int i = 0; i < 4; ++i, ++w) {
                    char* end = nullptr;
                    const unsigned long b = std::strtoul(words[w].c_str(), &end, 10);
                    if (!end || *end || b > 255)
                        return kTool.Fail("mesh \"%s\": \"%s\" is no byte", m.name.c_str(), words[w].c_str()) == 0;
                    m.vertices.push_back(uint8_t(b));
                }
            } else {
                const bool half = e.type == ZUN::CVertexDeclaration::kTypeHalf2 || e.type == ZUN::CVertexDeclaration::kTypeHalf4;
                for (uint32_t i = 0; i < size / (half ? 2 : 4); ++i, ++w) {
                    float f = 0;
                    if (!Numbers(words[w], &f, 1) || !std::isfinite(f))
                        return kTool.Fail("mesh \"%s\": \"%s\" is no number", m.name.c_str(), words[w].c_str()) == 0;
                    if (half) {
                        const uint16_t h = ToHalf(f);
                        Put(m.vertices, &h, 2);
                    } else {
                        Put(m.vertices, &f, 4);
                    }
                }
            }
        }
    }
    return true;
}

bool SetIndices(const std::vector<uint32_t>& indices, Archive::MeshRecord& m)
{
    m.indexCount = uint32_t(indices.size());
    m.indexSize = indices.empty() ? 0 : m.vertexCount <= 0x10000u ? 2 : 4;
    for (uint32_t i : indices) {
        if (i >= m.vertexCount)
            return kTool.Fail("mesh \"%s\": index %u past its %u vertices", m.name.c_str(), i, m.vertexCount) == 0;
        if (m.indexSize == 2) {
            const uint16_t v = uint16_t(i);
            Put(m.indices, &v, 2);
        } else {
            Put(m.indices, &i, 4);
        }
    }
    return true;
}

// A ".geo.txt" file: positions, texture coordinates and normals, and faces of corners.
bool ReadGeometryFile(const std::string& file, Archive::MeshRecord& m)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(Beside(file).c_str(), bytes))
        return kTool.Fail("mesh \"%s\": cannot read %s", m.name.c_str(), file.c_str()) == 0;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<int, 3>> corners; // position, uv, normal (0: none), 1-based
    std::vector<size_t> faceStarts;
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        auto bad = [&]() { return kTool.Fail("%s:%d: \"%s\"", file.c_str(), number, line.c_str()) == 0; };
        if (key == "v" || key == "vn") {
            std::array<float, 3> p{};
            if (!(in >> p[0] >> p[1] >> p[2])) return bad();
            (key == "v" ? positions : normals).push_back(p);
        } else if (key == "vt") {
            std::array<float, 2> t{};
            if (!(in >> t[0] >> t[1])) return bad();
            uvs.push_back(t);
        } else if (key == "f") {
            faceStarts.push_back(corners.size());
            for (std::string c; in >> c;) {
                std::array<int, 3> k{0, 0, 0};
                size_t at = 0;
                for (int part = 0; part < 3 && at <= c.size(); ++part) {
                    const size_t slash = c.find('/', at);
                    const std::string n = c.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
                    if (!n.empty()) k[part] = std::atoi(n.c_str());
                    if (slash == std::string::npos) break;
                    at = slash + 1;
                }
                if (k[0] < 1 || size_t(k[0]) > positions.size() || k[1] < 0 || size_t(k[1]) > uvs.size() || k[2] < 0 ||
                    size_t(k[2]) > normals.size())
                    return bad();
                corners.push_back(k);
            }
            if (corners.size() - faceStarts.back() < 3) return bad();
        } else {
            return bad();
        }
    }
    const bool hasNormals = !normals.empty(), hasUvs = !uvs.empty();
    m.layout.push_back({0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0});
    if (hasNormals) m.layout.push_back({12, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsageNormal, 0});
    if (hasUvs)
        m.layout.push_back({uint16_t(hasNormals ? 24 : 12), ZUN::CVertexDeclaration::kTypeFloat2,
                            ZUN::CVertexDeclaration::kUsageTexCoord, 0});
    // One vertex per distinct corner, in the order first met.
    std::map<std::array<int, 3>, uint32_t> vertexOf;
    std::vector<uint32_t> cornerVertex;
    for (const auto& k : corners) {
        auto [it, added] = vertexOf.emplace(k, uint32_t(vertexOf.size()));
        if (added) {
            Put(m.vertices, positions[size_t(k[0] - 1)].data(), 12);
            if (hasNormals) {
                const std::array<float, 3> n = k[2] ? normals[size_t(k[2] - 1)] : std::array<float, 3>{0, 0, 0};
                Put(m.vertices, n.data(), 12);
            }
            if (hasUvs) {
                const std::array<float, 2> t = k[1] ? uvs[size_t(k[1] - 1)] : std::array<float, 2>{0, 0};
                Put(m.vertices, t.data(), 8);
            }
        }
        cornerVertex.push_back(it->second);
    }
    m.vertexCount = uint32_t(vertexOf.size());
    if (m.vertexCount == 0 || m.vertexCount > Archive::kMaxVertices)
        return kTool.Fail("mesh \"%s\": %s holds %u vertices", m.name.c_str(), file.c_str(), m.vertexCount) == 0;
    std::vector<uint32_t> indices;
    faceStarts.push_back(corners.size());
    for (size_t f = 0; f + 1 < faceStarts.size(); ++f)
        for (size_t c = faceStarts[f] + 1; c + 1 < faceStarts[f + 1]; ++c)
            indices.insert(indices.end(), {cornerVertex[faceStarts[f]], cornerVertex[c], cornerVertex[c + 1]});
    return SetIndices(indices, m);
}

// One vertex of a made shape.
struct ShapeVertex {
    float p[3], n[3], uv[2];
};

// A loft's sections: each its Z and its ring of points all round (the right half given, the
// left half mirrored), flat faces between them and the end caps.
bool ReadLoft(const CXR_XmlElement* e, const std::string& mesh, std::vector<ShapeVertex>& v, std::vector<uint32_t>& indices)
{
    struct Section {
        float z;
        std::vector<std::array<float, 2>> ring;
    };
    std::vector<Section> sections;
    size_t half = 0;
    for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!IsNamed(c, "Section")) continue;
        const std::string zText = Attr(c, "Z"), pointsText = Attr(c, "Points");
        Section section{};
        if (!Numbers(zText, &section.z, 1) || !std::isfinite(section.z) || std::fabs(section.z) > 1e6f)
            return kTool.Fail("mesh \"%s\": section Z \"%s\" is no number", mesh.c_str(), zText.c_str()) == 0;
        if (!sections.empty() && !(section.z > sections.back().z))
            return kTool.Fail("mesh \"%s\": section Z %g does not rise from the one before", mesh.c_str(),
                              double(section.z)) == 0;
        std::vector<float> xy;
        std::istringstream in(pointsText);
        for (std::string w; in >> w;) {
            float f = 0;
            if (!Numbers(w, &f, 1) || !std::isfinite(f) || std::fabs(f) > 1e6f)
                return kTool.Fail("mesh \"%s\": section at Z %g: \"%s\" is no number", mesh.c_str(), double(section.z),
                                  w.c_str()) == 0;
            xy.push_back(f);
        }
        const size_t n = xy.size() / 2;
        if (xy.size() % 2 != 0 || n < 3 || n > 64)
            return kTool.Fail("mesh \"%s\": section at Z %g: Points are not 3 to 64 pairs X Y", mesh.c_str(),
                              double(section.z)) == 0;
        if (half != 0 && n != half)
            return kTool.Fail("mesh \"%s\": section at Z %g has %zu points, the first %zu", mesh.c_str(), double(section.z),
                              n, half) == 0;
        half = n;
        bool ends = xy[0] == 0 && xy[2 * (n - 1)] == 0;
        for (size_t i = 1; i + 1 < n; ++i) ends = ends && xy[2 * i] > 0;
        if (!ends)
            return kTool.Fail("mesh \"%s\": section at Z %g: the first and last points stand at X 0, the others right of it",
                              mesh.c_str(), double(section.z)) == 0;
        // All round: the right half up, then the left half's mirror down.
        for (size_t i = 0; i < n; ++i) section.ring.push_back({xy[2 * i], xy[2 * i + 1]});
        for (size_t i = n - 2; i >= 1; --i) section.ring.push_back({-xy[2 * i], xy[2 * i + 1]});
        sections.push_back(std::move(section));
    }
    if (sections.size() < 2 || sections.size() > 256)
        return kTool.Fail("mesh \"%s\": a loft takes 2 to 256 sections, not %zu", mesh.c_str(), sections.size()) == 0;
    // The middle of a section's ring: faces are turned away from it.
    auto middle = [](const Section& s) {
        float x = 0, y = 0;
        for (const auto& p : s.ring) x += p[0], y += p[1];
        return std::array<float, 2>{x / float(s.ring.size()), y / float(s.ring.size())};
    };
    // A flat face of three or four corners, wound counter-clockwise seen from the side `out`
    // points to.
    auto face = [&](std::vector<std::array<float, 3>> corners, const std::array<float, 3>& out) {
        const auto& a = corners[0];
        const auto& b = corners[1];
        const auto& c = corners[2];
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 1e-12f)) return; // a face of no area draws nothing
        if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0) {
            std::reverse(corners.begin() + 1, corners.end());
            for (float& k : n) k = -k;
        }
        const uint32_t first = uint32_t(v.size());
        for (size_t i = 0; i < corners.size(); ++i)
            v.push_back({{corners[i][0], corners[i][1], corners[i][2]},
                         {n[0] / length, n[1] / length, n[2] / length},
                         {corners[i][0] * 0.5f + 0.5f, corners[i][1]}});
        for (uint32_t i = 1; i + 1 < uint32_t(corners.size()); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    };
    const size_t ring = sections[0].ring.size();
    for (size_t s = 0; s + 1 < sections.size(); ++s) {
        const Section &a = sections[s], &b = sections[s + 1];
        const auto ma = middle(a), mb = middle(b);
        for (size_t i = 0; i < ring; ++i) {
            const size_t j = (i + 1) % ring;
            const std::array<float, 3> p0{a.ring[i][0], a.ring[i][1], a.z}, p1{a.ring[j][0], a.ring[j][1], a.z},
                p2{b.ring[j][0], b.ring[j][1], b.z}, p3{b.ring[i][0], b.ring[i][1], b.z};
            const float cx = (p0[0] + p1[0] + p2[0] + p3[0]) / 4, cy = (p0[1] + p1[1] + p2[1] + p3[1]) / 4;
            const std::array<float, 3> out{cx - (ma[0] + mb[0]) / 2, cy - (ma[1] + mb[1]) / 2, 0.0f};
            // Two triangles: a quad of four section points need not be flat.
            face({p0, p1, p2}, out);
            face({p0, p2, p3}, out);
        }
    }
    for (int end = 0; end < 2; ++end) {
        const Section& s = end ? sections.back() : sections.front();
        const auto m = middle(s);
        for (size_t i = 0; i < ring; ++i) {
            const size_t j = (i + 1) % ring;
            face({{m[0], m[1], s.z}, {s.ring[i][0], s.ring[i][1], s.z}, {s.ring[j][0], s.ring[j][1], s.z}},
                 {0.0f, 0.0f, end ? 1.0f : -1.0f});
        }
    }
    return !v.empty();
}

bool ReadShape(const CXR_XmlElement* e, Archive::MeshRecord& m)
{
    const std::string shape = Attr(e, "Shape");
    auto number = [&](const char* name, float fallback, float& out) {
        const std::string text = Attr(e, name);
        out = fallback;
        if (text.empty()) return true;
        if (!Numbers(text, &out, 1) || !std::isfinite(out) || out <= 0 || out > 1e6f)
            return kTool.Fail("mesh \"%s\": %s \"%s\" is no length above 0", m.name.c_str(), name, text.c_str()) == 0;
        return true;
    };
    auto count = [&](const char* name, uint32_t fallback, uint32_t low, uint32_t high, uint32_t& out) {
        if (!Unsigned(e, name, fallback, out)) return false;
        if (out < low || out > high)
            return kTool.Fail("mesh \"%s\": %s %u is not %u to %u", m.name.c_str(), name, out, low, high) == 0;
        return true;
    };
    std::vector<ShapeVertex> v;
    std::vector<uint32_t> indices;
    // A quad of four vertices a, b, c, d going round counter-clockwise seen from outside.
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); };
    constexpr float kPi = 3.14159265358979f;
    if (shape == "box") {
        float size[3] = {1, 1, 1};
        const std::string text = Attr(e, "Size");
        if (!text.empty() && (!Numbers(text, size, 3) || !(size[0] > 0 && size[1] > 0 && size[2] > 0) ||
                              !(size[0] <= 1e6f && size[1] <= 1e6f && size[2] <= 1e6f)))
            return kTool.Fail("mesh \"%s\": Size \"%s\" is not three lengths above 0", m.name.c_str(), text.c_str()) == 0;
        // Each face: its normal's axis and sign; the two axes across it.
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                const uint32_t first = uint32_t(v.size());
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    ShapeVertex x{};
                    x.p[axis] = sign * size[axis] / 2;
                    x.p[u] = c[0] * size[u] / 2;
                    x.p[w] = c[1] * size[w] / 2 * sign;
                    x.n[axis] = float(sign);
                    x.uv[0] = (c[0] + 1) / 2;
                    x.uv[1] = (c[1] + 1) / 2;
                    v.push_back(x);
                }
                quad(first, first + 1, first + 2, first + 3);
            }
    } else if (shape == "cylinder") {
        float radius = 0, height = 0;
        uint32_t segments = 0;
        uint32_t caps = 1;
        if (!number("Radius", 0.5f, radius) || !number("Height", 1.0f, height) || !count("Segments", 16, 3, 256, segments) ||
            !count("Caps", 1, 0, 1, caps))
            return false;
        for (uint32_t i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * float(i % segments) / float(segments);
            const float x = std::cos(a), z = -std::sin(a);
            for (int top = 0; top < 2; ++top)
                v.push_back({{radius * x, top ? height / 2 : -height / 2, radius * z}, {x, 0, z},
                             {float(i) / float(segments), top ? 0.0f : 1.0f}});
        }
        for (uint32_t i = 0; i < segments; ++i) quad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
        for (int top = 0; top < (caps ? 2 : 0); ++top) {
            const float y = top ? height / 2 : -height / 2, ny = top ? 1.0f : -1.0f;
            const uint32_t centre = uint32_t(v.size());
            v.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
            for (uint32_t i = 0; i < segments; ++i) {
                const float a = 2 * kPi * float(i) / float(segments);
                v.push_back({{radius * std::cos(a), y, -radius * std::sin(a)}, {0, ny, 0},
                             {0.5f + std::cos(a) / 2, 0.5f - std::sin(a) / 2}});
            }
            for (uint32_t i = 0; i < segments; ++i) {
                const uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
                if (top) indices.insert(indices.end(), {centre, a, b});
                else indices.insert(indices.end(), {centre, b, a});
            }
        }
    } else if (shape == "sphere" || shape == "dome") {
        float radius = 0;
        uint32_t segments = 0, rings = 0;
        if (!number("Radius", 0.5f, radius) || !count("Segments", 16, 3, 256, segments) || !count("Rings", 8, 2, 128, rings))
            return false;
        const bool dome = shape == "dome";
        // A dome's rings run from the top to the horizon only.
        const float last = dome ? kPi / 2 : kPi;
        for (uint32_t r = 0; r <= rings; ++r) {
            const float polar = last * float(r) / float(rings);
            for (uint32_t i = 0; i <= segments; ++i) {
                const float a = 2 * kPi * float(i % segments) / float(segments);
                const float n[3] = {std::sin(polar) * std::cos(a), std::cos(polar), -std::sin(polar) * std::sin(a)};
                const float sign = dome ? -1.0f : 1.0f;
                v.push_back({{radius * n[0], radius * n[1], radius * n[2]},
                             {sign * n[0], sign * n[1], sign * n[2]},
                             {float(i) / float(segments), float(r) / float(rings)}});
            }
        }
        const uint32_t across = segments + 1;
        for (uint32_t r = 0; r < rings; ++r)
            for (uint32_t i = 0; i < segments; ++i) {
                const uint32_t a = r * across + i, b = a + 1, c = a + across + 1, d = a + across;
                // The pole's ring of quads is a ring of triangles.
                if (r == 0) {
                    if (dome) indices.insert(indices.end(), {a, c, d});
                    else indices.insert(indices.end(), {a, d, c});
                } else if (!dome && r + 1 == rings) {
                    indices.insert(indices.end(), {a, d, b});
                } else if (dome) {
                    quad(a, b, c, d);
                } else {
                    quad(a, d, c, b);
                }
            }
    } else if (shape == "loft") {
        if (!ReadLoft(e, m.name, v, indices)) return false;
    } else {
        return kTool.Fail("mesh \"%s\": Shape \"%s\" is not box, cylinder, sphere, dome or loft", m.name.c_str(),
                          shape.c_str()) == 0;
    }
    // A UV rectangle puts the shape's texture coordinates inside it (a part of a picture other
    // meshes share).
    const std::string uvText = Attr(e, "UV");
    if (!uvText.empty()) {
        float r[4] = {0, 0, 1, 1};
        if (!Numbers(uvText, r, 4) || !(r[0] >= 0 && r[1] >= 0 && r[2] <= 1 && r[3] <= 1 && r[0] < r[2] && r[1] < r[3]))
            return kTool.Fail("mesh \"%s\": UV \"%s\" is not a rectangle U0 V0 U1 V1 within 0 to 1", m.name.c_str(),
                              uvText.c_str()) == 0;
        for (ShapeVertex& x : v) {
            x.uv[0] = r[0] + x.uv[0] * (r[2] - r[0]);
            x.uv[1] = r[1] + x.uv[1] * (r[3] - r[1]);
        }
    }
    m.layout.push_back({0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0});
    m.layout.push_back({12, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsageNormal, 0});
    m.layout.push_back({24, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0});
    ZUN::GBox bounds{{v[0].p[0], v[0].p[1], v[0].p[2]}, {v[0].p[0], v[0].p[1], v[0].p[2]}};
    for (const ShapeVertex& x : v) {
        Put(m.vertices, &x, sizeof x);
        bounds.min = ZUN::GVector3{std::min(bounds.min.x, x.p[0]), std::min(bounds.min.y, x.p[1]), std::min(bounds.min.z, x.p[2])};
        bounds.max = ZUN::GVector3{std::max(bounds.max.x, x.p[0]), std::max(bounds.max.y, x.p[1]), std::max(bounds.max.z, x.p[2])};
    }
    m.vertexCount = uint32_t(v.size());
    if (m.vertexCount > Archive::kMaxVertices)
        return kTool.Fail("mesh \"%s\": the shape needs %u vertices", m.name.c_str(), m.vertexCount) == 0;
    if (!m.hasBox) {
        m.hasBox = true;
        m.box = bounds;
    }
    return SetIndices(indices, m);
}

bool ReadMeshGeometry(const CXR_XmlElement* e, Archive::MeshRecord& m)
{
    const std::string type = Attr(e, "Type"), geometry = Attr(e, "Geometry");
    const CXR_XmlElement* vertices = nullptr;
    const CXR_XmlElement* indices = nullptr;
    for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (IsNamed(c, "Vertices")) vertices = c;
        if (IsNamed(c, "Indices")) indices = c;
    }
    if (Has(e, "Shape")) {
        if (vertices || indices || !geometry.empty() || Has(e, "Layout") || (!type.empty() && type != "TriangleList"))
            return kTool.Fail("mesh \"%s\": a Shape is a triangle list of its own, without Geometry, Layout or Vertices",
                              m.name.c_str()) == 0;
        m.primitiveType = ZUN::CMesh::kTriangleList;
        return ReadShape(e, m);
    }
    if (type.empty() && geometry.empty() && !vertices) return true;
    m.primitiveType = PrimitiveType(type);
    if (m.primitiveType == 0) return kTool.Fail("mesh \"%s\": Type \"%s\" is no primitive type", m.name.c_str(), type.c_str()) == 0;
    if (!geometry.empty()) {
        if (vertices || indices || Has(e, "Layout"))
            return kTool.Fail("mesh \"%s\": Geometry or Layout with Vertices, not both", m.name.c_str()) == 0;
        return ReadGeometryFile(geometry, m);
    }
    if (!vertices) return kTool.Fail("mesh \"%s\": a Type needs Vertices or Geometry", m.name.c_str()) == 0;
    if (!ReadLayout(Attr(e, "Layout"), m.name, m.layout) || !ReadVertices(ElementText(vertices), m)) return false;
    std::vector<uint32_t> list;
    if (indices) {
        std::istringstream in(ElementText(indices));
        for (std::string w; in >> w;) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(w.c_str(), &end, 10);
            if (!end || *end || v > 0xFFFFFFFFul)
                return kTool.Fail("mesh \"%s\": index \"%s\" is no number", m.name.c_str(), w.c_str()) == 0;
            list.push_back(uint32_t(v));
        }
    }
    return SetIndices(list, m);
}

bool ReadMaterial(const CXR_XmlElement* e, const Archive::Contents& c, Archive::MaterialRecord& m)
{
    m.effect = Attr(e, "Effect");
    m.technique = Attr(e, "Technique");
    if (!Unsigned(e, "Flags", 0, m.renderFlags)) return kTool.Fail("material \"%s\": bad Flags", m.name.c_str()) == 0;
    for (const CXR_XmlElement* p = e->GetFirstChild(); p; p = p->GetNextSibling()) {
        if (IsNamed(p, "Param")) {
            Archive::ParamRecord param;
            param.semantic = Attr(p, "Name");
            std::istringstream in(Attr(p, "Value"));
            for (float v; in >> v;) param.values.push_back(v);
            if (param.semantic.empty() || param.values.empty() || param.values.size() > Archive::kMaxParamValues)
                return kTool.Fail("material \"%s\": a Param needs a Name and 1 to 256 numbers", m.name.c_str()) == 0;
            m.params.push_back(std::move(param));
        } else if (IsNamed(p, "Map")) {
            Archive::TextureBinding b;
            b.semantic = Attr(p, "Semantic");
            const std::string texture = Attr(p, "Texture");
            size_t i = 0;
            while (i < c.textures.size() && c.textures[i].name != texture) ++i;
            if (b.semantic.empty() || i == c.textures.size())
                return kTool.Fail("material \"%s\": Map needs a Semantic and a texture of the scene", m.name.c_str()) == 0;
            b.texture = uint32_t(i);
            m.textures.push_back(std::move(b));
        }
    }
    return true;
}

// A number attribute in a range; a missing one takes the fallback.
bool RangedNumber(const CXR_XmlElement* e, const char* name, float fallback, float low, float high, float& out)
{
    if (!Has(e, name)) {
        out = fallback;
        return true;
    }
    return Numbers(Attr(e, name), &out, 1) && std::isfinite(out) && out >= low && out <= high;
}

bool ReadAnimation(const CXR_XmlElement* e, Archive::Contents& c)
{
    Archive::AnimationRecord a;
    a.name = Attr(e, "Name");
    const char* n = a.name.c_str();
    if (a.name.empty()) return kTool.Fail("an Animation needs a Name") == 0;
    if (!Has(e, "Length") || !RangedNumber(e, "Length", 0.0f, 0.0f, Archive::kMaxAnimationLength, a.length))
        return kTool.Fail("animation \"%s\": Length needs 0 to 3600 seconds", n) == 0;
    if (!RangedNumber(e, "Start", 0.0f, 0.0f, a.length, a.start))
        return kTool.Fail("animation \"%s\": Start needs 0 to its Length", n) == 0;
    if (!RangedNumber(e, "End", a.length, a.start, a.length, a.end))
        return kTool.Fail("animation \"%s\": End needs its Start to its Length", n) == 0;
    for (const CXR_XmlElement* t = e->GetFirstChild(); t; t = t->GetNextSibling()) {
        if (!IsNamed(t, "Track")) continue;
        Archive::TrackRecord track;
        if (!Unsigned(t, "Target", 0, track.target) || !Has(t, "Target"))
            return kTool.Fail("animation \"%s\" track: Target needs a whole number", n) == 0;
        if (!RangedNumber(t, "Start", a.start, a.start, a.end, track.start))
            return kTool.Fail("animation \"%s\" track %u: Start needs the clip's Start to End", n, track.target) == 0;
        if (!RangedNumber(t, "End", a.end, track.start, a.end, track.end))
            return kTool.Fail("animation \"%s\" track %u: End needs its Start to the clip's End", n, track.target) == 0;
        if (a.tracks.size() == Archive::kMaxTracks)
            return kTool.Fail("animation \"%s\": more than %u tracks", n, unsigned(Archive::kMaxTracks)) == 0;
        float before = track.start;
        for (const CXR_XmlElement* k = t->GetFirstChild(); k; k = k->GetNextSibling()) {
            if (!IsNamed(k, "Key")) continue;
            Archive::KeyRecord key;
            const unsigned at = unsigned(track.keys.size());
            if (!Has(k, "Time") || !RangedNumber(k, "Time", 0.0f, before, track.end, key.time))
                return kTool.Fail("animation \"%s\" track %u key %u: Time needs the key before's to the track's End", n,
                                  track.target, at) == 0;
            float p[3] = {0.0f, 0.0f, 0.0f};
            if (!Has(k, "Position") || !Numbers(Attr(k, "Position"), p, 3) || !std::isfinite(p[0]) ||
                !std::isfinite(p[1]) || !std::isfinite(p[2]))
                return kTool.Fail("animation \"%s\" track %u key %u: Position needs 3 numbers", n, track.target, at) == 0;
            key.position = ZUN::GVector3{p[0], p[1], p[2]};
            float yaw = 0.0f;
            if (Has(k, "Rotation")) {
                float q[4];
                // The reader's bound on the squared length.
                const float length = Numbers(Attr(k, "Rotation"), q, 4)
                                         ? q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]
                                         : 0.0f;
                if (Has(k, "Yaw") || !std::isfinite(length) || !(std::fabs(length - 1.0f) <= 4e-3f))
                    return kTool.Fail("animation \"%s\" track %u key %u: Rotation needs a quaternion of length 1 "
                                      "(x y z w), and no Yaw beside it", n, track.target, at) == 0;
                key.rotation = ZUN::GQuaternion{q[0], q[1], q[2], q[3]};
            } else if (Has(k, "Yaw")) {
                if (!RangedNumber(k, "Yaw", 0.0f, -3600.0f, 3600.0f, yaw))
                    return kTool.Fail("animation \"%s\" track %u key %u: Yaw needs -3600 to 3600 degrees", n,
                                      track.target, at) == 0;
                // A turn about the vertical axis.
                const double half = double(yaw) * 3.14159265358979323846 / 360.0;
                key.rotation = ZUN::GQuaternion{0.0f, float(std::sin(half)), 0.0f, float(std::cos(half))};
            }
            if (track.keys.size() == Archive::kMaxKeys)
                return kTool.Fail("animation \"%s\" track %u: more than %u keys", n, track.target,
                                  unsigned(Archive::kMaxKeys)) == 0;
            before = key.time;
            track.keys.push_back(key);
        }
        a.tracks.push_back(track);
    }
    c.animations.push_back(std::move(a));
    return true;
}

// Names separated by spaces.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// An animator, the objects it moves and the clips it plays looked up by name among those
// read before it.
bool ReadAnimator(const CXR_XmlElement* e, Archive::Contents& c)
{
    const std::string name = Attr(e, "Name");
    if (name.empty()) return kTool.Fail("an Animator needs a Name") == 0;
    const char* n = name.c_str();
    Archive::Contents::AnimatorPlay play;
    const std::string mode = Attr(e, "Mode");
    if (mode == "Loop") play.mode = 1;
    else if (mode == "Reverse") play.mode = 2;
    else if (!mode.empty() && mode != "Once")
        return kTool.Fail("animator \"%s\": Mode needs Once, Loop or Reverse", n) == 0;
    for (const std::string& target : Words(Attr(e, "Targets"))) {
        size_t i = 0;
        while (i < c.objects.size() && c.objects[i].name != target) ++i;
        if (i == c.objects.size())
            return kTool.Fail("animator \"%s\": Targets names \"%s\", no object before it", n, target.c_str()) == 0;
        play.targets.push_back(uint32_t(i));
    }
    for (const std::string& clip : Words(Attr(e, "Clips"))) {
        size_t i = 0;
        while (i < c.animations.size() && c.animations[i].name != clip) ++i;
        if (i == c.animations.size())
            return kTool.Fail("animator \"%s\": Clips names \"%s\", no animation before it", n, clip.c_str()) == 0;
        for (const Archive::TrackRecord& t : c.animations[i].tracks)
            if (t.target >= play.targets.size())
                return kTool.Fail("animator \"%s\": clip \"%s\" moves target %u, it has %u", n, clip.c_str(),
                                  t.target, unsigned(play.targets.size())) == 0;
        play.clips.push_back(uint32_t(i));
    }
    if (play.targets.size() > Archive::kMaxTracks || play.clips.size() > Archive::kMaxTracks)
        return kTool.Fail("animator \"%s\": more than %u targets or clips", n, unsigned(Archive::kMaxTracks)) == 0;
    // One entry per animator once any animator plays something.
    const bool plays = play.mode != 0 || !play.targets.empty() || !play.clips.empty();
    if (plays || !c.animatorPlays.empty()) c.animatorPlays.resize(c.animators.size());
    c.animators.push_back(name);
    if (plays || !c.animatorPlays.empty()) c.animatorPlays.push_back(std::move(play));
    return true;
}

bool ReadScene(const CXR_XmlElement* root, Archive::Contents& c, int depth = 0);

std::string KindOf(const CXR_XmlElement* scene)
{
    const std::string kind = scene ? Attr(scene, "Kind") : std::string();
    return kind.empty() ? "World" : kind;
}

// An included scene's records join the including one's where the Include stands; its names
// are looked up among all read before it, and its files beside the including scene.
bool ReadInclude(const CXR_XmlElement* e, Archive::Contents& c, int depth)
{
    const std::string file = Attr(e, "File");
    if (file.empty()) return kTool.Fail("an Include needs a File") == 0;
    if (depth >= 4) return kTool.Fail("include \"%s\": scenes included more than 4 deep", file.c_str()) == 0;
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(ToolMain::DiskPath(Beside(file).c_str()).c_str(), true);
    if (!doc) return kTool.Fail("include \"%s\": cannot open it", file.c_str()) == 0;
    bool ok = false;
    if (!mng->Reparse(doc, true)) kTool.Fail("include \"%s\": %s", file.c_str(), doc->GetLastError().c_str());
    else if (!doc->GetRootElement() || !IsNamed(doc->GetRootElement(), "Scene"))
        kTool.Fail("include \"%s\": the root must be <Scene>", file.c_str());
    else if (KindOf(doc->GetRootElement()) != KindOf(e->GetParent()))
        kTool.Fail("include \"%s\": a scene of another Kind", file.c_str());
    else if (!(ok = ReadScene(doc->GetRootElement(), c, depth + 1)))
        kTool.Fail("in the included scene \"%s\"", file.c_str());
    mng->Close(doc);
    return ok;
}

bool ReadScene(const CXR_XmlElement* root, Archive::Contents& c, int depth)
{
    const std::string kind = Attr(root, "Kind");
    if (kind == "Textures") c.kind = Archive::kKindTextures;
    else if (kind.empty() || kind == "World") c.kind = Archive::kKindWorld;
    else return kTool.Fail("unknown Kind \"%s\"", kind.c_str()) == 0;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (IsNamed(e, "Texture")) {
            Archive::TextureRecord t;
            t.name = Attr(e, "Name");
            if (Has(e, "File")) {
                if (!ReadTextureFile(Attr(e, "File"), t)) return false;
            } else if (!Unsigned(e, "Width", 0, t.width) || !Unsigned(e, "Height", 0, t.height) ||
                       !Unsigned(e, "Levels", 1, t.levels) || !Unsigned(e, "Format", 21, t.format)) {
                return kTool.Fail("texture \"%s\": bad number", t.name.c_str()) == 0;
            }
            c.textures.push_back(std::move(t));
        } else if (IsNamed(e, "Material")) {
            Archive::MaterialRecord m;
            m.name = Attr(e, "Name");
            const std::string texture = Attr(e, "Texture");
            for (size_t i = 0; i < c.textures.size() && !texture.empty(); ++i)
                if (c.textures[i].name == texture) m.texture = int32_t(i);
            if (!texture.empty() && m.texture < 0)
                return kTool.Fail("material \"%s\": no texture \"%s\"", m.name.c_str(), texture.c_str()) == 0;
            if (!ReadMaterial(e, c, m)) return false;
            c.materials.push_back(std::move(m));
        } else if (IsNamed(e, "Mesh")) {
            Archive::MeshRecord m;
            m.name = Attr(e, "Name");
            const std::string material = Attr(e, "Material");
            for (size_t i = 0; i < c.materials.size() && !material.empty(); ++i)
                if (c.materials[i].name == material) m.material = int32_t(i);
            if (!material.empty() && m.material < 0)
                return kTool.Fail("mesh \"%s\": no material \"%s\"", m.name.c_str(), material.c_str()) == 0;
            if (!ReadBox(e, m.name, m.hasBox, m.box) || !ReadMeshGeometry(e, m)) return false;
            c.meshes.push_back(std::move(m));
        } else if (IsNamed(e, "Include")) {
            if (!ReadInclude(e, c, depth)) return false;
        } else if (IsNamed(e, "Object")) {
            if (!ReadObject(e, -1, c)) return false;
        } else if (IsNamed(e, "Animation")) {
            if (!ReadAnimation(e, c)) return false;
        } else if (IsNamed(e, "Animator")) {
            if (!ReadAnimator(e, c)) return false;
        }
    }
    if (c.kind == Archive::kKindTextures && (!c.materials.empty() || !c.meshes.empty() || !c.objects.empty() ||
                                             !c.animations.empty() || !c.animators.empty()))
        return kTool.Fail("a texture list holds textures only") == 0;
    return true;
}

int Build(int argc, char** argv)
{
    CXR_XmlMng* mng = GetXmlManager();
    const std::string scene = argv[2];
    const size_t slash = scene.find_last_of('/');
    g_sceneFolder = slash == std::string::npos ? std::string() : scene.substr(0, slash);
    CXR_XmlDoc* doc = mng->Open(ToolMain::DiskPath(argv[2]).c_str(), true);
    if (!doc) return kTool.Fail("cannot open %s", argv[2]);
    int rc = 0;
    Archive::Contents contents;
    if (!mng->Reparse(doc, true)) rc = kTool.Fail("%s", doc->GetLastError().c_str());
    else if (!doc->GetRootElement() || !IsNamed(doc->GetRootElement(), "Scene")) rc = kTool.Fail("the root must be <Scene>");
    else if (!ReadScene(doc->GetRootElement(), contents)) rc = kTool.Fail("in %s", argv[2]);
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
    for (const auto& t : c.textures) {
        std::printf("texture %s %ux%u levels %u format %u", t.name.c_str(), t.width, t.height, t.levels, t.format);
        if (!t.pixels.empty()) {
            std::printf(" pixels");
            for (const auto& level : t.pixels) std::printf(" %zu", level.size());
        }
        std::printf("\n");
    }
    for (const auto& m : c.materials) {
        std::printf("material %s texture %d", m.name.c_str(), m.texture);
        if (!m.effect.empty()) std::printf(" effect %s", m.effect.c_str());
        if (!m.technique.empty()) std::printf(" technique %s", m.technique.c_str());
        if (m.renderFlags) std::printf(" flags %u", m.renderFlags);
        std::printf("\n");
        for (const auto& p : m.params) {
            std::printf("  param %s", p.semantic.c_str());
            for (float v : p.values) std::printf(" %g", double(v));
            std::printf("\n");
        }
        for (const auto& b : m.textures) std::printf("  map %s texture %u\n", b.semantic.c_str(), b.texture);
    }
    for (const auto& m : c.meshes) {
        std::printf("mesh %s", m.name.c_str());
        if (m.material >= 0) std::printf(" material %d", m.material);
        if (m.hasBox)
            std::printf(" box %g %g %g %g %g %g", double(m.box.min.x), double(m.box.min.y), double(m.box.min.z),
                        double(m.box.max.x), double(m.box.max.y), double(m.box.max.z));
        if (m.primitiveType != 0) {
            std::printf(" type %u layout", unsigned(m.primitiveType));
            for (const auto& e : m.layout)
                std::printf(" %s%u:%s", e.usage < 8 ? kUsageNames[e.usage] : "?", unsigned(e.usageIndex), TypeName(e.type));
            std::printf(" vertices %u indices %u of %u bytes", m.vertexCount, m.indexCount, unsigned(m.indexSize));
        }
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
        if (!o.instances.empty()) std::printf(" instances %zu", o.instances.size());
        std::printf("\n");
        for (const auto& n : o.instances)
            std::printf("  instance at %g %g %g rotation %g %g %g %g scale %g\n", double(n.position.x),
                        double(n.position.y), double(n.position.z), double(n.rotation.x), double(n.rotation.y),
                        double(n.rotation.z), double(n.rotation.w), double(n.scale));
        for (const auto& p : o.properties) {
            if (p.type == Archive::kValueNumber) std::printf("  property %s = %g (number)\n", p.name.c_str(), double(p.number));
            else if (p.type == Archive::kValueBool)
                std::printf("  property %s = %s (yes/no)\n", p.name.c_str(), p.number != 0.0f ? "true" : "false");
            else std::printf("  property %s = %s\n", p.name.c_str(), p.value.c_str());
        }
    }
    for (const auto& a : c.animations) {
        std::printf("animation %s length %g from %g to %g\n", a.name.c_str(), double(a.length), double(a.start),
                    double(a.end));
        for (const auto& t : a.tracks) {
            std::printf("  track target %u from %g to %g", t.target, double(t.start), double(t.end));
            if (!t.keys.empty()) std::printf(" keys %zu", t.keys.size());
            std::printf("\n");
        }
    }
    for (size_t i = 0; i < c.animators.size(); ++i) {
        std::printf("animator %s", c.animators[i].c_str());
        if (i < c.animatorPlays.size()) {
            const Archive::Contents::AnimatorPlay& p = c.animatorPlays[i];
            if (p.mode != 0) std::printf(" mode %u", unsigned(p.mode));
            if (!p.targets.empty()) {
                std::printf(" targets");
                for (uint32_t t : p.targets) std::printf(" %u", t);
            }
            if (!p.clips.empty()) {
                std::printf(" clips");
                for (uint32_t clip : p.clips) std::printf(" %u", clip);
            }
        }
        std::printf("\n");
    }
    return 0;
}

// The archive's description on the output, its textures' pixels in `folder`.
int DumpAsScene(const char* path, const char* folder)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    Archive::Contents c;
    std::string error;
    if (!Archive::Parse(bytes.data(), bytes.size(), c, &error)) return kTool.Fail("%s: %s", path, error.c_str());
    // Only an archive that the builder writes back byte for byte from what it holds has a
    // description that does.
    if (Archive::Write(c) != bytes) return kTool.Fail("%s: the archive holds bytes its records do not say", path);
    std::string text;
    std::vector<SceneSourceListing::File> files;
    if (!SceneSourceListing::Write(c, folder, &text, &files, &error)) return kTool.Fail("%s: %s", path, error.c_str());
    ToolMain::Output output;
    if (!files.empty() && !output.MakeFolder(folder)) return kTool.Fail("cannot make the folder %s", folder);
    for (const SceneSourceListing::File& f : files)
        if (!output.Write(f.first, f.second.data(), f.second.size())) return kTool.Fail("cannot write %s", f.first.c_str());
    std::fwrite(text.data(), 1, text.size(), stdout);
    output.Keep();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ZUN::SetInstallRoot("/");
    if (argc == 4 && std::string(argv[1]) == "dump") return DumpAsScene(argv[2], argv[3]);
    return ToolMain::Run(kTool, argc, argv, &Build, &Dump);
}
