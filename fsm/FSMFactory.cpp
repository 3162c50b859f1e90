/*
 * Reads menu flow XML into a store of descriptors and builds machines with their states and labels
 * from them. Reading comes first: flow files become descriptor trees, templates are resolved once
 * the whole list is read, and the flows read are then checked for names that lead nowhere.
 * Building looks a flow up by name, finds the creator registered for its class, applies the
 * descriptor's values to the new object and does the same for each state. Creators must therefore
 * be registered before a flow is built, though not before it is read. Problems go to Report, and a
 * faulty file or state is left out while the rest goes on.
 */
#include "fsm/FSMFactory.h"

#include <algorithm>

#include "fsm/FSMDescriptors.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "libs/genericlib/DescriptorFactoryManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// A missing attribute and an empty one both come back as empty text, so a caller that must tell
// them apart asks FindAttribute itself, as ReadLabelDescriptor does. The limit counts UTF-8 bytes
// after conversion, and Utf8CutPoint picks the cut because one character can take several of them.
std::string AttributeText(const CXR_XmlElement& element, std::string_view name, size_t limit)
{
    const char16_t* value = element.FindAttribute(name);
    if (!value) return std::string();
    std::string text = ZUN::Utf16ToUtf8(std::u16string_view(value));
    text.resize(ZUN::Utf8CutPoint(text, limit));
    return text;
}

bool Named(const CXR_XmlElement& element, std::string_view name)
{
    return XmlNames::EqualsUtf8(element.GetNameView(), name, true);
}

// Null when there is no factory manager or the kind has no factory in it. The CFSMFactory
// constructor registers the three kinds used here, so the manager must exist before that
// constructor runs; otherwise the readers drop their elements without a report.
Descriptor* MakeDescriptor(const ZUN::CObjectId& kind, const ZUN::CObjectId& classId, const char* name,
                           const char* templ)
{
    DescriptorFactoryManager* manager = DescriptorFactoryManager::GetInstance();
    DescriptorFactory* factory = manager ? manager->Find(kind) : nullptr;
    return factory ? factory->Create(classId, name, templ) : nullptr;
}

// A "Dialog" field holds as many characters as the state's name list keeps.
constexpr size_t kDialogFieldCapacity = ZUN::TFixedStringA<32>::capacity();

// The fields of a "Dialog" value too long to keep, cut into fields as the state's list cuts them.
std::vector<std::string> LongDialogFields(const char* text)
{
    std::vector<std::string> fields;
    // The lambda captures nothing so that it can be passed as a plain callback; the vector it
    // fills travels through the context pointer instead.
    auto add = [](void* context, std::string_view field) {
        if (field.size() > kDialogFieldCapacity) static_cast<std::vector<std::string>*>(context)->emplace_back(field);
        return true;
    };
    PropertyValueListDetail::SplitPieces(text, add, &fields);
    return fields;
}

} // namespace

ZUN_METADATA_DEFINE(CFSMFactory, "FSMFactory")
{
    c.Member("m_Descriptors", &CFSMFactory::m_Descriptors);
}

CFSMFactory::CFSMFactory()
{
    // The first factory made takes the registry name. A later one leaves that binding alone and
    // works without being registered.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        if (!registry->Find(kRegistryName)) registry->InsertObject(kRegistryName, this);
    if (DescriptorFactoryManager* manager = DescriptorFactoryManager::GetInstance()) {
        manager->Register(MemNew<TDescriptorFactory<StateDescriptor>>(kStateDescriptorKind));
        manager->Register(MemNew<TDescriptorFactory<FSMDescriptor>>(kFSMDescriptorKind));
        manager->Register(MemNew<TDescriptorFactory<LabelDescriptor>>(kLabelDescriptorKind));
    }
}

CFSMFactory::~CFSMFactory()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        // The name may be bound to another factory, so it is given up only when the binding points
        // to this one. Unregistering without the test would take away an instance still in use.
        const ZUN::RegistryBinding* binding = registry->Find(kRegistryName);
        if (binding && binding->pObject == this) registry->Unregister(kRegistryName);
    }
    ClearDescriptors();
}

