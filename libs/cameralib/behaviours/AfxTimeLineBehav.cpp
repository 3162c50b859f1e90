/*
 * Multiplies the frame's colour-grading and haze values by factors blended between the two nodes
 * around the followed target. Init builds a file name from the params record and LoadNodes
 * replaces the node list with the file's contents. OnActivate then closes the line at both ends of
 * the track, which needs the track length and so can't happen at load, and publishes the
 * behaviour; OnDeactivate withdraws it. Apply runs each frame, starting its search from the
 * segment remembered in m_uiSegment, and does nothing while there are fewer than two nodes.
 */
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/DataPaths.h"

namespace cameralib {

using Node = CXR_AfxTimeLineBehav::Node;
using AfxTimeLineParams = CXR_AfxTimeLineBehav::SXR_Params;

ZUN_METADATA_DEFINE(Node, "AfxTimeLineBehavNode")
{
    c.Member("m_fSplinePos", &Node::m_fSplinePos);
    c.Member("m_fQuickness", &Node::m_fQuickness);
    c.Member("m_szSector", &Node::m_szSector);
    c.Member("m_fClutExposureMult", &Node::m_fClutExposureMult);
    c.Member("m_fClutLuminosityMult", &Node::m_fClutLuminosityMult);
    c.Member("m_fClutContrastMult", &Node::m_fClutContrastMult);
    c.Member("m_fClutGammaMult", &Node::m_fClutGammaMult);
    c.Member("m_fClutDesatMult", &Node::m_fClutDesatMult);
    c.Member("m_cHazeNearColor", &Node::m_cHazeNearColor);
    c.Member("m_cHazeFarColor", &Node::m_cHazeFarColor);
    c.Member("m_fHazeNearStrengthMult", &Node::m_fHazeNearStrengthMult);
    c.Member("m_fHazeNearDesatMult", &Node::m_fHazeNearDesatMult);
    c.Member("m_fHazeFarStrengthMult", &Node::m_fHazeFarStrengthMult);
    c.Member("m_fHazeFarDesatMult", &Node::m_fHazeFarDesatMult);
    c.Member("m_fDistMult", &Node::m_fDistMult);
}

// m_szSectorPair has no entry here, so a reader that goes by this table leaves it at its default.
ZUN_METADATA_DEFINE(AfxTimeLineParams, "cameralib::CXR_AfxTimeLineBehavSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(AfxTimeLineBehavClassId());
    c.Member("m_szFileName", &AfxTimeLineParams::m_szFileName);
}

ZUN_METADATA_DEFINE(CXR_AfxTimeLineBehav, "AfxTimeLineBehav") { c.Member("m_oNodes", &CXR_AfxTimeLineBehav::m_oNodes); }

const uint64_t* CXR_AfxTimeLineBehav::SXR_Params::GetClassId() const { return &AfxTimeLineBehavClassId(); }

namespace {

// The channels pass through the stream as four integers, so the same code serves reading and
// writing: the current bytes go in and whatever the stream leaves in the array comes back.
void SerializeColour(Stream& stream, const char* name, ZUN::GColor& colour)
{
    stream.BeginObject(name, 1);
    int32_t channels[4] = {colour.r, colour.g, colour.b, colour.a};
    stream.SerializeInt("Red", channels[0]);
    stream.SerializeInt("Green", channels[1]);
    stream.SerializeInt("Blue", channels[2]);
    stream.SerializeInt("Alpha", channels[3]);
    // Each channel keeps the low byte of its integer.
    colour.r = uint8_t(channels[0]);
    colour.g = uint8_t(channels[1]);
    colour.b = uint8_t(channels[2]);
    colour.a = uint8_t(channels[3]);
    stream.EndObject();
}

float Scaled(float value, float multiplier)
{
    // An unset value stays unset, whatever the multiplier (0 times infinity is no number).
    if (std::isinf(value) && value > 0.0f) return value;
    return float(double(value) * double(multiplier));
}

float Towards(float a, float b, float t) { return a + (b - a) * t; }

// The weight w runs from 0 to 65536. Division cuts towards zero, so a channel stays on a's side
// until the full weight: 200 towards 100 at 32768 gives 150, while 10 towards 11 at 65535 is still
// 10.
uint8_t Towards(uint8_t a, uint8_t b, int32_t w) { return uint8_t(int32_t(a) + ((int32_t(b) - int32_t(a)) * w) / 65536); }

ZUN::GColor Towards(const ZUN::GColor& a, const ZUN::GColor& b, int32_t w)
{
    ZUN::GColor c = a;
    c.r = Towards(a.r, b.r, w);
    c.g = Towards(a.g, b.g, w);
    c.b = Towards(a.b, b.b, w);
    c.a = Towards(a.a, b.a, w);
    return c;
}

// Multiplies the two distances from white, so the result is never darker than either input: 100
// with 100 gives 255 - 155 * 155 / 256 = 162.
uint8_t Screen(uint8_t a, uint8_t b) { return uint8_t(255 - ((255 - int32_t(a)) * (255 - int32_t(b))) / 256); }

ZUN::GColor Screen(const ZUN::GColor& a, const ZUN::GColor& b)
{
    ZUN::GColor c = a;
    c.r = Screen(a.r, b.r);
    c.g = Screen(a.g, b.g);
    c.b = Screen(a.b, b.b);
    c.a = Screen(a.a, b.a);
    return c;
}

} // namespace

CXR_AfxTimeLineBehav::~CXR_AfxTimeLineBehav()
{
    // A behaviour that goes while still published takes its name along, so the registry
    // never points at a freed behaviour.
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    const ZUN::RegistryBinding* binding = registry ? registry->Find(kRegistryName) : nullptr;
    // The pointer is compared because the name may by now belong to another instance, whose entry
    // has to stay.
    if (binding && binding->pObject == this) registry->Unregister(kRegistryName);
}

// The order of these calls is the node's layout in the stream. A field added, removed or resized
// here changes the bytes per node, and kNodeBytes must follow, since the count check divides by
// it.
void CXR_AfxTimeLineBehav::SerializeNodes(Stream& stream, ZUN::CGrowableArray<Node>& nodes)
{
    stream.BeginObject("Nodes", 1);
    uint32_t size = uint32_t(nodes.Count());
    stream.SerializeUInt("Size", size);
    if (!stream.IsWriting()) {
        int64_t count = size;
        const int64_t remaining = stream.GetRemaining();
        if (remaining >= 0) {
            // Rounded up so that a partial last node still counts: 100 bytes left make (100 + 93)
            // / 94 = 2 nodes, the second with six bytes of data. A negative remainder skips the
            // check and the stored count stands.
            const int64_t present = (remaining + kNodeBytes - 1) / kNodeBytes;
            if (count > present) count = present;
        }
        // Emptied before resizing so a reload can't leave old values in a node the stream only
        // partly fills. If the resize fails the list stays empty.
        nodes.Clear();
        if (!nodes.Resize(size_t(count))) nodes.Clear();
    }
    for (Node& n : nodes) {
        stream.BeginObject("Node", 1);
        stream.SerializeFloat("SplinePos", n.m_fSplinePos);
        stream.SerializeFloat("Quickness", n.m_fQuickness);
        stream.SerializeBytes("Sector", n.m_szSector, sizeof n.m_szSector);
        stream.SerializeFloat("ClutExposureMult", n.m_fClutExposureMult);
        stream.SerializeFloat("ClutLuminosityMult", n.m_fClutLuminosityMult);
        stream.SerializeFloat("ClutContrastMult", n.m_fClutContrastMult);
        stream.SerializeFloat("ClutGammaMult", n.m_fClutGammaMult);
        stream.SerializeFloat("ClutDesatMult", n.m_fClutDesatMult);
        SerializeColour(stream, "HazeNearColor", n.m_cHazeNearColor);
        SerializeColour(stream, "HazeFarColor", n.m_cHazeFarColor);
        stream.SerializeFloat("HazeNearStrengthMult", n.m_fHazeNearStrengthMult);
        stream.SerializeFloat("HazeNearDesatMult", n.m_fHazeNearDesatMult);
        stream.SerializeFloat("HazeFarStrengthMult", n.m_fHazeFarStrengthMult);
        stream.SerializeFloat("HazeFarDesatMult", n.m_fHazeFarDesatMult);
        stream.SerializeFloat("DistMult", n.m_fDistMult);
        stream.EndObject();
    }
    stream.EndObject();
}

bool CXR_AfxTimeLineBehav::MakeFileName(const SXR_Params& params, std::string& name)
{
    // The second letter counts only after a first one. With the file name "stage" and the pair
    // "AB" the result is "stageAB.sba".
    char pair[3] = {params.m_szSectorPair[0], params.m_szSectorPair[0] ? params.m_szSectorPair[1] : '\0', '\0'};
    // The length is bounded by the array, so a name that fills it without a terminator isn't read
    // past its end.
    const std::string file(params.m_szFileName, strnlen(params.m_szFileName, sizeof params.m_szFileName));
    name = file + pair + ".sba";
    // The name is already written when this test fails, which lets Init quote it in its error
    // text.
    return name.size() < 260 && ZUN::StaysInDataRoot(name);
}

bool CXR_AfxTimeLineBehav::LoadNodes(const char* path, std::string* error)
{
    // Every refusal returns before SerializeNodes runs, which is what keeps the old nodes. The
    // reason goes to m_loadError even when the caller passes no error string.
    auto refuse = [&](const std::string& why) {
        m_loadError = why;
        if (error) *error = why;
        return false;
    };
    if (!path || !*path) return refuse("no node file named");
    if (!ZUN::StaysInDataRoot(path)) return refuse(std::string(path) + ": leaves the data folder");
    FileBinaryStream stream(path, FileBinaryStream::kRead);
    if (!stream.IsOpen()) return refuse(std::string(stream.GetPath().c_str()) + ": cannot be read");
    // Once the file is open the old nodes are replaced, and a truncated file still counts as
    // loaded with the nodes it could give.
    SerializeNodes(stream, m_oNodes);
    m_loadError.clear();
    return true;
}

void CXR_AfxTimeLineBehav::Init(const CXR_Behaviour::SXR_Params* params)
{
    CXR_Behaviour::Init(params);
    const SXR_Params* p = Params();
    // Having no file name is no error: the nodes and the load error stay as they are.
    if (!p || !p->m_szFileName[0]) return;
    std::string name;
    if (!MakeFileName(*p, name)) {
        m_loadError = name.substr(0, 300) + ": not a node file name inside the data folder";
        return;
    }
    LoadNodes(name.c_str());
}

void CXR_AfxTimeLineBehav::CompleteEnds(float trackLength)
{
    const SXR_Params* p = Params();
    const char start = p ? p->m_szSectorPair[0] : '\0';
    const char end = p && start ? p->m_szSectorPair[1] : '\0';
    // Written as a negation so that a first position that is not a number also gets a start node.
    // The added node has multipliers of 1 and black haze, so the grading fades in from neutral:
    // nodes at 200 and 600 on a track of 1000 become 0, 200, 600 and 1000. Activating again on the
    // same track adds nothing, as both ends are then within tolerance.
    if (m_oNodes.Count() == 0 || !(m_oNodes[0].m_fSplinePos < 0.0001f)) {
        Node first;
        first.m_szSector[0] = start;
        m_oNodes.InsertAt(0, first);
    }
    // Still empty only if the insertion failed; the index below needs at least one node.
    if (m_oNodes.Count() == 0) return;
    if (double(trackLength) - 0.0001 >= double(m_oNodes[m_oNodes.Count() - 1].m_fSplinePos)) {
        Node last;
        last.m_fSplinePos = trackLength;
        last.m_szSector[0] = end;
        m_oNodes.PushBack(last);
    }
}

void CXR_AfxTimeLineBehav::OnActivate(CameraContext& context)
{
    // The line is completed before it is published, so whoever finds it in the registry sees both
    // end nodes.
    CompleteEnds(context.targetState.track.trackLength);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->Insert(kRegistryName, this, GetMetaClass(), 0);
}

void CXR_AfxTimeLineBehav::OnDeactivate(CameraContext&)
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kRegistryName);
}

