// Save packages as browsable content: one save-layer flow per operation, entries turned into
// items and previews as they arrive, and a clean slate after every operation.
#include "libs/contentbrowser/SaveContentSource.h"

#include <cstring>
#include <new>

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/DeleteOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/IContentItemDecorator.h"
#include "libs/contentbrowser/LoadingOperation.h"
#include "libs/contentbrowser/SaveCategory.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/SelectableObj.h"
#include "libs/savesystem/TextTargetBinder.h"

namespace {

// The file types Load can make a binder for; a body file of any other type is left out of the
// load.
const ZUN::CObjectId kTypeString("String");
const ZUN::CObjectId kTypeWString("WString");
const ZUN::CObjectId kTypeRawBuffer("RawBuffer");
const ZUN::CObjectId kTypeMetadata("Metadata");

// A flow left running when the source goes is cancelled and stepped to its end for at most
// this many frames, so the layer never keeps a handle that no longer exists.
constexpr int kTeardownFrames = 100000;

} // namespace

// The bytes come from the aligned form of new in NewBuffer, so they must go back through the
// matching delete with the same alignment of 32.
void SaveContentSource::AlignedBuffer::Free::operator()(uint8_t* p) const
{
    ::operator delete[](p, std::align_val_t(32));
}

SaveContentSource::SaveContentSource(IContentCreator* creator, ZUN::CEngine* engine)
    : ContentSource(creator, engine), m_subscriber(this)
{
    m_subscriber.SetPublisher(&m_handle);
    m_enumItems.reserve(32);
    m_names.reserve(32);
}

SaveContentSource::~SaveContentSource()
{
    if (m_handle.GetResult() == SaveSystem::kResultRunning) {
        m_handle.m_bCancelRequested = 1;
        SaveSystem::SaveSystemLayer* layer = Layer();
        for (int i = 0; layer && i < kTeardownFrames && m_handle.GetResult() == SaveSystem::kResultRunning; ++i)
            layer->Update();
    }
    // Cleared before Reset so that no path from here can reach an operation that may already be
    // destroyed.
    m_pOperation = nullptr; // its session is gone or going: nothing is reported any more
    Reset();
    m_subscriber.Detach();
}

SaveSystem::SaveSystemLayer* SaveContentSource::Layer() const
{
    // The game makes its layer at start-up; without one there is nothing to browse.
    if (m_pLayer) return m_pLayer;
    return SaveSystem::SaveSystemLayer::HasInstance() ? SaveSystem::SaveSystemLayer::GetInstance() : nullptr;
}

std::unique_ptr<ContentCategory> SaveContentSource::CreateCategory() { return std::make_unique<SaveCategory>(); }

bool SaveContentSource::IsBusy() const
{
    // The save layer is shared, so a flow started by someone else also makes this source busy.
    if (ContentSource::IsBusy()) return true;
    SaveSystem::SaveSystemLayer* layer = Layer();
    return layer && layer->IsBusy();
}

// The common opening of all four operations. The operation and its kind are recorded even on
// failure, because Update ignores a source in state kNone: the unavailable result then passes
// through EndResult as kStop and reaches the operation's Finish from Update, not from inside its
// Start.
bool SaveContentSource::Begin(const ZUN::CObjectId& category, BrowserOperation* operation, Running running)
{
    SetBusy(true);
    // Null when the category is unknown or is not a SaveCategory; both cases take the failure path
    // below.
    m_pCategory = dynamic_cast<SaveCategory*>(FindCategory(category));
    m_pOperation = operation;
    m_eRunning = running;
    if (m_pCategory && Layer()) return true;
    // Nothing to run the flow on: the operation ends at the next update.
    m_handle.m_eResult = SaveSystem::kResultUnavailable;
    return false;
}

// Flow and name are remembered because a busy layer can leave the handle idle, and Update then
// repeats the request. The separate flag keeps "no instance" (null) distinct from an instance with
// an empty name. Callers must have passed Begin, as category and layer are used unchecked.
void SaveContentSource::StartFlow(const ZUN::CObjectId& flow, const char* instanceName)
{
    m_startFlow = flow;
    m_bStartInstance = instanceName != nullptr;
    m_startInstance = instanceName ? instanceName : "";
    m_bFlowRunning = true;
    Layer()->StartOperation(&m_handle, m_pCategory->GetPackageId(), flow, instanceName);
}

