/*
 * Joins four owned parts behind one object: the core does the storage work, the runner steps the
 * flows, the binding table holds the target binders, and the layer state keeps the autosave switch
 * and the current operation's package. StartOperation settles a refused operation in its handle at
 * once and hands the others to the runner, which Update moves on frame by frame. Initialize
 * connects the parts with plain pointers, so it comes before any flow is started. Counting and
 * naming start no operation: they work from the package descriptors and the device's listed
 * records.
 */
#include "libs/savesystem/SaveSystemLayer.h"

#include <cctype>
#include <cstring>

#include "libs/savesystem/BehaviourFactory.h"
#include "libs/savesystem/BindingTable.h"
#include "libs/savesystem/FlowRunner.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/savesystem/XmlValues.h"
#include "libs/xmllib/XmlMng.h"

namespace SaveSystem {

namespace {

// A flow with this flag set to true passes StartOperation's autosave check unseen.
const ZUN::CObjectId kExecuteOnAutosaveDisabled("ExecuteOnAutosaveDisabled");

// Values in the XML document are UTF-16, while the configuration readers take char paths.
std::string NarrowName(std::u16string_view text) { return NarrowText(text, SaveSystemLayer::kMaxFileName); }

} // namespace

SaveSystemLayer::SaveSystemLayer()
    : m_pState(std::make_unique<LayerState>()),
      m_pRunner(std::make_unique<FlowRunner>()),
      m_pBindings(std::make_unique<BindingTable>()),
      m_pCore(std::make_unique<SaveSystemCore>())
{
    // The returned instances are dropped; only the calls matter, so that both factories are
    // reached before this layer reads any configuration.
    BehaviourFactory::GetInstance();
    TemplateBinderFactory::GetInstance();
}

SaveSystemLayer::~SaveSystemLayer()
{
    // The runner lets go of its step (waiting for the worker) before the core goes.
    m_pRunner->Abort();
    // The order is spelled out because members would otherwise go in reverse of their declaration,
    // the core first, while the runner and the bindings still hold plain pointers to it.
    m_pState.reset();
    m_pRunner.reset();
    m_pBindings.reset();
    m_pCore.reset();
}

void SaveSystemLayer::SetDialogDispatcher(IMessageDispatcher* dispatcher)
{
    // Kept here for the getter and for Initialize, and written to the runner's context as well, so
    // a dispatcher set after Initialize also takes effect.
    m_pDispatcher = dispatcher;
    m_pRunner->GetContext().pDispatcher = dispatcher;
}

void SaveSystemLayer::SetItemSelectionUI(IItemSelectionUI* selection)
{
    m_pItemSelection = selection;
    m_pRunner->GetContext().pItemSelection = selection;
}

void SaveSystemLayer::SetRootFolder(const char* path)
{
    // A std::string cannot be built from null, so a null path becomes the empty root.
    m_pCore->SetRoot(path ? path : "");
}

void SaveSystemLayer::Initialize()
{
    BehaviourContext& context = m_pRunner->GetContext();
    context.pDispatcher = m_pDispatcher;
    context.pItemSelection = m_pItemSelection;
    context.pLayerState = m_pState.get();
    context.pBindings = m_pBindings.get();
    m_pRunner->SetCore(m_pCore.get());
    // The binding table has its core before its own Initialize runs below.
    m_pBindings->SetCore(m_pCore.get());
    m_pRunner->SetInitialized();
    m_pBindings->Initialize();
}

bool SaveSystemLayer::LoadConfiguration(const char* fileName, std::string* error)
{
    ScopedXmlDocument doc(fileName);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (error) *error = std::string("the save layer file \"") + (fileName ? fileName : "") + "\" cannot be loaded";
        return false;
    }
    for (const CXR_XmlElement* e = doc.GetRoot()->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        std::string reason;
        if (e->GetNameView() == u"CoreFile") {
            // The temporary string lives until the call returns, so the path stays valid for the
            // whole read.
            if (!m_pCore->ReadCoreConfiguration(NarrowName(e->GetValue()).c_str(), &reason))
                m_warnings.push_back(reason);
        } else if (e->GetNameView() == u"FlowsFile") {
            if (!m_pRunner->ReadFlows(NarrowName(e->GetValue()).c_str(), &reason)) m_warnings.push_back(reason);
        }
    }
    // Placed after the loop so that the lists are made once the core file has been read, whichever
    // order the two elements have in the layer file.
    m_pBindings->CreateLists();
    return true;
}

// Passes on the packages the core holds at this moment, so LoadConfiguration or another read must
// come first. There is no failure to report: the answer is true in every case.
bool SaveSystemLayer::PreparePackages()
{
    // The device entered every package when the core read them.
    m_pState->PreparePackages(m_pCore->GetPackages());
    return true;
}

void SaveSystemLayer::StartOperation(OperationHandle* handle, const ZUN::CObjectId& packageId,
                                     const ZUN::CObjectId& flowId, const char* instanceName)
{
    // The handle is not written here, so a caller turned away by a running flow finds no result in
    // it.
    if (m_pRunner->IsBusy()) return;
    // The package and instance are noted before the handle, flow and autosave are checked, so they
    // are recorded even when no flow starts.
    m_pState->BeginOperation(packageId, instanceName);
    if (!handle) return;
    const BehaviourFlow* flow = m_pRunner->FindFlow(flowId);
    if (!flow) {
        handle->m_eResult = kResultReadWriteError;
        return;
    }
    const bool always = flow->GetBool(kExecuteOnAutosaveDisabled);
    // With autosave off, a flow without the flag ends here with 4 and never reaches the runner;
    // the same flow with the flag runs. With autosave on, MayRun can still refuse the package.
    if (!always && !(m_pState->IsAutosaveEnabled() && m_pState->MayRun(packageId))) {
        handle->m_eResult = kResultAutosaveDisabled;
        return;
    }
    m_pRunner->Run(handle, flow);
}

