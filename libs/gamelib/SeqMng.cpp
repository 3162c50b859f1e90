/*
 * Runs scene scripts: reads resources, actions and triggers from XML, links them by hashed name,
 * binds them to engine objects and runs actions as trigger results change. Load comes first,
 * because Resolve turns names into the pointers that BindWorld and the frame code use. Each frame
 * Update evaluates the triggers and makes the immediate pass over their actions; EndFrame then
 * runs the chosen lists, stores the results for the next comparison and samples object motion. The
 * maps and lists hold raw pointers to objects owned by unique_ptr vectors, and bindings are
 * changed under m_lock.
 */
#include "libs/gamelib/SeqMng.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "libs/gamelib/SeqCameraControl.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "platform/engine/DataPaths.h"
#include "platform/engine/Hash.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"
#include "platform/render/WorldManager.h"

using ZUN::CObjectId;
using ZUN::GVariant;

// The row is the digit, with row 10 as the blank, and a column belongs to the resource at the same
// place in the action's "res" list. Row 1, for instance, leaves the third and sixth resources
// visible and hides the other five.
const uint8_t SeqMng::kDigitSegments[11][SeqMng::kSegments] = {
    {1, 1, 1, 0, 1, 1, 1}, // 0
    {0, 0, 1, 0, 0, 1, 0}, // 1
    {1, 0, 1, 1, 1, 0, 1}, // 2
    {1, 0, 1, 1, 0, 1, 1}, // 3
    {0, 1, 1, 1, 0, 1, 0}, // 4
    {1, 1, 0, 1, 0, 1, 1}, // 5
    {1, 1, 0, 1, 1, 1, 1}, // 6
    {1, 0, 1, 0, 0, 1, 0}, // 7
    {1, 1, 1, 1, 1, 1, 1}, // 8
    {1, 1, 1, 1, 0, 1, 1}, // 9
    {0, 0, 0, 0, 0, 0, 0}, // blank
};