void SaveContentSource::CountAndCreate(const ZUN::CObjectId& category, CountAndCreateOperation* operation)
{
    m_uiNextResult = 0;
    if (!Begin(category, operation, Running::kCount)) return;
    // The handle gets the address of the member list, which fills while the flow runs;
    // HandleEntries reads it from there.
    m_handle.m_pItemList = &m_results;
    // The headers are read too, so that an instance that cannot be read is known at once.
    for (const auto& [id, item] : m_pCategory->GetHeaderStructure()) m_headerIds.push_back(id);
    // The filter is passed by address as well, so it has to be complete before the flow starts and
    // stay unchanged until Reset.
    m_handle.m_pFileFilter = &m_headerIds;
    StartFlow(m_pCategory->GetCountFlow(), nullptr);
}

void SaveContentSource::Enumerate(const ZUN::CObjectId& category, const IndexedItems& items, EnumerationOperation* operation)
{
    m_uiNextReport = 0;
    if (!Begin(category, operation, Running::kEnumerate)) return;
    m_handle.m_pItemList = &m_results;
    for (const auto& [id, item] : m_pCategory->GetHeaderStructure()) m_headerIds.push_back(id);
    // The copy keeps the order of the request, so a slot number here is also the position
    // EnumerationOperation::ItemLoaded expects.
    m_enumItems = items;
    m_reported.assign(items.size(), false);
    // A null item adds an empty name but can never be matched, since HandleEnumerationEntry skips
    // slots without an item.
    for (const auto& [index, item] : items) m_names.emplace_back(item ? item->GetName() : "");
    m_handle.m_pNameFilter = &m_names;
    m_handle.m_pFileFilter = &m_headerIds;
    StartFlow(m_pCategory->GetEnumFlow(), nullptr);
}

SaveContentSource::AlignedBuffer* SaveContentSource::NewBuffer(std::vector<AlignedBuffer>& list, uint64_t bytes)
{
    // Checked before the narrowing to size_t; an oversized file gets no buffer and is then left
    // out of the load.
    if (bytes > kMaxLoadBuffer) return nullptr;
    AlignedBuffer buffer;
    // A file of size 0 still gets one byte, so it has a real address, while the recorded size
    // stays 0.
    const size_t size = size_t(bytes == 0 ? 1 : bytes);
    buffer.data.reset(static_cast<uint8_t*>(::operator new[](size, std::align_val_t(32), std::nothrow)));
    if (!buffer.data) return nullptr;
    std::memset(buffer.data.get(), 0, size);
    buffer.size = bytes;
    list.push_back(std::move(buffer));
    // The pointer holds only until the next buffer is added to the same list, so callers use it at
    // once. The bytes do not move when the list grows, which is why binders may keep their
    // address.
    return &list.back();
}