bool SaveSystemLayer::IsBusy() const { return m_pRunner->IsBusy(); }

void SaveSystemLayer::Update()
{
    // A load the worker has read is applied on this thread before its step looks at it.
    m_pCore->Update();
    m_pRunner->Update();
}

void SaveSystemLayer::Reset()
{
    m_pState->Reset();
    // The step goes first (its request, if any, ends on the worker); then the core is idle.
    m_pRunner->Abort();
    m_pCore->WaitForWorker();
}

bool SaveSystemLayer::IsAutosaveEnabled() const { return m_pState->IsAutosaveEnabled(); }

void SaveSystemLayer::SetAutosaveEnabled(bool enable, bool force)
{
    // Switching on has no condition. Switching off without force, on a platform whose
    // disableAutosaveOnError is false, changes nothing.
    if (enable) m_pState->SetAutosaveEnabled(true);
    else if (force || m_pCore->GetPlatformProperties().disableAutosaveOnError) m_pState->SetAutosaveEnabled(false);
}

// No binder is touched: this only sets the package's necessary flag in the core.
void SaveSystemLayer::SetPackageBinding(const ZUN::CObjectId& packageId, bool necessary)
{
    m_pCore->SetPackageNecessary(packageId, necessary);
}

const PackageDescriptor* SaveSystemLayer::GetPackageDescriptor(const ZUN::CObjectId& packageId) const
{
    return m_pCore->FindPackage(packageId);
}

bool SaveSystemLayer::MakeInstanceName(std::string& out, const ZUN::CObjectId& packageId, const char* suffix) const
{
    out.clear();
    const PackageDescriptor* package = m_pCore->FindPackage(packageId);
    if (!package) return false;
    // A null suffix asks for the bare package name and suits every package; an empty one is
    // refused because it would give that same name.
    if (suffix && (!package->isMultiInstance || !*suffix)) return false;
    out = package->name + (suffix ? suffix : "");
    // The cut comes before the character check, so only the first 127 characters are judged, and a
    // longer name is shortened without a false.
    if (out.size() > kMaxInstanceName) out.resize(kMaxInstanceName);
    // The cast keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
    // A package "Rally" with the suffix "A b" leaves "RallyA b" in out and answers false for the
    // space.
    for (char c : out)
        if (!std::isalnum(uint8_t(c)) && c != '-' && c != '_') return false;
    return true;
}

namespace {

// An instance's name with the package's "Name" taken off, as the name filters see it.
std::string InstanceSuffix(const std::string& name, const PackageDescriptor& package)
{
    std::string rest = name;
    // Only the first occurrence is removed: "RallyAon2" in a package named "Rally" gives "Aon2". A
    // name without it comes back whole.
    if (const size_t at = rest.find(package.name); !package.name.empty() && at != std::string::npos)
        rest.erase(at, package.name.size());
    return rest;
}

} // namespace

int32_t SaveSystemLayer::CountMatching(const ZUN::CObjectId& packageId, const char* filter, bool exact,
                                       int32_t firstSlot, int32_t lastSlot) const
{
    const PackageDescriptor* package = m_pCore->FindPackage(packageId);
    if (!package) return 0;
    if (package->isMultiSlot) {
        // Any negative lastSlot means the package's last slot: with a slotCount of 10 the range
        // becomes 0 to 9. The clamps keep the index given to slots.test within 0 to 255, and a
        // first slot above the last counts nothing.
        if (lastSlot < 0) lastSlot = int32_t(package->slotCount) - 1;
        if (lastSlot > kMaxSlot) lastSlot = kMaxSlot;
        if (firstSlot < 0) firstSlot = 0;
    }
    int32_t count = 0;
    for (const auto& [name, record] : m_pCore->GetDevice().ListedRecords(packageId)) {
        if (filter) {
            const std::string rest = InstanceSuffix(name, *package);
            // The empty filter differs between the two modes: as a part it is found in every name,
            // as an exact match it accepts only instances named just like the package.
            if (exact ? rest != filter : rest.find(filter) == std::string::npos) continue;
        }
        // Without slots an instance counts once and the slot range is ignored.
        if (!package->isMultiSlot) {
            ++count;
            continue;
        }
        // An instance with slots 0 and 3 present adds 2 for the range 0 to 9.
        for (int32_t slot = firstSlot; slot <= lastSlot; ++slot)
            if (record.slots.test(size_t(slot))) ++count;
    }
    return count;
}

int32_t SaveSystemLayer::CountInstances(const ZUN::CObjectId& packageId, const char* nameFilter, int32_t firstSlot,
                                        int32_t lastSlot) const
{
    return CountMatching(packageId, nameFilter, false, firstSlot, lastSlot);
}

int32_t SaveSystemLayer::CountInstancesNamed(const ZUN::CObjectId& packageId, const char* name) const
{
    // Null must become empty here, since CountMatching takes a null filter as no filter and would
    // count every instance.
    return CountMatching(packageId, name ? name : "", true, 0, -1);
}

bool SaveSystemLayer::BindTarget(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId,
                                 BaseTargetBinder* binder)
{
    return m_pBindings->BindTarget(packageId, fileId, binder);
}

void SaveSystemLayer::UnbindTarget(BaseTargetBinder* binder) { m_pBindings->UnbindTarget(binder); }

BaseTargetBinder* SaveSystemLayer::GetBinder(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const
{
    return m_pBindings->GetBinder(packageId, fileId);
}

SerializerTable& SaveSystemLayer::GetSerializers() { return m_pCore->GetSerializerTable(); }

} // namespace SaveSystem