// The sink gets the text first because the last step moves it away. The count goes on rising after
// the kept list is full, so m_reportCount can be larger than the number of texts in m_reports.
void CFSMFactory::Report(std::string text)
{
    ReportSink::Send("menu flow", text);
    ++m_reportCount;
    if (m_reports.size() < kMaxReports) m_reports.push_back(std::move(text));
}

void CFSMFactory::ClearReports()
{
    m_reports.clear();
    m_reportCount = 0;
}

void CFSMFactory::ClearDescriptors()
{
    // The table holds plain pointers to descriptors kept in m_Descriptors, so it is emptied along
    // with them. An entry left behind would make FindFSMDescriptor return a dangling pointer.
    m_fsmTable.clear();
    m_Descriptors.Clear();
}

// ---- reading ----

bool CFSMFactory::LoadDescriptorList(const char* path)
{
    // False only when the list document itself cannot be read. A flow file that fails is reported
    // and passed over, and templates left unresolved are reported too, yet the answer is still
    // true.
    ScopedXmlDocument list(path);
    if (!list.IsLoaded() || !list.GetRoot()) {
        const std::string& why = list.GetDocument() ? list.GetDocument()->GetLastError() : std::string();
        Report(std::string("menu flow list ") + (path ? path : "") + " not read" + (why.empty() ? "" : ": ") + why);
        return false;
    }
    for (CXR_XmlElement* child = list.GetRoot()->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !Named(*child, "Descriptor")) continue;
        const std::string file = AttributeText(*child, "file", kNameLimit);
        LoadDescriptorFile(file.c_str());
    }
    // Resolved once, after the last file, so that a template may stand in a later file than the
    // descriptor that names it.
    ResolveTemplates();
    return true;
}

// Reads one file without resolving templates or checking its flows. Whoever calls this directly
// has to call ResolveTemplates afterwards, as LoadDescriptorList does.
bool CFSMFactory::LoadDescriptorFile(const char* path)
{
    ScopedXmlDocument flow(path);
    if (!flow.IsLoaded() || !flow.GetRoot()) {
        const std::string& why = flow.GetDocument() ? flow.GetDocument()->GetLastError() : std::string();
        Report(std::string("menu flow file ") + (path ? path : "") + " skipped" + (why.empty() ? "" : ": ") + why);
        return false;
    }
    // Remembered while the elements are read so that ReadFSMDescriptor can note which file a flow
    // came from; the check that names the file in its reports runs much later.
    m_readingFile = path ? path : "";
    ReadFlowElements(*flow.GetRoot());
    m_readingFile.clear();
    return true;
}

void CFSMFactory::ReadFlowElements(const CXR_XmlElement& root)
{
    for (CXR_XmlElement* child = root.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (Named(*child, "State")) ReadStateDescriptor(*child, nullptr);
        else if (Named(*child, "FSM")) ReadFSMDescriptor(*child, nullptr);
    }
}

void CFSMFactory::ReadHead(const CXR_XmlElement& element, std::string& type, std::string& name,
                           std::string& templ) const
{
    type = AttributeText(element, "Type", kNameLimit);
    name = AttributeText(element, "Name", kNameLimit);
    templ = AttributeText(element, "Template", kNameLimit);
    // The class always comes from the template.
    if (!templ.empty()) type.clear();
}

void CFSMFactory::ReadProperty(const CXR_XmlElement& element, Descriptor& descriptor, size_t valueLimit)
{
    // The limit is the caller's because states and flows allow values of different lengths. Values
    // are later applied to the object by rising index.
    const std::string name = AttributeText(element, "Name", kNameLimit);
    const std::string value = AttributeText(element, "Value", valueLimit);
    descriptor.AddValue(name.c_str(), value);
}

void CFSMFactory::ReadStateDescriptor(const CXR_XmlElement& element, Descriptor* parent)
{
    std::string type, name, templ;
    ReadHead(element, type, name, templ);
    Descriptor* state =
        MakeDescriptor(kStateDescriptorKind, ZUN::CObjectId(std::string_view(type)), name.c_str(), templ.c_str());
    if (!state) return;
    for (CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsElement() && Named(*child, "Property")) ReadProperty(*child, *state, kStateValueLimit);
    // A state inside a flow becomes that flow's child. One at the top of a file goes into the
    // descriptor list on its own, where no machine is built from it directly, but a template can
    // name it.
    if (parent) parent->AddChild(state);
    else AddDescriptor(state, true);
}