void SaveContentSource::Load(const ZUN::CObjectId& category, ContentItem* item, LoadingOperation* operation)
{
    if (!Begin(category, operation, Running::kLoad)) return;
    m_pItem = item;
    SaveSystem::SaveSystemLayer* layer = Layer();
    const ZUN::CObjectId package = m_pCategory->GetPackageId();
    // Each body file gets a buffer or object to read into and a binder that points at it. A file
    // for which either cannot be made is skipped, and the load goes on with the others.
    for (const auto& [id, file] : m_pCategory->GetBodyStructure()) {
        SaveSystem::BaseTargetBinder* binder = nullptr;
        if (file.type == kTypeString) {
            if (AlignedBuffer* b = NewBuffer(m_narrowBuffers, file.maxSize)) {
                auto* text = SaveSystem::TextTargetBinder::Create();
                if (text) {
                    text->m_pRaw = b->data.get();
                    text->m_uiLength = file.maxSize;
                }
                binder = text;
            }
        } else if (file.type == kTypeWString) {
            // Halving the limit keeps the doubling below from wrapping, as a MaxSize held at
            // UINT64_MAX would. The size counts characters: 100 of them take a buffer of 200
            // bytes, while the length given to the binder stays 100.
            if (file.maxSize <= kMaxLoadBuffer / 2)
                if (AlignedBuffer* b = NewBuffer(m_wideBuffers, file.maxSize * 2)) {
                    auto* text = SaveSystem::TextTargetBinder::Create();
                    if (text) {
                        text->m_pWide = reinterpret_cast<char16_t*>(b->data.get());
                        text->m_uiLength = file.maxSize;
                    }
                    binder = text;
                }
        } else if (file.type == kTypeRawBuffer) {
            if (AlignedBuffer* b = NewBuffer(m_rawBuffers, file.maxSize)) {
                // Each count sits in its own allocation because the binder keeps its address,
                // which must survive growth of the list.
                m_rawByteCounts.push_back(std::make_unique<uint64_t>(0));
                auto* raw = SaveSystem::RawBufferTargetBinder::Create();
                // The 64-bit size is handed over as low and high halves: 0x100000010 becomes 0x10
                // and 1.
                if (raw) raw->Init(b->data.get(), uint32_t(file.maxSize), uint32_t(file.maxSize >> 32), m_rawByteCounts.back().get());
                binder = raw;
            }
        } else if (file.type == kTypeMetadata) {
            const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClassById(file.customType);
            const ZUN::Metadata::Instancer* instancer = cls ? cls->GetInstancer() : nullptr;
            void* object = instancer ? instancer->Create() : nullptr;
            if (object) {
                // Freed with the load, whatever became of the binder.
                m_metadataObjects.emplace_back(object, cls);
                auto* meta = SaveSystem::MetadataTargetBinder::Create();
                // A refused object costs only the binder; the object itself is already listed and
                // is destroyed by Reset.
                if (meta && !meta->SetObject(object, cls)) {
                    MemDeleteObject(meta);
                    meta = nullptr;
                }
                binder = meta;
            }
        }
        if (!binder) continue;
        // A bound binder is kept for Reset to unbind; one the layer refused is still owned here
        // and is deleted at once.
        if (layer->BindTarget(package, id, binder)) {
            m_boundIds.push_back(id);
            m_binders.push_back(binder);
        } else {
            MemDeleteObject(binder);
        }
    }
    // Only files that really have a target are asked for, so the skipped ones are not in the
    // filter.
    m_handle.m_pFileFilter = &m_boundIds;
    StartFlow(m_pCategory->GetLoadFlow(), item ? item->GetName() : nullptr);
}

void SaveContentSource::Delete(const ZUN::CObjectId& category, ContentItem* item, DeleteOperation* operation)
{
    if (!Begin(category, operation, Running::kDelete)) return;
    m_pItem = item;
    StartFlow(m_pCategory->GetDeleteFlow(), item ? item->GetName() : nullptr);
}

void SaveContentSource::Abort()
{
    ContentSource::Abort();
    // Only a request: the flow ends in its own time and Update reports it. An idle handle has no
    // flow to cancel, and Update gives it the aborted result instead.
    if (m_handle.GetResult() != SaveSystem::kResultIdle) m_handle.m_bCancelRequested = 1;
}

void SaveContentSource::OnCoreOperationEnd(const SaveSystem::EResult* status)
{
    // Statuses that arrive outside a flow of this source are ignored, so they cannot mark the next
    // operation as invalid.
    if (!status || !m_bFlowRunning) return;
    // Another device chosen, a device check failed, the device gone: what was counted no
    // longer holds. Only flags here (worker thread); the next update acts on them.
    if (*status == SaveSystem::kResultSelectDevice || *status == SaveSystem::kResultDeviceCheckFailed ||
        *status == SaveSystem::kResultDeviceNotReady) {
        m_bInvalidated = true;
        m_handle.m_bCancelRequested = 1;
    }
}

// The position in the result list becomes the item's index, so skipped entries leave gaps: with
// entry 1 of three missing, items 0 and 2 are added. A corrupted entry still becomes an item,
// marked as such.
void SaveContentSource::HandleCountEntry(size_t position)
{
    const SaveSystem::SelectableObj* entry = m_results.PeekPublished(position);
    if (!entry || entry->m_eState == SaveSystem::SelectableObj::kStateMissing) return;
    std::unique_ptr<ContentItem> item = CreateItem(entry->GetInstanceName(), *m_pCategory);
    if (!item) return;
    if (entry->m_eState == SaveSystem::SelectableObj::kStateCorrupted) item->SetCorrupted();
    static_cast<CountAndCreateOperation*>(m_pOperation)->AddItem(int32_t(position), std::move(item));
}