void CXR_AfxTimeLineBehav::Apply(CameraContext& context)
{
    const size_t count = m_oNodes.Count();
    // A segment needs two nodes, and count - 2 below is unsigned and would wrap.
    if (count < 2) return;
    const TrackInfo& track = context.targetState.track;
    const double position = double(float(double(track.trackLength) - double(track.distanceToEnd)));

    size_t i = m_uiSegment;
    // The list may have shrunk since the last frame, so the remembered segment is clamped first.
    // It then walks back while its start lies ahead of the position and forward while its end lies
    // behind, stopping at the last segment so that i + 1 stays valid.
    if (i > count - 2) i = count - 2;
    while (i > 0 && double(m_oNodes[i].m_fSplinePos) > position) --i;
    while (i + 2 < count && position > double(m_oNodes[i + 1].m_fSplinePos)) ++i;
    m_uiSegment = uint32_t(i);

    const Node& a = m_oNodes[i];
    const Node& b = m_oNodes[i + 1];
    // Stays 1 when the two nodes share a position, which takes b's values and avoids dividing by
    // zero.
    double t = 1.0;
    if (b.m_fSplinePos > a.m_fSplinePos)
        t = (position - double(a.m_fSplinePos)) / (double(b.m_fSplinePos) - double(a.m_fSplinePos));
    // Negative or undefined shares become 0 before the power, as a negative base with a fractional
    // exponent is no number.
    if (!(t >= 0.0)) t = 0.0;
    // The curve's exponent belongs to the segment's end node. At position 350 between 200 and 600
    // the share is 0.375; a quickness of 2 makes it 0.140625, and w becomes 9216.
    t = std::pow(t, double(b.m_fQuickness));
    if (!(t >= 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    const float tf = float(t);
    const int32_t w = int32_t(tf * 65536.0f);

    RenderLib::CXR_Bloom::CLUTParamGroup& clut = context.afx.m_Bloom.m_CLUT;
    const float exposure = Towards(a.m_fClutExposureMult, b.m_fClutExposureMult, tf);
    const float luminosity = Towards(a.m_fClutLuminosityMult, b.m_fClutLuminosityMult, tf);
    const float contrast = Towards(a.m_fClutContrastMult, b.m_fClutContrastMult, tf);
    const float gamma = Towards(a.m_fClutGammaMult, b.m_fClutGammaMult, tf);
    const float desat = Towards(a.m_fClutDesatMult, b.m_fClutDesatMult, tf);
    // The values are multiplied in place, so the block must hold this frame's unscaled values on
    // entry; a second pass would apply the factors twice. Each NoLight value shares its partner's
    // factor.
    clut.m_fExposure = Scaled(clut.m_fExposure, exposure);
    clut.m_fExposureNoLight = Scaled(clut.m_fExposureNoLight, exposure);
    clut.m_fLuminosity = Scaled(clut.m_fLuminosity, luminosity);
    clut.m_fLuminosityNoLight = Scaled(clut.m_fLuminosityNoLight, luminosity);
    clut.m_fContrast = Scaled(clut.m_fContrast, contrast);
    clut.m_fContrastNoLight = Scaled(clut.m_fContrastNoLight, contrast);
    clut.m_fGamma = Scaled(clut.m_fGamma, gamma);
    clut.m_fGammaNoLight = Scaled(clut.m_fGammaNoLight, gamma);
    clut.m_fDesat = Scaled(clut.m_fDesat, desat);
    clut.m_fDesatNoLight = Scaled(clut.m_fDesatNoLight, desat);

    RenderLib::CXR_Fog::HazeParamGroup& haze = context.afx.m_Haze;
    // Colours are screened over the frame's own instead of multiplied, so a node's default black
    // changes a channel by at most one step.
    haze.NearColor = Screen(haze.NearColor, Towards(a.m_cHazeNearColor, b.m_cHazeNearColor, w));
    haze.FarColor = Screen(haze.FarColor, Towards(a.m_cHazeFarColor, b.m_cHazeFarColor, w));
    haze.NearStrength = Scaled(haze.NearStrength, Towards(a.m_fHazeNearStrengthMult, b.m_fHazeNearStrengthMult, tf));
    haze.NearDesat = Scaled(haze.NearDesat, Towards(a.m_fHazeNearDesatMult, b.m_fHazeNearDesatMult, tf));
    haze.FarStrength = Scaled(haze.FarStrength, Towards(a.m_fHazeFarStrengthMult, b.m_fHazeFarStrengthMult, tf));
    haze.FarDesat = Scaled(haze.FarDesat, Towards(a.m_fHazeFarDesatMult, b.m_fHazeFarDesatMult, tf));
    const float dist = Towards(a.m_fDistMult, b.m_fDistMult, tf);
    // One factor scales all three distances and keeps their proportions: 10, 50 and 200 at 0.5
    // become 5, 25 and 100.
    haze.DeadZone = Scaled(haze.DeadZone, dist);
    haze.NearDist = Scaled(haze.NearDist, dist);
    haze.FarDist = Scaled(haze.FarDist, dist);
}

} // namespace cameralib