void CFSMFactory::ReadLabelDescriptor(const CXR_XmlElement& element, Descriptor* parent)
{
    const std::string name = AttributeText(element, "Name", kNameLimit);
    Descriptor* label = MakeDescriptor(kLabelDescriptorKind, ZUN::CObjectId("Label"), name.c_str(), "");
    if (!label) return;
    // The name is stored as a value as well as being the descriptor's own name. The target is
    // stored as "StateName", which CheckFlow and CreateFSMFromDescriptor both look up.
    label->AddValue("Name", name);
    // Without the attribute the label leads to no state.
    if (element.FindAttribute(std::string_view("StateName")))
        label->AddValue("StateName", AttributeText(element, "StateName", kNameLimit));
    if (parent) parent->AddChild(label);
    else AddDescriptor(label, true);
}

void CFSMFactory::ReadFSMDescriptor(const CXR_XmlElement& element, Descriptor* parent)
{
    std::string type, name, templ;
    ReadHead(element, type, name, templ);
    Descriptor* fsm =
        MakeDescriptor(kFSMDescriptorKind, ZUN::CObjectId(std::string_view(type)), name.c_str(), templ.c_str());
    if (!fsm) return;
    for (CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (Named(*child, "State")) ReadStateDescriptor(*child, fsm);
        else if (Named(*child, "Label")) ReadLabelDescriptor(*child, fsm);
        else if (Named(*child, "Property")) ReadProperty(*child, *fsm, kFSMValueLimit);
    }
    if (parent) {
        parent->AddChild(fsm);
        return;
    }
    // The check waits until templates are resolved, so only the flow's name and file are queued. A
    // pointer is not kept, and a flow that never reaches the table is simply not found later.
    m_unchecked.emplace_back(name, m_readingFile.empty() ? std::string("(no file)") : m_readingFile);
    AddDescriptor(fsm, true);
}

bool CFSMFactory::AddDescriptor(Descriptor* descriptor, bool deferResolution)
{
    if (!descriptor) return false;
    ZUN::CObjectId kind;
    descriptor->GetTypeId(kind);
    const uint64_t name = ZUN::CObjectId(descriptor->GetName()).Get64();
    if (!m_Descriptors.AddDescriptor(descriptor)) {
        Report("menu flow descriptor " + descriptor->GetName() + " not stored");
        return false;
    }
    // Only flows enter the table, so CreateFSM cannot find a state or label by name. A flow stored
    // later under the same name takes over the entry.
    if (kind.IsEqual(kFSMDescriptorKind)) m_fsmTable[name] = descriptor;
    // The readers defer this because a template they name may not have been read yet. A caller
    // that adds a single finished descriptor can have it resolved at once.
    if (!deferResolution) ResolveTemplates();
    return false;
}

bool CFSMFactory::ResolveTemplates()
{
    // One unresolved template holds back the check of all queued flows, since a flow may still
    // lack what its template gives. The queue is kept, and the next call that resolves everything
    // checks them.
    if (m_Descriptors.ResolveTemplates()) {
        CheckReadFlows();
        return true;
    }
    Report("a menu flow template names no descriptor; " + std::to_string(m_Descriptors.GetPendingCount()) +
           " descriptors stay unresolved");
    return false;
}

void CFSMFactory::CheckReadFlows()
{
    std::vector<std::pair<std::string, std::string>> flows;
    // Emptying the queue by the swap means that each flow read is checked once, however often
    // templates are resolved afterwards.
    flows.swap(m_unchecked);
    for (const auto& [name, file] : flows)
        if (const Descriptor* flow = FindFSMDescriptor(name.c_str())) CheckFlow(*flow, file);
}