void SaveContentSource::HandleEnumerationEntry(size_t position)
{
    const SaveSystem::SelectableObj* entry = m_results.PeekPublished(position);
    if (!entry) return;
    // The entry belongs to the requested item of its name (the core may list them in its
    // own order); one not asked for is skipped.
    size_t number = m_enumItems.size();
    for (size_t i = 0; i < m_enumItems.size(); ++i) {
        // Skipping slots already reported lets equal names pair up in turn: if slots 0 and 3 both
        // ask for "A", the first such entry fills slot 0 and the second slot 3.
        if (!m_reported[i] && m_enumItems[i].second && entry->GetInstanceName() == m_enumItems[i].second->GetName()) {
            number = i;
            break;
        }
    }
    if (number == m_enumItems.size()) return;
    ContentItem* item = m_enumItems[number].second;
    auto* enumeration = static_cast<EnumerationOperation*>(m_pOperation);
    if (entry->m_eState == SaveSystem::SelectableObj::kStateLoaded) {
        m_reported[number] = true;
        if (IContentItemDecorator* decorator = enumeration->GetDecorator()) {
            std::vector<ContentItemData> files;
            const auto* plain = dynamic_cast<const SaveSystem::PlainSelectableObj*>(entry);
            for (const auto& [id, header] : m_pCategory->GetHeaderStructure()) {
                ContentItemData data;
                data.id = id;
                // An entry of another class, or one without this file, still yields a record with
                // null data, so the decorator can tell that a file is missing.
                if (const std::vector<uint8_t>* bytes = plain ? plain->FindFile(id) : nullptr) {
                    // Points into the entry's own bytes, which stay in m_results until Reset and
                    // so outlast the call to the decorator.
                    data.data = bytes->data();
                    data.size = bytes->size();
                }
                files.push_back(data);
            }
            // Decorating comes before ItemLoaded, so the item already has its preview when the
            // session hears of it.
            decorator->Decorate(*item, files);
        }
        enumeration->ItemLoaded(int32_t(number));
    } else if (entry->m_eState == SaveSystem::SelectableObj::kStateCorrupted) {
        // A corrupted entry is reported as loaded too, since no preview will follow. An entry in
        // any other state leaves its slot unreported and is not looked at again.
        m_reported[number] = true;
        item->SetCorrupted();
        enumeration->ItemLoaded(int32_t(number));
    }
}

void SaveContentSource::HandleEntries()
{
    // Entries read from a device that has since gone are not passed on: the session is about
    // to throw its items away and count again.
    if (!m_pOperation || m_pOperation->IsCancelled() || !m_pCategory || m_bInvalidated) return;
    // The kind of operation recorded by Begin is what makes the downcasts in the two handlers
    // valid.
    if (m_eRunning == Running::kCount) {
        // The counter carries on between updates: with 3 entries published at first and 5 later,
        // the second pass handles only 3 and 4.
        for (; m_uiNextResult < m_results.GetPublishedCount(); ++m_uiNextResult) HandleCountEntry(m_uiNextResult);
    } else if (m_eRunning == Running::kEnumerate) {
        for (; m_uiNextReport < m_results.GetPublishedCount(); ++m_uiNextReport) HandleEnumerationEntry(m_uiNextReport);
    }
}

ZUN::CObjectId SaveContentSource::EndResult() const
{
    // Comes first because an invalidated flow was also asked to cancel, and its own result would
    // read as a plain kStop.
    if (m_bInvalidated) return BrowserResults::kSourceInvalid;
    switch (m_handle.GetResult()) {
    case SaveSystem::kResultSuccess: return BrowserResults::kProceed;
    case SaveSystem::kResultInstanceDeleted: return BrowserResults::kDeleted;
    default: return BrowserResults::kStop;
    }
}