namespace {

// Actions that run actions: deeper than this is a loop in the script.
constexpr int kMaxActionDepth = 16;

// An absent and an empty attribute both give an empty string, so callers that must tell them apart
// pass `present`. The encoding takes one 16-bit unit at a time: U+00E9 becomes the bytes C3 A9,
// since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
std::string Attribute(const CXR_XmlElement& element, std::string_view name, bool* present = nullptr)
{
    const char16_t* wide = element.FindAttribute(name);
    if (present) *present = wide != nullptr;
    std::string text;
    if (!wide) return text;
    for (; *wide; ++wide) {
        const char16_t c = *wide;
        // Names are ASCII in practice; anything else keeps its UTF-8 form so that it still
        // hashes the same way each time it is written.
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        } else {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The comma-separated items, trimmed; empty items are left out.
std::vector<std::string> Items(const std::string& list)
{
    std::vector<std::string> items;
    std::string_view rest(list);
    while (true) {
        // "a, ,b" gives a and b, because the blank between the commas trims to nothing. Without a
        // further comma find returns npos, substr takes the whole rest, and the loop ends after
        // that item.
        const size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return items;
}

// Setting bit 0x20 folds ASCII capitals, so "True" and "TRUE" both match. Other text is judged as
// a decimal number: "2" is true, "0" and "yes" are false.
bool ToBool(const std::string& text)
{
    const std::string_view t = Trim(text);
    if (t.size() == 4 && (t[0] | 0x20) == 't' && (t[1] | 0x20) == 'r' && (t[2] | 0x20) == 'u' && (t[3] | 0x20) == 'e')
        return true;
    return std::strtol(std::string(t).c_str(), nullptr, 10) != 0;
}

float ToFloat(const std::string& text)
{
    const float v = std::strtof(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0f;
}

int ToInt(const std::string& text)
{
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return v > 0x7FFFFFFFL ? 0x7FFFFFFF : v < -0x7FFFFFFFL ? -0x7FFFFFFF : int(v);
}

// The code is the name's place in the list plus one, so the list must keep the order of the
// SeqResource type constants: "World" gives 1, "Texture" 4 and "Joint" 13. The match is
// case-sensitive, and a new name needs the loop bound raised as well.
int ResourceType(const std::string& t)
{
    static const char* const names[] = {"World",     "Obj3d",     "AnimObj3d", "Texture",        "Animation",
                                        "Animator",  "Sound",     "Sound3d",   "Camera",         "CameraMng",
                                        "ParticleSystem", "Group", "Joint"};
    for (int i = 0; i < 13; ++i)
        if (t == names[i]) return i + 1;
    return SeqResource::kNone;
}

// Works like ResourceType: the order has to follow the SeqTrigger type constants, so "OnCall" is 1
// and "Timer" is 10. An unknown name gives 0, on which ReadTrigger drops the element.
int TriggerType(const std::string& t)
{
    static const char* const names[] = {"OnCall",         "OnResourceLoad",   "IsLoaded",          "OnResourceUnLoad",
                                        "Distance",       "DistanceOnSpline", "SphereCollision",   "TimeBeforeSphereCollision",
                                        "Random",         "Timer",            "UserTimer",         "IsVisible",
                                        "WhenAnimEnds",   "WhenAnimPlaying",  "BoolVariable",      "NumberVariable",
                                        "StringVariable"};
    for (int i = 0; i < 17; ++i)
        if (t == names[i]) return i + 1;
    return 0;
}

struct CommandName {
    const char* type;
    const char* cmd;
    int code;
};
// Type and command are matched together, since "Change" exists under both Animation and Texture.
// Execute subtracts the first code of the play, hide and hide-hierarchy groups to get a mode, and
// recognises the camera commands as a range, so the constants of each such group have to stay
// consecutive and in order.
constexpr CommandName kCommands[] = {
    {"Animation", "Play", SeqAction::kPlay},
    {"Animation", "PlayLoop", SeqAction::kPlayLoop},
    {"Animation", "PlayReverse", SeqAction::kPlayReverse},
    {"Animation", "Pause", SeqAction::kPause},
    {"Animation", "Stop", SeqAction::kStop},
    {"Animation", "StopPlay", SeqAction::kStopPlay},
    {"Animation", "StopRewind", SeqAction::kStopRewind},
    {"Animation", "Change", SeqAction::kChangeAnimation},
    {"Animation", "SetTimeFactor", SeqAction::kSetTimeFactor},
    {"Animation", "FadeBlackInOut", SeqAction::kFadeBlackInOut},
    {"Visibility", "Hide", SeqAction::kHide},
    {"Visibility", "Show", SeqAction::kShow},
    {"Visibility", "Invert", SeqAction::kInvert},
    {"Visibility", "HideHierarchy", SeqAction::kHideHierarchy},
    {"Visibility", "ShowHierarchy", SeqAction::kShowHierarchy},
    {"Visibility", "InvertHierarchy", SeqAction::kInvertHierarchy},
    {"Visibility", "ShowDigit", SeqAction::kShowDigit},
    {"Variable", "SetString", SeqAction::kSetString},
    {"Variable", "SetNumber", SeqAction::kSetNumber},
    {"Variable", "SetBool", SeqAction::kSetBool},
    {"Variable", "Toggle", SeqAction::kToggle},
    {"Texture", "Change", SeqAction::kChangeTexture},
    {"Position", "SetPosition", SeqAction::kSetPosition},
    {"Position", "SetWorldMatrix", SeqAction::kSetWorldMatrix},
    {"WorldStatus", "EnableRender", SeqAction::kEnableRender},
    {"WorldStatus", "DisableRender", SeqAction::kDisableRender},
    {"WorldStatus", "EnableUpdate", SeqAction::kEnableUpdate},
    {"WorldStatus", "DisableUpdate", SeqAction::kDisableUpdate},
    {"WorldStatus", "DisableAll", SeqAction::kDisableAll},
    {"Resources", "CloneHierarchy", SeqAction::kCloneHierarchy},
    {"Resources", "Load", SeqAction::kLoadResources},
    {"Resources", "Copy", SeqAction::kCopyResources},
    {"CameraMng", "SetParameters", SeqAction::kCameraParameters},
    {"CameraMng", "SetAfxParameters", SeqAction::kCameraAfxParameters},
    {"CameraMng", "TeleportTo", SeqAction::kCameraTeleportTo},
    {"CameraMng", "WalkTo", SeqAction::kCameraWalkTo},
    {"Hierarchy", "AddChild", SeqAction::kAddChild},
    {"Hierarchy", "BindChild", SeqAction::kBindChild},
    {"Hierarchy", "RemoveFromParent", SeqAction::kRemoveFromParent},
    {"Hierarchy", "UnbindFromParent", SeqAction::kUnbindFromParent},
};

bool KnownActionType(const std::string& type)
{
    if (type == "Actions" || type == "Exe") return true;
    for (const CommandName& c : kCommands)
        if (type == c.type) return true;
    return false;
}

bool FloatValue(const GVariant& v, float* out)
{
    if (v.GetType() != GVariant::kFloat) return false;
    *out = v.GetFloat();
    return true;
}

// "whenLess" and "whenMore" make one test between two numbers: that they differ at all.
bool Compare(int op, const GVariant& value, const GVariant& against)
{
    switch (op) {
    case SeqTrigger::kWhenEqual:
        return value == against;
    case SeqTrigger::kWhenDiff:
        return value != against;
    case SeqTrigger::kWhenLess:
    case SeqTrigger::kWhenMore: {
        // A difference of up to 0.00001 counts as none: 1.0 against 1.000001 gives false, and 1.0
        // against 1.5 gives true, whichever side is greater.
        float a = 0.0f, b = 0.0f;
        if (!FloatValue(value, &a) || !FloatValue(against, &b)) return false;
        return std::fabs(a - b) > 0.00001f;
    }
    default:
        return false;
    }
}

bool CompareFloat(int op, float value, const GVariant& against)
{
    GVariant v;
    v.SetFloat(value);
    return Compare(op, v, against);
}

// `how` is 0 to hide, 1 to show and 2 to invert. Inverting looks at each object's own flag, so a
// tree of mixed visibility stays mixed with the roles swapped. The depth limit bounds the
// recursion: objects more than 64 levels below the start keep their state.
void SetHiddenTree(ZUN::CObject3d* object, int how, int depth)
{
    if (!object || depth > 64) return;
    const bool hidden = how == 0 ? true : how == 1 ? false : !object->IsHidden();
    object->SetHidden(hidden);
    for (size_t i = 0; i < object->GetChildCount(); ++i) SetHiddenTree(object->GetChild(i), how, depth + 1);
}

void SetHiddenOne(ZUN::CObject3d* object, int how)
{
    if (!object) return;
    object->SetHidden(how == 0 ? true : how == 1 ? false : !object->IsHidden());
}

// The type test is what makes the downcast valid, since m_bound holds plain ZUN::Object pointers.
// A null resource, another type or an index past the bindings gives null, so callers can simply
// ask for object 0 of an unbound resource.
ZUN::CObject3d* AsObject(const SeqResource* resource, size_t i)
{
    if (!resource || !resource->IsObject3d() || i >= resource->m_bound.size()) return nullptr;
    return static_cast<ZUN::CObject3d*>(resource->m_bound[i]);
}

ZUN::CAnimator* AsAnimator(const SeqResource* resource, size_t i)
{
    if (!resource || resource->m_iType != SeqResource::kAnimator || i >= resource->m_bound.size()) return nullptr;
    return static_cast<ZUN::CAnimator*>(resource->m_bound[i]);
}

ZUN::CAnimation* FirstAnimation(const SeqResource* resource)
{
    if (!resource || resource->m_iType != SeqResource::kAnimation) return nullptr;
    return static_cast<ZUN::CAnimation*>(resource->First());
}

} // namespace

SeqMng::SeqMng() { m_lock.Init(); }

SeqMng::~SeqMng() { Clear(); }

// --- Names

SeqReference* SeqMng::Reference(const CObjectId& id)
{
    const auto it = m_referenceById.find(id.Get64());
    return it == m_referenceById.end() ? nullptr : it->second;
}

const SeqReference* SeqMng::FindReference(const CObjectId& id) const
{
    const auto it = m_referenceById.find(id.Get64());
    return it == m_referenceById.end() ? nullptr : it->second;
}

// `kind` counts only when the name is new; a known record comes back with the kind it already has,
// so callers must not assume that it matches their request. A new variable name gets its
// SeqVariable at once, which lets SetVariable find it before Resolve has run.
SeqReference* SeqMng::AddReference(const CObjectId& id, int kind)
{
    // One record per name: the first mention decides what the name stands for.
    if (SeqReference* known = Reference(id)) return known;
    auto reference = std::make_unique<SeqReference>();
    reference->m_id = id;
    reference->m_iKind = kind;
    SeqReference* r = reference.get();
    m_references.push_back(std::move(reference));
    m_referenceById.emplace(id.Get64(), r);
    if (kind == SeqReference::kVariable) Variable(id, true);
    return r;
}

SeqResource* SeqMng::AddResource(const CObjectId& id, int type, const ZUN::TString& objectName)
{
    auto resource = std::make_unique<SeqResource>();
    resource->m_id = id;
    resource->m_iType = type;
    resource->m_objectName = objectName;
    resource->m_objectId = CObjectId(std::string_view(objectName));
    SeqResource* r = resource.get();
    m_resources.push_back(std::move(resource));
    // emplace keeps the first entry: a second resource with the same id is still owned by
    // m_resources, but lookups by id go on returning the first.
    m_resourceById.emplace(id.Get64(), r);
    AddReference(id, SeqReference::kResource);
    return r;
}

SeqVariable* SeqMng::Variable(const CObjectId& id, bool create)
{
    const auto it = m_variableById.find(id.Get64());
    if (it != m_variableById.end()) return it->second;
    if (!create) return nullptr;
    auto variable = std::make_unique<SeqVariable>();
    variable->m_id = id;
    SeqVariable* v = variable.get();
    m_variables.push_back(std::move(variable));
    m_variableById.emplace(id.Get64(), v);
    return v;
}

SeqResource* SeqMng::Resource(const CObjectId& id) const
{
    const auto it = m_resourceById.find(id.Get64());
    return it == m_resourceById.end() ? nullptr : it->second;
}

SeqAction* SeqMng::Action(const CObjectId& id) const
{
    const auto it = m_actionById.find(id.Get64());
    return it == m_actionById.end() ? nullptr : it->second;
}

// Searches in reading order, so of several triggers sharing an id the first is the one that links
// resolve to, while Call reaches all of them.
SeqTrigger* SeqMng::Trigger(const CObjectId& id) const
{
    for (SeqTrigger* t : m_triggerList)
        if (t->m_id == id) return t;
    return nullptr;
}

const SeqVariable* SeqMng::FindVariable(const CObjectId& id) const
{
    const auto it = m_variableById.find(id.Get64());
    return it == m_variableById.end() ? nullptr : it->second;
}
const SeqResource* SeqMng::FindResource(const CObjectId& id) const { return Resource(id); }
const SeqAction* SeqMng::FindAction(const CObjectId& id) const { return Action(id); }
const SeqTrigger* SeqMng::FindTrigger(const CObjectId& id) const { return Trigger(id); }

// Does its work once until Clear drops the flag, so Load, ReadFile and BindWorld can all call it.
// Coming before any script element, these resources and variables are the first under their ids,
// and a script's own mention of such a name finds them already declared.
void SeqMng::Prepare()
{
    if (m_bPrepared) return;
    m_bPrepared = true;
    m_pMainTarget = AddResource(CObjectId("_MainTarget_"), SeqResource::kObj3d, "_MainTarget_");
    m_pCurrentCamera = AddResource(CObjectId("_CurrentCamera_"), SeqResource::kCamera, "_CurrentCamera_");
    for (const char* name : {"_Start_", "_End_", "_Reset_", "_UserTime_"})
        AddReference(CObjectId(name), SeqReference::kVariable);
}

// --- Reading

bool SeqMng::Load(const char* path, std::string* reason)
{
    if (!path || !*path) return true;
    Prepare();
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = std::string("scene script \"") + path + "\": " + why;
        return false;
    };
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open(path, true);
    if (!doc) return refuse("the name is too long");
    if (!xml->LoadDocument(doc, false) || !doc->GetRootElement()) {
        const std::string why = doc->GetLastError().empty() ? "cannot be read" : doc->GetLastError();
        xml->Close(doc);
        return refuse(why);
    }
    const CXR_XmlElement* root = doc->GetRootElement();
    const int version = ToInt(Attribute(*root, "ver"));
    // This first pass takes only the version and the include names. ReadFile opens the script
    // again below, after the includes, so that its groups and actors can name resources which an
    // include declares.
    std::vector<std::string> includes;
    for (const CXR_XmlElement* e = root->GetFirstChild(); e; e = e->GetNextSibling())
        if (e->GetNameView() == u"INCLUDE") includes.push_back(Attribute(*e, "file"));
    xml->Close(doc);
    if (version != 0) return refuse("version " + std::to_string(version) + " is not read (only 0)");

    // Included files name their neighbours inside the data folder; their own includes are
    // not followed.
    for (const std::string& include : includes)
        if (!include.empty() && ZUN::StaysInDataRoot(include)) ReadFile(include.c_str());
    // Failures of included files were passed over above; here the script itself can still make
    // Load fail.
    if (!ReadFile(path, reason)) return false;
    // Linking waits until all files are in, because an action or a trigger may name something
    // declared further down or in another file.
    Resolve();
    return true;
}

bool SeqMng::ReadFile(const char* path, std::string* reason)
{
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = path && *path ? xml->Open(path, true) : nullptr;
    if (!doc) {
        if (reason) *reason = std::string("scene script \"") + (path ? path : "") + "\": no usable name";
        return false;
    }
    if (!xml->LoadDocument(doc, false) || !doc->GetRootElement()) {
        if (reason)
            *reason = std::string("scene script \"") + path + "\": " +
                      (doc->GetLastError().empty() ? "cannot be read" : doc->GetLastError());
        xml->Close(doc);
        return false;
    }
    Prepare();
    for (const CXR_XmlElement* e = doc->GetRootElement()->GetFirstChild(); e; e = e->GetNextSibling()) {
        const std::u16string_view name = e->GetNameView();
        // A refused element is dropped whole; the rest of the script still reads.
        if (name == u"RESOURCE")
            ReadResource(*e);
        else if (name == u"ACTION")
            ReadAction(*e);
        else if (name == u"TRIGGER")
            ReadTrigger(*e);
    }
    xml->Close(doc);
    // The active order has to be as long as the trigger list before EndFrame runs, which copies
    // the list back into it without resizing.
    m_activeOrder = m_triggerList;
    return true;
}

bool SeqMng::ReadResource(const CXR_XmlElement& element)
{
    bool hasId = false, hasName = false, hasLoad = false;
    const std::string id = Attribute(element, "id", &hasId);
    const int type = ResourceType(Attribute(element, "type"));
    const std::string name = Attribute(element, "name", &hasName);
    const std::string load = Attribute(element, "load", &hasLoad);
    if (!hasId || id.empty() || type == SeqResource::kNone || !hasName) return false;
    int loadCode = SeqResource::kPreloaded;
    if (hasLoad) {
        if (load == "Preloaded")
            loadCode = SeqResource::kPreloaded;
        else if (load == "Postloaded")
            loadCode = SeqResource::kPostloaded;
        else if (load == "ToLoad")
            loadCode = SeqResource::kToLoad;
        else if (load == "ToLoad_Async")
            loadCode = SeqResource::kToLoadAsync;
        else
            return false;
    }
    const CObjectId rid{std::string_view(id)};
    if (type == SeqResource::kGroup) {
        // The group is registered before its members are looked up, and the loop excludes the
        // group itself. Members are kept as references, whose resource pointers Resolve fills in.
        SeqResource* group = AddResource(rid, type, ZUN::TString(name));
        group->m_iLoad = loadCode;
        for (const std::string& member : Items(name)) {
            const CObjectId mid{std::string_view(member)};
            // Only resources declared before the group join it.
            if (Resource(mid) && Resource(mid) != group) group->m_members.push_back(Reference(mid));
        }
        return true;
    }
    std::string objectName = name;
    CObjectId parent;
    bool hasParent = false;
    // "Car|Wheel" asks for an object Wheel with Car somewhere above it in the hierarchy;
    // AcceptsObject makes that test when the world is bound. Only the first bar splits the name.
    const size_t bar = name.find('|');
    if (bar != std::string::npos) {
        parent = CObjectId(std::string_view(name).substr(0, bar));
        hasParent = true;
        objectName = name.substr(bar + 1);
    }
    SeqResource* resource = AddResource(rid, type, ZUN::TString(objectName));
    resource->m_iLoad = loadCode;
    resource->m_parentId = parent;
    resource->m_bHasParent = hasParent;
    return true;
}

bool SeqMng::ReadAction(const CXR_XmlElement& element)
{
    bool hasId = false, hasCmd = false;
    const std::string id = Attribute(element, "id", &hasId);
    const std::string type = Attribute(element, "type");
    const std::string cmd = Attribute(element, "cmd", &hasCmd);
    if (!hasId || id.empty() || !KnownActionType(type)) return false;
    int command = 0;
    // An action list takes no "cmd" and is refused with one. Exe is accepted and keeps command 0,
    // while any other type must give a command that the table lists under it.
    if (type == "Actions") {
        if (hasCmd) return false;
        command = SeqAction::kActions;
    } else if (type != "Exe") {
        for (const CommandName& c : kCommands)
            if (type == c.type && cmd == c.cmd) command = c.code;
        if (command == 0) return false;
    }

    auto action = std::make_unique<SeqAction>();
    SeqAction* a = action.get();
    a->m_id = CObjectId(std::string_view(id));
    a->m_iCommand = command;
    a->m_bImmediate = ToBool(Attribute(element, "immediate"));
    for (const std::string& name : Items(Attribute(element, "actor"))) {
        const CObjectId nid{std::string_view(name)};
        // A group name is replaced by its members here, at reading time, so the group must be
        // declared before the action. Any other known name is used as it stands, whatever its
        // kind.
        if (SeqReference* known = Reference(nid)) {
            SeqResource* group = known->m_iKind == SeqReference::kResource ? Resource(nid) : nullptr;
            if (group && group->m_iType == SeqResource::kGroup)
                a->m_targets.insert(a->m_targets.end(), group->m_members.begin(), group->m_members.end());
            else
                a->m_targets.push_back(known);
            continue;
        }
        // An unknown name gets a record of the kind this action type works on, so an action list
        // can name actions declared later, which Resolve then finds. Texture and Position actions
        // skip unknown names instead.
        int kind = SeqReference::kResource;
        if (type == "Actions")
            kind = SeqReference::kAction;
        else if (type == "Variable")
            kind = SeqReference::kVariable;
        else if (type == "Exe")
            kind = SeqReference::kExecutable;
        else if (type == "Texture" || type == "Position")
            continue;
        a->m_targets.push_back(AddReference(nid, kind));
    }
    for (const std::string& joint : Items(Attribute(element, "res"))) {
        const CObjectId jid{std::string_view(joint)};
        a->m_jointIds.push_back(jid);
        // A name in "res" that no resource declares becomes a joint resource, which BindWorld
        // matches only with objects of the joint class.
        if (!Resource(jid)) AddResource(jid, SeqResource::kJoint, ZUN::TString(joint));
    }
    bool hasParam = false, hasMat = false;
    std::string param = Attribute(element, "param", &hasParam);
    if (hasParam) {
        // Upper case before hashing makes the name case-insensitive, and the top bit is cleared.
        // ChangeTextures repeats both steps on the engine's slot names, so the two places have to
        // change together.
        for (char& c : param)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        a->m_uiParamId = ZUN::Hash32(std::string_view(param)) & 0x7FFFFFFFu;
    }
    const std::string mat = Attribute(element, "mat", &hasMat);
    if (hasMat) {
        a->m_materialId = CObjectId(std::string_view(mat));
        a->m_bHasMaterial = true;
    }
    for (const std::string& var : Items(Attribute(element, "var"))) a->m_variableIds.emplace_back(std::string_view(var));
    a->m_arg = ZUN::TString(Attribute(element, "arg"));
    a->m_fArg = ToFloat(std::string(a->m_arg));
    m_actionById.emplace(a->m_id.Get64(), a);
    m_actions.push_back(std::move(action));
    return true;
}

// Only an id and a known type are required. Linked triggers, actions and operands are stored as
// ids and looked up in Resolve, so they may be declared later or not at all.
bool SeqMng::ReadTrigger(const CXR_XmlElement& element)
{
    bool hasId = false;
    const std::string id = Attribute(element, "id", &hasId);
    const int type = TriggerType(Attribute(element, "type"));
    if (!hasId || id.empty() || type == 0) return false;
    auto trigger = std::make_unique<SeqTrigger>();
    SeqTrigger* t = trigger.get();
    t->m_id = CObjectId(std::string_view(id));
    t->m_iType = type;
    if (type == SeqTrigger::kRandom || type == SeqTrigger::kTimer || type == SeqTrigger::kUserTimer)
        AddReference(t->m_id, SeqReference::kVariable);
    t->m_bActionExecutedAlways = ToBool(Attribute(element, "actionExecutedAlways"));
    for (const std::string& n : Items(Attribute(element, "and"))) t->m_links.push_back({CObjectId(std::string_view(n)), true});
    for (const std::string& n : Items(Attribute(element, "and_not")))
        t->m_links.push_back({CObjectId(std::string_view(n)), false});
    for (const std::string& n : Items(Attribute(element, "act"))) t->m_actIds.emplace_back(std::string_view(n));
    for (const std::string& n : Items(Attribute(element, "else"))) t->m_elseIds.emplace_back(std::string_view(n));
    static const char* const ops[] = {"whenLess", "whenMore", "whenEqual", "whenDiff", "whenChange"};
    // The place in `ops` plus one is the SeqTrigger operator code. The search follows the order of
    // `ops`, not that of the element, and stops at the first one present: with both whenLess and
    // whenEqual given, whenLess counts.
    for (int i = 0; i < 5; ++i) {
        bool present = false;
        const std::string value = Attribute(element, ops[i], &present);
        if (!present) continue;
        t->m_iOperator = i + 1;
        if (type == SeqTrigger::kBoolVariable || t->m_iOperator == SeqTrigger::kWhenChange)
            t->m_compare.SetBool(ToBool(value));
        else if (type == SeqTrigger::kStringVariable)
            t->m_compare.SetString(value);
        else
            t->m_compare.SetFloat(ToFloat(value));
        break;
    }
    bool hasRepeat = false;
    const std::string repeat = Attribute(element, "repeat", &hasRepeat);
    // "repeat" is a number of tests, not of firings: EndFrame takes one off after each frame in
    // which the trigger was tested. At 0 the trigger is no longer tested, and a negative value
    // does not run out.
    if (hasRepeat) t->m_iRepeat = ToInt(repeat);
    const std::string btw = Attribute(element, "btw");
    for (const std::string& n : Items(btw)) t->m_operandIds.emplace_back(std::string_view(n));
    if (type == SeqTrigger::kBoolVariable || type == SeqTrigger::kNumberVariable || type == SeqTrigger::kStringVariable) {
        const CObjectId whole{std::string_view(btw)};
        const SeqReference* known = Reference(whole);
        // The variable may be mentioned nowhere else; without a record Resolve would leave the
        // operand null and the condition would stay false.
        if (!known || known->m_iKind != SeqReference::kVariable) AddReference(whole, SeqReference::kVariable);
    }
    const float inhibition = ToFloat(Attribute(element, "inhibition"));
    t->m_fInhibition = inhibition > 0.0f ? inhibition : 0.0f;
    m_triggerList.push_back(t);
    m_triggers.push_back(std::move(trigger));
    return true;
}

// Can run again after more files are read, as the derived lists are cleared before they are
// filled. Each reference gets the pointer that fits its kind and null for the others, so Execute
// can test the pointer instead of the kind.
void SeqMng::Resolve()
{
    for (auto& reference : m_references) {
        SeqReference& r = *reference;
        r.m_pVariable = r.m_iKind == SeqReference::kVariable ? Variable(r.m_id, true) : nullptr;
        r.m_pAction = r.m_iKind == SeqReference::kAction ? Action(r.m_id) : nullptr;
        r.m_pResource =
            r.m_iKind == SeqReference::kResource || r.m_iKind == SeqReference::kExecutable ? Resource(r.m_id) : nullptr;
    }
    for (auto& action : m_actions) {
        SeqAction& a = *action;
        a.m_joints.clear();
        for (const CObjectId& id : a.m_jointIds)
            if (SeqResource* r = Resource(id)) a.m_joints.push_back(r);
        a.m_variables.clear();
        for (const CObjectId& id : a.m_variableIds) a.m_variables.push_back(Variable(id, true));
    }
    for (SeqTrigger* t : m_triggerList) {
        t->m_act.clear();
        t->m_else.clear();
        for (const CObjectId& id : t->m_actIds)
            if (SeqAction* a = Action(id)) t->m_act.push_back(a);
        for (const CObjectId& id : t->m_elseIds)
            if (SeqAction* a = Action(id)) t->m_else.push_back(a);
        t->m_operands.clear();
        // Unknown operands stay in the list as null, unlike unknown actions, because Condition
        // addresses operands by position: dropping the first would put the second in its place.
        for (const CObjectId& id : t->m_operandIds) t->m_operands.push_back(Reference(id));
        for (SeqTrigger::Link& link : t->m_links) link.trigger = Trigger(link.id);
    }
    // Each trigger's conjunction reaches every trigger its "and" lists lead to, each pair
    // once, whatever loops the script makes.
    for (SeqTrigger* t : m_triggerList) {
        t->m_conjunction.clear();
        // The trigger's own condition is the first term, and the list grows while it is walked by
        // index. If A lists B under "and" and B lists C under "and_not", A ends up needing A true,
        // B true and C false. Null links are left out, so every entry has a trigger to follow.
        t->m_conjunction.push_back({t->m_id, true, t});
        for (size_t i = 0; i < t->m_conjunction.size(); ++i) {
            for (const SeqTrigger::Link& link : t->m_conjunction[i].trigger->m_links) {
                if (!link.trigger) continue;
                const bool known = std::any_of(t->m_conjunction.begin(), t->m_conjunction.end(), [&](const SeqTrigger::Link& l) {
                    return l.trigger == link.trigger && l.polarity == link.polarity;
                });
                if (!known) t->m_conjunction.push_back(link);
            }
        }
    }
    m_activeOrder = m_triggerList;
}

// --- The world

void SeqMng::SetRenderDevice(ZUN::CRenderDevice* device)
{
    m_pDevice = device;
    Prepare();
}

SeqMng::TextureObserver4Sequence::TextureObserver4Sequence(SeqMng& owner, CXR_Z2dManager& manager)
    : m_owner(owner), m_link(this)
{
    manager.SubscribeRenderTextures(m_link);
}

void SeqMng::TextureObserver4Sequence::OnRenderTextureAcquired(ZUN::ITexture*& texture)
{
    // A pooled texture nobody holds is named "UNUSED": it stands for no resource.
    static const uint64_t unused = CObjectId("UNUSED").Get64();
    if (!texture || texture->GetNameId() == unused) return;
    // Bind takes the same lock again, so m_lock has to let the owning thread re-enter. Holding it
    // here keeps the lookup and the binding in one step.
    ScopedCriticalSection guard(m_owner.m_lock);
    SeqResource* r = m_owner.Resource(CObjectId::FromHash(texture->GetNameId()));
    if (r && r->m_iType == SeqResource::kTexture) m_owner.Bind(*r, texture);
}

void SeqMng::TextureObserver4Sequence::OnRenderTextureReleased(ZUN::ITexture*& texture)
{
    if (!texture) return;
    ScopedCriticalSection guard(m_owner.m_lock);
    SeqResource* r = m_owner.Resource(CObjectId::FromHash(texture->GetNameId()));
    if (r && r->m_iType == SeqResource::kTexture) m_owner.Unbind(*r, texture);
}

void SeqMng::ObserveRenderTextures(CXR_Z2dManager* manager)
{
    m_pTextureObserver.reset();
    if (manager) m_pTextureObserver = std::make_unique<TextureObserver4Sequence>(*this, *manager);
}

bool SeqMng::BindCameraManager(const CObjectId& id, SeqCameraControl* control)
{
    SeqResource* r = Resource(id);
    if (!r || r->m_iType != SeqResource::kCameraMng) return false;
    ScopedCriticalSection guard(m_lock);
    r->m_pCameraControl = control;
    r->m_bChanged = true;
    return true;
}

ZUN::CWorld* SeqMng::FindLiveWorld(uint64_t id) const
{
    if (!m_pLiveWorlds) return nullptr;
    for (size_t i = 0; i < m_pLiveWorlds->GetWorldCount(); ++i)
        if (ZUN::CWorld* w = m_pLiveWorlds->GetWorldAt(i); w && w->GetId() == id) return w;
    return nullptr;
}

// For animated objects and joints the class must match exactly. A parent name is satisfied by any
// ancestor, so "Car|Wheel" also accepts a Wheel two levels below Car.
bool SeqMng::AcceptsObject(const SeqResource& resource, const ZUN::CObject3d& object) const
{
    if (resource.m_iType == SeqResource::kAnimObj3d && object.GetClassId() != SeqResource::kClassAnimObj3d) return false;
    if (resource.m_iType == SeqResource::kJoint && object.GetClassId() != SeqResource::kClassJoint) return false;
    if (!resource.m_bHasParent) return true;
    for (const ZUN::CObject3d* up = object.GetParent(); up; up = up->GetParent())
        if (up->GetId() == resource.m_parentId.Get64()) return true;
    return false;
}

// Does not look whether the object is bound already; in BindWorld the `taken` set sees to that for
// the world's objects. The changed flag is what an OnResourceLoad trigger waits for.
bool SeqMng::Bind(SeqResource& resource, ZUN::Object* object)
{
    ScopedCriticalSection guard(m_lock);
    resource.m_bound.push_back(object);
    resource.m_bChanged = true;
    return true;
}

// Removes every occurrence of the object. When there was none the changed flag is left alone, so
// OnResourceUnLoad does not react to a resource that lost nothing.
void SeqMng::Unbind(SeqResource& resource, const ZUN::Object* object)
{
    ScopedCriticalSection guard(m_lock);
    const auto end = std::remove(resource.m_bound.begin(), resource.m_bound.end(), object);
    if (end == resource.m_bound.end()) return;
    resource.m_bound.erase(end, resource.m_bound.end());
    resource.m_bChanged = true;
}

// Must follow Load, because the material search at the end goes through the m_pResource pointers
// that Resolve sets. Resources that already have a binding are skipped throughout, so a second
// call only fills gaps and searches the materials again.
void SeqMng::BindWorld(ZUN::CWorld* world)
{
    if (!world) return;
    Prepare();
    m_pWorld = world;
    const uint64_t worldId = world->GetId();
    bool named = false;
    for (auto& r : m_resources)
        if (r->m_iType == SeqResource::kWorld && r->m_bound.empty() && r->m_id.Get64() == worldId) {
            Bind(*r, world);
            named = true;
        }
    // A script that does not name this world acts on the engine's other worlds by name.
    if (!named)
        for (auto& r : m_resources)
            if (r->m_iType == SeqResource::kWorld && r->m_bound.empty())
                if (ZUN::CWorld* other = FindLiveWorld(r->m_id.Get64())) Bind(*r, other);

    // Each engine object goes to one resource at most.
    std::unordered_set<const ZUN::Object*> taken;
    auto unbound = [](const SeqResource& r) { return r.m_bound.empty(); };
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    // Resources are served in the order they were added, so when two ask for the same object name
    // the earlier one takes the objects. One resource may take several: with three matching
    // objects in the world it ends up with three bindings.
    for (auto& r : m_resources) {
        if (!unbound(*r)) continue;
        const uint64_t name = r->m_objectId.Get64();
        if (r->IsObject3d()) {
            for (size_t i = 0; i < objects.GetSize(); ++i) {
                ZUN::CObject3d* o = objects.GetAt(i);
                if (o && o->GetId() == name && !taken.count(o) && AcceptsObject(*r, *o)) {
                    taken.insert(o);
                    Bind(*r, o);
                }
            }
        } else if (r->m_iType == SeqResource::kAnimation || r->m_iType == SeqResource::kAnimator) {
            ZUN::TManager<ZUN::Object>& list =
                r->m_iType == SeqResource::kAnimation ? world->GetAnimationManager() : world->GetAnimatorManager();
            for (size_t i = 0; i < list.GetSize(); ++i) {
                ZUN::Object* o = list.GetAt(i);
                if (!o || taken.count(o)) continue;
                uint64_t id = 0;
                if (r->m_iType == SeqResource::kAnimation && o->GetClassId() == ZUN::CAnimation::kClassAnimation)
                    id = static_cast<ZUN::CAnimation*>(o)->GetId();
                else if (r->m_iType == SeqResource::kAnimator && o->GetClassId() == ZUN::CAnimator::kClassAnimator)
                    id = static_cast<ZUN::CAnimator*>(o)->GetId();
                else
                    continue;
                if (id == name) {
                    taken.insert(o);
                    Bind(*r, o);
                }
            }
        } else if (r->m_iType == SeqResource::kTexture) {
            ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
            for (size_t i = 0; i < textures.GetSize(); ++i) {
                ZUN::ITexture* t = textures.GetAt(i);
                if (t && t->GetNameId() == name && !taken.count(t)) {
                    taken.insert(t);
                    Bind(*r, t);
                }
            }
        }
    }
    // An action's material is the effect material of that name among its first target's
    // meshes.
    for (auto& a : m_actions) {
        a->m_pMaterial = nullptr;
        if (!a->m_bHasMaterial || a->m_targets.empty()) continue;
        const ZUN::CObject3d* o = AsObject(a->m_targets[0]->m_pResource, 0);
        const auto* meshes = o ? o->GetMeshArray() : nullptr;
        if (!meshes) continue;
        for (const auto& mesh : *meshes) {
            ZUN::Material* m = mesh ? mesh->GetMaterial() : nullptr;
            if (m && m->GetClassId() == ZUN::Material::kClassEffectMaterial && m->GetNameId() == a->m_materialId.Get64()) {
                a->m_pMaterial = m;
                break;
            }
        }
    }
}

// --- Frames

void SeqMng::Prepare(SeqTrigger& t, float frameTime)
{
    // The flag makes this a once-a-frame step: a trigger can be reached from the list and from
    // other triggers' conjunctions, and a second pass would take the frame time off the hold
    // twice. EndFrame and Call clear it.
    if (t.m_bEvaluated) return;
    t.m_bEvaluated = true;
    t.m_bConcluded = false;
    t.m_bRunAct = t.m_bRunElse = false;
    // The hold after a test counts down frame by frame until it runs out.
    t.m_fRemainingInhibition -= frameTime;
    // With a hold of 0.5 s and frames of 0.25 s the remainder goes 0.5, 0.25, 0, and the trigger
    // is tested again in the second frame. While it is held its condition is false, so
    // conjunctions that want it true fail.
    t.m_bTested = t.m_iRepeat != 0 && t.m_fRemainingInhibition <= 0.0f;
    t.m_bCondition = t.m_bTested && Condition(t, frameTime);
}

// Works from the conditions of the linked triggers, not from their results, so a loop of "and"
// links cannot recurse. Linked triggers not yet reached in this frame are prepared on the way.
void SeqMng::Conclude(SeqTrigger& t)
{
    if (t.m_bConcluded) return;
    t.m_bConcluded = true;
    if (!t.m_bTested) {
        // Held back: nothing changes and nothing runs.
        t.m_bResult = t.m_bPreviousResult;
        return;
    }
    bool all = true;
    for (const SeqTrigger::Link& link : t.m_conjunction) {
        Prepare(*link.trigger, m_fFrameTime);
        if (link.trigger->m_bCondition != link.polarity) {
            all = false;
            break;
        }
    }
    t.m_bResult = t.m_bForced || all;
    // Both flags mark a change of result: m_bRunAct from false to true, m_bRunElse from true to
    // false. With actionExecutedAlways the previous result is ignored.
    t.m_bRunAct = t.m_bResult && (t.m_bActionExecutedAlways || !t.m_bPreviousResult);
    t.m_bRunElse = !t.m_bResult && (t.m_bActionExecutedAlways || t.m_bPreviousResult);
}

void SeqMng::Evaluate(SeqTrigger& t, float frameTime)
{
    Prepare(t, frameTime);
    Conclude(t);
}

// Decides the trigger's own condition, without its links. The positions, speeds and spheres it
// reads are those that Track stored at the last EndFrame, not the objects' present ones. A case
// that lacks an operand it needs is false.
bool SeqMng::Condition(SeqTrigger& t, float frameTime)
{
    auto operand = [&](size_t i) -> SeqReference* { return i < t.m_operands.size() ? t.m_operands[i] : nullptr; };
    auto resource = [&](size_t i) -> SeqResource* {
        SeqReference* r = operand(i);
        return r ? r->m_pResource : nullptr;
    };
    switch (t.m_iType) {
    case SeqTrigger::kOnCall:
        return t.m_bCalled;
    case SeqTrigger::kOnResourceLoad: {
        const SeqResource* r = resource(0);
        // The changed flag is cleared at the end of Update, so this reports the completed binding
        // once, whereas IsLoaded stays true.
        return r && r->m_bChanged && r->AllBound();
    }
    case SeqTrigger::kIsLoaded: {
        const SeqResource* r = resource(0);
        return r && r->AllBound();
    }
    case SeqTrigger::kOnResourceUnLoad: {
        const SeqResource* r = resource(0);
        return r && r->m_bChanged && !r->AllBound();
    }
    case SeqTrigger::kDistance: {
        const SeqResource* a = resource(0);
        const SeqResource* b = resource(1);
        if (!a || !b) return false;
        ZUN::GVector3 d;
        a->m_vPosition.Subtract(d, b->m_vPosition);
        t.m_fValue = d.Length();
        return CompareFloat(t.m_iOperator, t.m_fValue, t.m_compare);
    }
    case SeqTrigger::kSphereCollision: {
        const SeqResource* a = resource(0);
        const SeqResource* b = resource(1);
        if (!a || !b || !AsObject(a, 0) || !AsObject(b, 0)) return false;
        ZUN::GVector3 d;
        a->m_vSphereCentre.Subtract(d, b->m_vSphereCentre);
        const float reach = a->m_fSphereRadius + b->m_fSphereRadius;
        const bool meet = d.LengthSq() <= reach * reach;
        if (t.m_iOperator == SeqTrigger::kNoOperator) return meet;
        return Compare(t.m_iOperator, GVariant::FromBool(meet), t.m_compare);
    }
    case SeqTrigger::kTimeBeforeSphereCollision: {
        const SeqResource* a = resource(0);
        const SeqResource* b = resource(1);
        if (!a || !b) return false;
        // The one that moves closes in; with both still, no collision is coming.
        const SeqResource* mover = a->m_fSpeed > 0.0f ? a : b;
        const SeqResource* other = mover == a ? b : a;
        ZUN::GVector3 towards;
        other->m_vSphereCentre.Subtract(towards, mover->m_vSphereCentre);
        // Centres 10 apart with radii 1 and 2 leave a gap of 7, which a speed of 3.5 closes in 2
        // s; the other's own speed is not counted. The dot product only asks whether the mover
        // heads roughly towards the other, and if not the value is kNoCollisionTime.
        const float gap = towards.Length() - a->m_fSphereRadius - b->m_fSphereRadius;
        t.m_fValue = mover->m_fSpeed > 0.0f && mover->m_vDirection.Dot(towards) > 0.0f ? gap / mover->m_fSpeed
                                                                                         : kNoCollisionTime;
        if (t.m_iOperator == SeqTrigger::kNoOperator) return t.m_fValue < 1.0f;
        return CompareFloat(t.m_iOperator, t.m_fValue, t.m_compare);
    }
    case SeqTrigger::kTimer:
        // The count returns to 0 in the test after a true result and grows by the frame time in
        // the others. Frames in which the trigger is held are not counted, as Condition is not
        // reached then.
        t.m_fValue = t.m_bPreviousResult ? 0.0f : t.m_fValue + frameTime;
        return CompareFloat(t.m_iOperator, t.m_fValue, t.m_compare);
    case SeqTrigger::kUserTimer:
        t.m_fValue = m_fUserTime;
        return CompareFloat(t.m_iOperator, t.m_fValue, t.m_compare);
    case SeqTrigger::kIsVisible: {
        const ZUN::CObject3d* o = AsObject(resource(0), 0);
        return o && !o->IsHidden();
    }
    case SeqTrigger::kWhenAnimEnds: {
        const ZUN::CAnimator* animator = AsAnimator(resource(0), 0);
        const ZUN::CAnimation* animation = FirstAnimation(resource(1));
        // The animation has to be among the animator's own. Played in reverse it ends at its start
        // time, so the comparison turns round.
        if (!animator || !animation || animator->FindAnimation(animation) < 0) return false;
        if (animator->GetPlayMode() == ZUN::CAnimator::kPlayReverse)
            return animator->GetTime() <= animation->GetStartTime();
        return animator->GetTime() >= animation->GetEndTime();
    }
    case SeqTrigger::kWhenAnimPlaying: {
        const ZUN::CAnimator* animator = AsAnimator(resource(0), 0);
        return animator && animator->IsPlaying() && !t.m_bPreviousResult;
    }
    case SeqTrigger::kBoolVariable:
    case SeqTrigger::kNumberVariable:
    case SeqTrigger::kStringVariable: {
        const SeqReference* r = operand(0);
        const SeqVariable* v = r ? r->m_pVariable : nullptr;
        if (!v) return false;
        // whenChange looks only at the changed flag, so setting a variable to the value it already
        // has does not count. The other operators need the variable to hold the trigger's own
        // type.
        if (t.m_iOperator == SeqTrigger::kWhenChange) return v->m_bChanged;
        const GVariant::Type kind = t.m_iType == SeqTrigger::kBoolVariable     ? GVariant::kBool
                                    : t.m_iType == SeqTrigger::kNumberVariable ? GVariant::kFloat
                                                                               : GVariant::kString;
        return v->m_value.GetType() == kind && Compare(t.m_iOperator, v->m_value, t.m_compare);
    }
    default: // DistanceOnSpline and Random never fire.
        return false;
    }
}

void SeqMng::Update(float frameTime, float userTime)
{
    m_fAccumulated += frameTime;
    m_fFrameTime = frameTime;
    m_fUserTime = userTime;
    // Immediate actions run inside this loop, so a variable they set is already seen by triggers
    // further down the list that have not been evaluated yet.
    for (SeqTrigger* t : m_triggerList) {
        Evaluate(*t, frameTime);
        Run(t->m_bRunAct ? t->m_act : t->m_else, true, 0);
    }
    // Cleared after the loop, so changes made since the last Update, by SetVariable or by
    // EndFrame's actions, get one Update in which whenChange can see them.
    for (auto& v : m_variables) v->m_bChanged = false;
    ScopedCriticalSection guard(m_lock);
    for (auto& r : m_resources) r->m_bChanged = false;
}

void SeqMng::EndFrame()
{
    // An Update must have added time first. Returning here leaves calls and results standing until
    // a frame with time passes.
    if (m_fAccumulated <= 0.0f) return;
    for (SeqTrigger* t : m_activeOrder) {
        if (!t->m_bEvaluated) continue;
        Conclude(*t);
        t->m_bCalled = t->m_bForced = false;
        // Only a tested trigger moves its previous result on, uses up a repeat and starts its hold
        // anew; a held one keeps its previous result and its repeats.
        if (t->m_bTested) {
            t->m_bPreviousResult = t->m_bResult;
            t->m_fPreviousValue = t->m_fValue;
            if (t->m_iRepeat > 0) --t->m_iRepeat;
            t->m_fRemainingInhibition = t->m_fInhibition;
        }
        if (t->m_bRunAct || t->m_bRunElse) Run(t->m_bRunAct ? t->m_act : t->m_else, false, 0);
        t->m_bEvaluated = false;
        t->m_bConcluded = false;
        t->m_bRunAct = t->m_bRunElse = false;
    }
    // The calls ahead of this frame are done; the order starts again from the script's.
    std::copy(m_triggerList.begin(), m_triggerList.end(), m_activeOrder.begin());
    for (auto& r : m_resources) Track(*r, m_fAccumulated);
    m_fAccumulated = 0.0f;
}

// Evaluates at once with no time passing but runs nothing itself: the actions follow in Update and
// EndFrame. Moving the trigger to the front makes EndFrame handle it before the uncalled ones:
// from A, B, C a call of C gives C, A, B. Of several calls the latest comes first.
bool SeqMng::Call(const CObjectId& id)
{
    bool found = false;
    for (size_t i = 0; i < m_activeOrder.size(); ++i) {
        SeqTrigger* t = m_activeOrder[i];
        if (t->m_id != id) continue;
        found = true;
        t->m_bEvaluated = false;
        t->m_bCalled = true;
        Evaluate(*t, 0.0f);
        // The rotation shifts only the entries before i, so the loop can go on with i + 1 and
        // still meets each trigger once.
        std::rotate(m_activeOrder.begin(), m_activeOrder.begin() + ptrdiff_t(i), m_activeOrder.begin() + ptrdiff_t(i) + 1);
    }
    return found;
}

void SeqMng::Reset()
{
    Call(CObjectId("_Reset_"));
    // The tiny frame time is there for EndFrame, which does nothing while no time has accumulated;
    // with 0 the deferred actions of the reset could be left waiting for a later frame.
    Update(0.00001f, m_fUserTime);
    EndFrame();
}

// Script variables are set to a bool, a float or a string. The integer kinds are stored as floats,
// so 3 becomes 3.0 and can match a NumberVariable trigger. Any other type changes nothing yet
// returns true, since false is kept for an unknown name.
bool SeqMng::SetVariable(const CObjectId& id, const GVariant& value)
{
    SeqVariable* v = Variable(id, false);
    if (!v) return false;
    GVariant kept;
    switch (value.GetType()) {
    case GVariant::kBool:
    case GVariant::kFloat:
    case GVariant::kString:
        kept = value;
        break;
    case GVariant::kInt:
    case GVariant::kInt64:
    case GVariant::kUInt:
    case GVariant::kUInt64:
        kept.SetFloat(value.GetFloat());
        break;
    default:
        return true;
    }
    if (kept != v->m_value) {
        v->m_value = kept;
        v->m_bChanged = true;
    }
    return true;
}

// Only the first bound object is followed. Speed and direction need a previous position, so the
// first call merely records one; after that, moving 2 units in 0.5 s gives a speed of 4.
void SeqMng::Track(SeqResource& r, float time)
{
    const ZUN::CObject3d* o = AsObject(&r, 0);
    if (!o) return;
    const ZUN::GVector3 position = o->GetWorldPosition();
    if (r.m_bTracked && time > 0.0f) {
        ZUN::GVector3 moved;
        position.Subtract(moved, r.m_vPosition);
        const float distance = moved.Length();
        r.m_fSpeed = distance / time;
        if (distance > 0.01f) moved.Divide(r.m_vDirection, distance);
        // A jump faster than kMaxTrackedSpeed counts as standing still, so it cannot announce a
        // collision.
        if (r.m_fSpeed > kMaxTrackedSpeed) r.m_fSpeed = 0.0f;
    }
    r.m_vPosition = position;
    r.m_bTracked = true;
    const ZUN::GBox box = o->GetWorldBoundingBox();
    ZUN::GVector3 sum, half;
    box.min.Add(sum, box.max);
    sum.Scale(r.m_vSphereCentre, 0.5f);
    box.max.Subtract(half, box.min);
    // Half the box's diagonal, so the sphere encloses the box: corners (0, 0, 0) and (2, 4, 4)
    // give the centre (1, 2, 2) and the radius 3.
    r.m_fSphereRadius = 0.5f * half.Length();
}

// --- Actions

void SeqMng::Run(const std::vector<SeqAction*>& list, bool immediatePass, int depth)
{
    for (SeqAction* a : list) {
        // In the immediate pass an action list goes through whatever its own flag says, because
        // the flags that count are those of its members; Execute applies the same filter to them.
        if (immediatePass && !a->m_bImmediate && a->m_iCommand != SeqAction::kActions) continue;
        Execute(*a, immediatePass, depth);
    }
}

// Action lists recurse, digits and textures work from the "res" list, variables and camera
// managers are handled once per target, and the rest is applied to the objects bound to each
// target. Commands that need an object or an animator skip bindings of another kind.
void SeqMng::Execute(SeqAction& a, bool immediatePass, int depth)
{
    if (depth > kMaxActionDepth) return;
    const int cmd = a.m_iCommand;
    if (cmd == SeqAction::kActions) {
        for (SeqReference* target : a.m_targets) {
            SeqAction* sub = target->m_pAction;
            if (!sub || (immediatePass && !sub->m_bImmediate && sub->m_iCommand != SeqAction::kActions)) continue;
            Execute(*sub, immediatePass, depth + 1);
        }
        return;
    }
    if (cmd == SeqAction::kShowDigit) {
        float value = -1.0f;
        if (!a.m_variables.empty() && a.m_variables[0]->m_value.GetType() == GVariant::kFloat)
            value = a.m_variables[0]->m_value.GetFloat();
        // By default nearbyint rounds halves to even, so 2.5 shows 2. A value of 9.6 rounds to 10
        // and is blanked, as is NaN, while -0.4 rounds to minus zero and shows 0. Without a number
        // variable the value stays -1, which is blank.
        const float rounded = std::nearbyint(value);
        const int digit = rounded < 0.0f || rounded >= 10.0f || !std::isfinite(rounded) ? kBlankDigit : int(rounded);
        for (size_t s = 0; s < a.m_joints.size() && s < size_t(kSegments); ++s)
            for (ZUN::Object* o : a.m_joints[s]->m_bound)
                if (o && a.m_joints[s]->IsObject3d()) static_cast<ZUN::CObject3d*>(o)->SetHidden(kDigitSegments[digit][s] == 0);
        return;
    }
    if (cmd == SeqAction::kChangeTexture) {
        ChangeTextures(a);
        return;
    }
    for (SeqReference* target : a.m_targets) {
        if (cmd == SeqAction::kSetString || cmd == SeqAction::kSetNumber || cmd == SeqAction::kSetBool ||
            cmd == SeqAction::kToggle) {
            SeqVariable* v = target->m_pVariable;
            if (!v) continue;
            GVariant value;
            if (cmd == SeqAction::kSetString)
                value.SetString(std::string_view(a.m_arg));
            else if (cmd == SeqAction::kSetNumber)
                value.SetFloat(a.m_fArg);
            else if (cmd == SeqAction::kSetBool)
                value.SetBool(ToBool(std::string(a.m_arg)));
            else if (v->m_value.GetType() == GVariant::kBool)
                value.SetBool(!v->m_value.GetBool());
            else
                continue;
            SetVariable(v->m_id, value);
            continue;
        }
        SeqResource* r = target->m_pResource;
        if (!r) continue;
        if (cmd >= SeqAction::kCameraParameters && cmd <= SeqAction::kCameraWalkTo) {
            if (r->m_pCameraControl) CommandCameraManager(a, *r->m_pCameraControl);
            continue;
        }
        for (size_t i = 0; i < r->m_bound.size(); ++i) {
            ZUN::Object* bound = r->m_bound[i];
            if (!bound) continue;
            ZUN::CObject3d* object = AsObject(r, i);
            ZUN::CAnimator* animator = AsAnimator(r, i);
            switch (cmd) {
            case SeqAction::kPlay:
            case SeqAction::kPlayLoop:
            case SeqAction::kPlayReverse:
                if (!animator) break;
                // The difference is the play mode: 0 for Play, 1 for PlayLoop, 2 for PlayReverse,
                // so the animator's modes have to keep that order.
                animator->PlayInMode(cmd - SeqAction::kPlay);
                if (cmd == SeqAction::kPlay) animator->ManualUpdate();
                break;
            case SeqAction::kPause:
                if (animator) animator->Pause();
                break;
            case SeqAction::kStop:
                if (animator) animator->Stop();
                break;
            case SeqAction::kStopPlay:
                if (!animator) break;
                animator->Stop();
                animator->PlayInMode(animator->GetPlayMode());
                animator->ManualUpdate();
                break;
            case SeqAction::kStopRewind: {
                if (!animator) break;
                const ZUN::CAnimation* first = animator->GetAnimation(0);
                animator->SetTime(first ? first->GetStartTime() : 0.0f);
                animator->ManualUpdate();
                animator->Stop();
                break;
            }
            case SeqAction::kChangeAnimation:
                if (!animator) break;
                for (const SeqResource* res : a.m_joints) {
                    ZUN::CAnimation* animation = FirstAnimation(res);
                    if (!animation) continue;
                    // Each bound animation replaces what the animator holds, so of several "res"
                    // entries the last one stays, with full weight.
                    animator->RemoveAllAnimation();
                    animator->AddAnimation(animation);
                    animator->SetAnimBlendingFactor(animator->GetAnimationsNumber() - 1, 1.0f);
                }
                break;
            case SeqAction::kSetTimeFactor:
                if (animator) animator->SetTimeFactor(a.m_fArg);
                break;
            case SeqAction::kFadeBlackInOut:
                if (animator) FadeBlack(a, *animator);
                break;
            case SeqAction::kSetPosition: {
                if (!object) break;
                // The last "res" object that stands gives the position.
                const ZUN::CObject3d* source = nullptr;
                for (const SeqResource* res : a.m_joints)
                    if (res->IsObject3d() || res->m_iType == SeqResource::kParticleSystem)
                        if (const ZUN::CObject3d* o = AsObject(res, 0)) source = o;
                if (!source) break;
                // Only the translation, row 3 of the matrix, is taken from the source; its
                // rotation and scale are not used.
                const ZUN::GMatrix driving = GCLib::GetObjectDrivingMatrix(source);
                if (GCLib::BufferController* controller = GCLib::BufferController::Attach(object))
                    controller->SetTranslation({driving.m[3][0], driving.m[3][1], driving.m[3][2]});
                break;
            }
            case SeqAction::kCloneHierarchy:
                if (object) CloneHierarchies(a, *object);
                break;
            case SeqAction::kHide:
            case SeqAction::kShow:
            case SeqAction::kInvert:
                SetHiddenOne(object, cmd - SeqAction::kHide);
                break;
            case SeqAction::kHideHierarchy:
            case SeqAction::kShowHierarchy:
            case SeqAction::kInvertHierarchy:
                SetHiddenTree(object, cmd - SeqAction::kHideHierarchy, 0);
                break;
            case SeqAction::kEnableRender:
            case SeqAction::kDisableRender:
            case SeqAction::kEnableUpdate:
            case SeqAction::kDisableUpdate:
            case SeqAction::kDisableAll: {
                if (r->m_iType != SeqResource::kWorld) break;
                auto* world = static_cast<ZUN::CWorld*>(bound);
                uint32_t flags = world->GetEnabled();
                if (cmd == SeqAction::kEnableRender) flags |= ZUN::kWorldRender;
                if (cmd == SeqAction::kDisableRender) flags &= ~uint32_t(ZUN::kWorldRender);
                if (cmd == SeqAction::kEnableUpdate) flags |= ZUN::kWorldUpdate;
                if (cmd == SeqAction::kDisableUpdate) flags &= ~uint32_t(ZUN::kWorldUpdate);
                if (cmd == SeqAction::kDisableAll) flags = ZUN::kWorldDisabled;
                world->SetEnabled(flags);
                break;
            }
            case SeqAction::kAddChild:
            case SeqAction::kBindChild: {
                ZUN::CObject3d* parent = a.m_joints.empty() ? nullptr : AsObject(a.m_joints[0], 0);
                if (!object || !parent || parent == object) break;
                // A parent inside the object's own tree would close a loop.
                bool loop = false;
                // If the object is Car and the parent its own Wheel, walking up from Wheel reaches
                // Car and the command is dropped.
                for (const ZUN::CObject3d* up = parent; up; up = up->GetParent()) loop = loop || up == object;
                if (!loop) parent->AddChild(object);
                break;
            }
            case SeqAction::kSetWorldMatrix: {
                if (!object) break;
                // The last "res" resource's world matrix (identity without an object bound),
                // kept where it is under the target's parent.
                ZUN::GMatrix world = ZUN::GMatrix::IDENTITY;
                for (SeqResource* res : a.m_joints)
                    if (const ZUN::CObject3d* source = AsObject(res, 0)) world = source->GetWorldMatrix();
                    else world = ZUN::GMatrix::IDENTITY;
                // With row vectors world = local * parent, hence local = world * inverse(parent):
                // a source at x = 12 under an unrotated, unscaled parent at x = 10 gives a local x
                // of 2. A parent matrix that cannot be inverted leaves the object as it was.
                if (const ZUN::CObject3d* parent = object->GetParent()) {
                    ZUN::GMatrix inverse;
                    float determinant = 0.0f;
                    if (!D3DXMatrixInverse(&inverse, &determinant, &parent->GetWorldMatrix())) break;
                    ZUN::GMatrix local;
                    ZUN::GMatrix::Multiply(local, world, inverse);
                    object->SetLocalMatrix(local);
                } else {
                    object->SetLocalMatrix(world);
                }
                break;
            }
            case SeqAction::kRemoveFromParent:
            case SeqAction::kUnbindFromParent:
                if (object && object->GetParent()) object->GetParent()->RemoveChild(object);
                break;
            case SeqAction::kCopyResources:
                if (target != a.m_targets[0]) break; // the first target's bindings only
                for (SeqResource* res : a.m_joints) {
                    if (res == r || res->m_iType != r->m_iType) continue;
                    ScopedCriticalSection guard(m_lock);
                    // The whole binding list is copied at once, which is why `i` is then set past
                    // the end. A target with nothing bound does not get here, so it cannot empty
                    // the others.
                    res->m_bound = r->m_bound;
                    res->m_bChanged = true;
                }
                i = r->m_bound.size();
                break;
            default:
                break;
            }
        }
    }
}

void SeqMng::ChangeTextures(const SeqAction& a)
{
    ZUN::Material* material = a.m_pMaterial;
    // The material comes from BindWorld, so the action does nothing unless it names a "mat" that
    // was found there.
    if (!material) return;
    // The parameter's main semantic: an engine texture slot by its name, otherwise the
    // name's own id.
    ZUN::Graphics::ParamSemantic semantic = ZUN::Graphics::ParamSemantic::FromId(a.m_uiParamId);
    for (uint32_t i = 0; i < ZUN::g_uiMaterialResourceCount; ++i) {
        std::string name = ZUN::g_aMaterialResourceDesc[i].name;
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // The same hash that ReadAction makes of "param": upper case, top bit cleared. The first
        // slot that matches gives the semantic; with none, the id itself serves as one.
        if ((ZUN::Hash32(std::string_view(name)) & 0x7FFFFFFFu) == a.m_uiParamId) {
            semantic = ZUN::g_aMaterialResourceDesc[i].semantic;
            break;
        }
    }
    for (const SeqResource* res : a.m_joints) {
        if (res->m_iType != SeqResource::kTexture || res->m_bound.empty()) continue;
        ZUN::Object* texture = res->m_bound[0];
        // All entries write the same semantic, so with several bound textures the last one stays.
        // A material that knows the semantic neither way is left alone.
        if (material->HasResource(semantic))
            material->SetResource(semantic, texture);
        else if (material->HasUnknownResource(semantic))
            material->SetUnknownResource(semantic, texture);
    }
}

// With a start of 0, an end of 10 and a span of 2, time 1 gives 0.5, time 5 gives 0 and time 9
// gives 0.5. In an animation shorter than two spans the fade at the start takes precedence. The
// clamp covers times outside the animation.
void SeqMng::FadeBlack(const SeqAction& a, const ZUN::CAnimator& animator)
{
    const float span = a.m_fArg;
    const ZUN::CAnimation* animation = animator.GetAnimation(0);
    if (!(span > 0.0f) || !animation) return;
    // Black at the animation's two ends, clear in between, fading over the span.
    const float start = animation->GetStartTime();
    const float end = animation->GetEndTime();
    const float time = animator.GetTime();
    float fade = 0.0f;
    if (time < start + span)
        fade = 1.0f - (time - start) / span;
    else if (time > end - span)
        fade = (time - (end - span)) / span;
    fade = std::clamp(fade, 0.0f, 1.0f);
    static const ZUN::Graphics::ParamSemantic blackFade("g_fBlackFade");
    // Without a material, which includes a named one that was not found, the value goes to the
    // materials of the whole world.
    if (a.m_pMaterial)
        SetMaterialParam(a.m_pMaterial, blackFade, &fade, sizeof(fade));
    else if (m_pWorld)
        SetMaterialParamOnAll(m_pWorld->GetMaterialManager(), blackFade, &fade, sizeof(fade));
}

// The k-th name of the argument goes to the copy of the k-th "res" entry. An unbound source is
// passed over without shifting the later names, and copies beyond the list of names keep the id
// that the cloning gave them.
void SeqMng::CloneHierarchies(const SeqAction& a, ZUN::CObject3d& target)
{
    if (!m_pWorld) return;
    const std::vector<std::string> names = Items(std::string(a.m_arg));
    for (size_t k = 0; k < a.m_joints.size(); ++k) {
        ZUN::CObject3d* source = AsObject(a.m_joints[k], 0);
        if (!source) continue;
        ZUN::CObject3d* copy = CloneObjectHierarchy(source, kCloneMeshes, &m_pWorld->GetObjectManager(),
                                                    &m_pWorld->GetMeshManager(), &m_pWorld->GetMaterialManager());
        if (!copy) continue;
        if (k < names.size()) copy->SetId(CObjectId(names[k].c_str()).Get64());
        target.AddChild(copy);
    }
}

void SeqMng::CommandCameraManager(const SeqAction& a, SeqCameraControl& control)
{
    const std::string argument(a.m_arg);
    switch (a.m_iCommand) {
    case SeqAction::kCameraParameters:
        control.SetParameters(Items(argument));
        break;
    case SeqAction::kCameraAfxParameters:
        control.SetAfxParameters(argument);
        break;
    case SeqAction::kCameraTeleportTo:
        control.TeleportTo(argument);
        break;
    case SeqAction::kCameraWalkTo:
        control.WalkTo(argument);
        break;
    default:
        break;
    }
}

// Empties the lists and maps of raw pointers before the objects they point to, and drops the
// prepared flag so that the next Load declares the built-in names again. The render device, the
// live worlds and the texture observer are not touched; the observer's callbacks then find no
// resource to bind.
void SeqMng::Clear()
{
    ScopedCriticalSection guard(m_lock);
    m_activeOrder.clear();
    m_triggerList.clear();
    m_triggers.clear();
    m_actionById.clear();
    m_actions.clear();
    m_resourceById.clear();
    m_resources.clear();
    m_referenceById.clear();
    m_references.clear();
    m_variableById.clear();
    m_variables.clear();
    m_pMainTarget = m_pCurrentCamera = nullptr;
    m_pWorld = nullptr;
    m_fAccumulated = 0.0f;
    m_bPrepared = false;
}