// Only reports: the descriptors are not changed, and a flow with bad targets can still be built.
// It compares names as exact text, letter case included.
void CFSMFactory::CheckFlow(const Descriptor& flow, const std::string& file)
{
    static const ZUN::CObjectId kTransition("Transition"), kExit("ExitTransition"), kEntry("EntryPoint"),
        kAction("Action"), kDialog("Dialog");
    // State and exit names are gathered before anything is checked, so a transition or label may
    // lead to a state that stands further down in the flow.
    std::vector<std::string> states, exits;
    for (size_t i = 0; i < flow.GetChildCount(); ++i) {
        const Descriptor* child = flow.GetChild(i);
        ZUN::CObjectId kind;
        if (child) child->GetTypeId(kind);
        if (child && kind.IsEqual(kStateDescriptorKind)) states.push_back(child->GetName());
    }
    for (size_t i = 0; i < flow.GetValueCount(); ++i)
        if (flow.GetValueAt(i) && flow.GetValueAt(i)->m_oName.IsEqual(kExit)) exits.push_back(flow.GetValueAt(i)->m_szValue);
    auto known = [](const std::vector<std::string>& names, std::string_view name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    };
    const std::string where = "menu flow file " + file + ": flow " + flow.GetName();
    for (size_t i = 0; i < flow.GetValueCount(); ++i) {
        const SharedPropertyData& value = flow.GetValueAt(i);
        // An empty entry point is accepted without a report; only a name that matches none of the
        // flow's states is told.
        if (value && value->m_oName.IsEqual(kEntry) && !value->m_szValue.empty() && !known(states, value->m_szValue))
            Report(where + ": the entry point " + value->m_szValue + " is no state of the flow");
    }
    for (size_t i = 0; i < flow.GetChildCount(); ++i) {
        const Descriptor* child = flow.GetChild(i);
        if (!child) continue;
        ZUN::CObjectId kind;
        child->GetTypeId(kind);
        if (kind.IsEqual(kLabelDescriptorKind)) {
            const ZUN::TString* target = child->FindValue("StateName");
            if (target && !known(states, *target))
                Report(where + ": the label " + child->GetName() + " leads to " + *target + ", which is no state of the flow");
            continue;
        }
        if (!kind.IsEqual(kStateDescriptorKind)) continue;
        // The state's actions: its "Action" values and the first field of its "Dialog" ones.
        std::vector<std::string> actions;
        // Only the text before the first comma names the action: "Ask,Yes,No" gives "Ask". Without
        // a comma, find returns npos and substr keeps the whole value. The names are gathered per
        // state, so a transition can lead to an action of its own state but not to one of another
        // state.
        for (size_t v = 0; v < child->GetValueCount(); ++v) {
            const SharedPropertyData& value = child->GetValueAt(v);
            if (value && (value->m_oName.IsEqual(kAction) || value->m_oName.IsEqual(kDialog)))
                actions.push_back(value->m_szValue.substr(0, value->m_szValue.find(',')));
        }
        // The fields of a "Dialog" value are short names; a longer one is cut when the state is
        // made, and the cut trigger or dialog is then never found.
        for (size_t v = 0; v < child->GetValueCount(); ++v) {
            const SharedPropertyData& value = child->GetValueAt(v);
            if (!value || !value->m_oName.IsEqual(kDialog)) continue;
            for (const std::string& field : LongDialogFields(value->m_szValue.c_str()))
                Report(where + ": state " + child->GetName() + ": the dialog \"" + value->m_szValue + "\" names " + field +
                       ", longer than " + std::to_string(kDialogFieldCapacity) + " characters");
        }
        for (size_t v = 0; v < child->GetValueCount(); ++v) {
            const SharedPropertyData& value = child->GetValueAt(v);
            if (!value || !value->m_oName.IsEqual(kTransition)) continue;
            const std::string& text = value->m_szValue;
            std::vector<std::string> fields;
            // The loop runs while `at` is at most the size, so that an empty last field is kept.
            // "OK,Main" has 7 characters: the comma at 2 gives "OK", `at` becomes 3, no further
            // comma gives "Main" up to 7, and `at` becomes 8 and ends it. "OK," gives "OK" and an
            // empty target, and an empty value gives one empty field, which the count below
            // reports.
            for (size_t at = 0; at <= text.size();) {
                const size_t comma = std::min(text.find(',', at), text.size());
                fields.push_back(text.substr(at, comma - at));
                at = comma + 1;
            }
            // Two fields: label and target; three: label, condition and target.
            if (fields.size() != 2 && fields.size() != 3) {
                Report(where + ": state " + child->GetName() + ": the transition \"" + text +
                       "\" is neither LABEL,TARGET nor LABEL,CONDITION,TARGET");
                continue;
            }
            // The target is the last field in both forms, so the condition of a three-field
            // transition is not looked at here.
            const std::string& target = fields.back();
            if (!known(states, target) && !known(exits, target) && !known(actions, target))
                Report(where + ": state " + child->GetName() + ": the transition \"" + text + "\" leads to " + target +
                       ", which is no state, exit or action of the flow");
        }
    }
}