// Drives the running operation: passes on new entries, starts a flow that had to wait, and once
// the handle has a final result, reports the end and clears the source.
void SaveContentSource::Update(float)
{
    if (m_eRunning == Running::kNone) return;
    // The worker thread only set the flag; the operation is marked here, once, on the thread that
    // updates the source.
    if (m_bInvalidated && m_pOperation && !m_pOperation->IsStale()) m_pOperation->MarkStale();
    HandleEntries();
    const SaveSystem::EResult result = m_handle.GetResult();
    if (result == SaveSystem::kResultRunning) return;
    if (result == SaveSystem::kResultIdle) {
        // The layer was running another flow when this one asked: ask again once it is free.
        SaveSystem::SaveSystemLayer* layer = Layer();
        // The category is set whenever the handle is idle here, because Begin gives the handle
        // another result when it is missing.
        if (layer && !layer->IsBusy() && !IsAborted())
            layer->StartOperation(&m_handle, m_pCategory->GetPackageId(), m_startFlow,
                                  m_bStartInstance ? m_startInstance.c_str() : nullptr);
        else if (IsAborted())
            m_handle.m_eResult = SaveSystem::kResultAborted;
        // Still waiting or just started: the operation stays open and the next update looks again.
        if (m_handle.GetResult() == SaveSystem::kResultRunning || m_handle.GetResult() == SaveSystem::kResultIdle) return;
    }
    // Entries may have been published between the first pass and the reading of the result, so one
    // more pass is made before Reset empties the list.
    if (m_handle.GetResult() == SaveSystem::kResultSuccess) HandleEntries();
    // The data is passed on without a file id, so this is done only when exactly one raw buffer
    // was loaded. It must come before Reset, which frees that buffer.
    if (m_eRunning == Running::kLoad && m_handle.GetResult() == SaveSystem::kResultSuccess && m_pOperation &&
        !m_pOperation->IsCancelled() && m_rawBuffers.size() == 1 && m_rawByteCounts.size() == 1)
        static_cast<LoadingOperation*>(m_pOperation)->ReportData(m_rawBuffers[0].data.get(), *m_rawByteCounts[0]);
    if (m_handle.GetResult() == SaveSystem::kResultAborted)
        if (SaveSystem::SaveSystemLayer* layer = Layer()) layer->SetAutosaveEnabled(false, false);
    // Result code and operation are taken out before Reset clears both. Finish comes last because
    // it may destroy the operation, and because a new operation started from it would be wiped by
    // a later Reset.
    const ZUN::CObjectId code = EndResult();
    BrowserOperation* operation = m_pOperation;
    Reset();
    if (operation) operation->Finish(code);
}

void SaveContentSource::Reset()
{
    ContentSource::Reset();
    // Unbinding comes before the buffers and objects below are freed, since the binders still hold
    // their addresses.
    if (SaveSystem::SaveSystemLayer* layer = m_binders.empty() ? nullptr : Layer())
        for (SaveSystem::BaseTargetBinder* binder : m_binders) layer->UnbindTarget(binder);
    m_binders.clear();
    // Goes from the last entry to the first, 2, 1, 0 for three entries; the test before the
    // decrement makes an empty list run no pass.
    for (size_t i = m_results.GetPublishedCount(); i-- > 0;) m_results.Take(i);
    m_pOperation = nullptr;
    m_pCategory = nullptr;
    m_eRunning = Running::kNone;
    m_uiNextResult = 0;
    m_uiNextReport = 0;
    m_headerIds.clear();
    m_names.clear();
    m_enumItems.clear();
    m_reported.clear();
    m_pItem = nullptr;
    m_boundIds.clear();
    m_bInvalidated = false;
    m_bFlowRunning = false;
    m_handle.Reset();
    m_narrowBuffers.clear();
    m_wideBuffers.clear();
    m_rawBuffers.clear();
    m_rawByteCounts.clear();
    // Each object goes back through the instancer of the class that created it; the stored class
    // is never null, as Load lists an object only after creating it from one.
    for (auto& [object, cls] : m_metadataObjects)
        if (const ZUN::Metadata::Instancer* instancer = cls->GetInstancer()) instancer->Destroy(object);
    m_metadataObjects.clear();
}