// A null name is looked up as the empty one. The pointer belongs to the descriptor store and is
// good only until ClearDescriptors or the end of the factory.
const Descriptor* CFSMFactory::FindFSMDescriptor(const char* name) const
{
    auto it = m_fsmTable.find(ZUN::CObjectId(name ? name : "").Get64());
    return it == m_fsmTable.end() ? nullptr : it->second;
}

// ---- creators ----

template <typename Fn>
void CFSMFactory::Register(std::vector<CreatorEntry<Fn>>& table, Fn creator, const ZUN::CObjectId& id)
{
    // The table stays sorted by id because Find searches it by halves with the same IsLess order;
    // appending at the end instead would make entries unfindable. Registering an id again replaces
    // its creator, so the last registration wins and no id is held twice.
    auto at = std::lower_bound(table.begin(), table.end(), id,
                               [](const CreatorEntry<Fn>& e, const ZUN::CObjectId& key) { return e.id.IsLess(key); });
    if (at != table.end() && at->id.IsEqual(id)) at->creator = creator;
    else table.insert(at, CreatorEntry<Fn>{id, creator});
}

template <typename Fn>
Fn CFSMFactory::Find(const std::vector<CreatorEntry<Fn>>& table, const ZUN::CObjectId& id)
{
    auto at = std::lower_bound(table.begin(), table.end(), id,
                               [](const CreatorEntry<Fn>& e, const ZUN::CObjectId& key) { return e.id.IsLess(key); });
    return at != table.end() && at->id.IsEqual(id) ? at->creator : nullptr;
}

void CFSMFactory::RegisterFSMCreator(FSMCreator creator, const ZUN::CObjectId& classId)
{
    Register(m_fsmCreators, creator, classId);
}

void CFSMFactory::RegisterStateCreator(StateCreator creator, const ZUN::CObjectId& classId)
{
    Register(m_stateCreators, creator, classId);
}

void CFSMFactory::RegisterControllerCreator(ControllerCreator creator, const ZUN::CObjectId& classId)
{
    Register(m_controllerCreators, creator, classId);
}

CFSMFactory::ControllerCreator CFSMFactory::FindControllerCreator(const ZUN::CObjectId& classId) const
{
    return Find(m_controllerCreators, classId);
}

// Unlike a flow or state, a controller of an unregistered class is not reported. Null can also
// mean that the creator itself failed, so a caller that needs the difference asks
// FindControllerCreator first.
ViewController* CFSMFactory::CreateController(const ZUN::CObjectId& classId, Widgets::View* page,
                                              ZUN::CXR_MetadataRegistryContext* registry,
                                              IFSMTransitionHandler* labelTarget, CMacroController* owner)
{
    ControllerCreator creator = FindControllerCreator(classId);
    return creator ? creator(page, registry, labelTarget, owner) : nullptr;
}

CFSMFactory::FSMCreator CFSMFactory::FindFSMCreator(const ZUN::CObjectId& classId) const
{
    return Find(m_fsmCreators, classId);
}

CFSMFactory::StateCreator CFSMFactory::FindStateCreator(const ZUN::CObjectId& classId) const
{
    return Find(m_stateCreators, classId);
}

// ---- building ----

template <typename T>
void CFSMFactory::ApplyProperties(const Descriptor& descriptor, T* object, const char* what)
{
    // A value that fails never stops the others, and the object is kept. The properties are looked
    // up by the descriptor's class id, so the object must be of the class registered under that
    // id.
    for (size_t i = 0; i < descriptor.GetValueCount(); ++i) {
        const SharedPropertyData& value = descriptor.GetValueAt(i);
        if (!value) continue;
        const PropertyOutcome outcome =
            m_properties.SetProperty(descriptor.GetClassId(), object, value->m_oName, value->m_szValue.c_str());
        // Unknown names belong to classes not built yet; a value that did not read is the
        // data's fault and said so.
        if (outcome == PropertyOutcome::kUnreadable || outcome == PropertyOutcome::kTruncated)
            Report(std::string(what) + " " + descriptor.GetName() + ": property value \"" + value->m_szValue + "\" " +
                   PropertyOutcomeName(outcome));
    }
}

// Null without a report when no flow has that name. The other failures are reported by
// CreateFSMFromDescriptor.
MenuFSM* CFSMFactory::CreateFSM(const char* name, CMacroController* owner, void* context)
{
    const Descriptor* descriptor = FindFSMDescriptor(name);
    return descriptor ? CreateFSMFromDescriptor(*descriptor, owner, context) : nullptr;
}

MenuFSM* CFSMFactory::CreateFSMFromDescriptor(const Descriptor& descriptor, CMacroController* owner, void* context)
{
    const std::string& name = descriptor.GetName();
    // ReadHead drops the type of a flow that names a template, so such a flow has a class only
    // once the template is resolved. One that is still pending can end here.
    if (descriptor.GetClassId().IsEmpty()) {
        Report("menu flow " + name + " names no class (\"Type\" or a template)");
        return nullptr;
    }
    FSMCreator creator = FindFSMCreator(descriptor.GetClassId());
    if (!creator) {
        Report("menu flow " + name + ": no machine class of that type is registered");
        return nullptr;
    }
    MenuFSM* machine = creator(name.c_str(), owner, context);
    if (!machine) {
        Report("menu flow " + name + ": the machine could not be made");
        return nullptr;
    }
    // The machine gets its values before any state is made, so a state's constructor, which is
    // handed the machine, already finds them set.
    ApplyProperties(descriptor, machine, "menu flow");
    for (size_t i = 0; i < descriptor.GetChildCount(); ++i) {
        const Descriptor* child = descriptor.GetChild(i);
        if (!child) continue;
        ZUN::CObjectId kind;
        child->GetTypeId(kind);
        if (kind.IsEqual(kStateDescriptorKind)) {
            // A state that cannot be made is left out and the machine is still returned.
            // Transitions that lead to it then have no state to reach, which CheckFlow cannot
            // foresee because it looks at descriptors and not at creators.
            if (State* state = CreateState(*child, *machine, owner)) {
                if (!machine->AddState(state)) Report("menu flow " + name + ": state " + child->GetName() + " named twice");
            }
        } else if (kind.IsEqual(kLabelDescriptorKind)) {
            MenuFSM::GlobalLabel label;
            label.name = std::string_view(child->GetName());
            // Without the value the label keeps the target it was constructed with, and it is
            // still added to the machine.
            if (const ZUN::TString* target = child->FindValue("StateName")) label.target = std::string_view(*target);
            machine->AddLabel(label);
        }
    }
    return machine;
}

// The state comes back with its values applied but not yet part of the machine; the caller adds
// it. Null means it was left out, and the reason has been reported.
State* CFSMFactory::CreateState(const Descriptor& descriptor, MenuFSM& machine, CMacroController* owner)
{
    const std::string where = std::string("menu flow ") + machine.GetName() + ": state " + descriptor.GetName();
    if (descriptor.GetClassId().IsEmpty()) {
        Report(where + " names no class (\"Type\" or a template); left out");
        return nullptr;
    }
    StateCreator creator = FindStateCreator(descriptor.GetClassId());
    if (!creator) {
        Report(where + ": no state class of that type is registered; left out");
        return nullptr;
    }
    State* state = creator(&machine, descriptor.GetName().c_str(), owner);
    if (!state) {
        Report(where + ": the state could not be made; left out");
        return nullptr;
    }
    ApplyProperties(descriptor, state, (std::string("menu flow ") + machine.GetName() + ": state").c_str());
    return state;
}
