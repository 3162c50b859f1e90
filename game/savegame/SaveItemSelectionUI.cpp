/*
 * Runs the page on which the player picks a save slot. Packages and pages are registered first;
 * Show then finds the package's page, opens it, creates the converter and connects the view's
 * callbacks. UpdateItems adds a row for each newly published list entry, focus changes fill the
 * details, and a selection is handed to the response object. Closing ends in OnPageClosed, which
 * resets the state so that Show can run again. Row numbers and list entries differ by one while
 * the row for a new save is shown, and each callback has to allow for that.
 */
#include "game/savegame/SaveItemSelectionUI.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/SelectableObj.h"
#include "game/savegame/ItemSelectionUIView.h"

namespace SaveGame {

namespace {
constexpr int32_t kPageLayer = 2;
constexpr int32_t kDefaultPosition = 1;
const ZUN::CObjectId kFrontRenderSection("FRONT_RENDER_SECTION");

// The ids a response receives during a page's life: waiting once shown, selected or back on the
// player's choice, then closing and closed.
constexpr const char* kWaiting = "WAITING_RESPONSE";
constexpr const char* kItemSelected = "ITEMSELECTED_RESPONSE";
constexpr const char* kBack = "BACK_RESPONSE";
constexpr const char* kClosing = "CLOSING_RESPONSE";
constexpr const char* kClosed = "CLOSED_RESPONSE";
} // namespace

// An option never set gives an empty variant, which lets Show tell an unset MaxInstances from one
// set to 0.
ZUN::GVariant SaveItemSelectionUI::SaveItemSelectionUIOptions::GetOption(const ZUN::CObjectId& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? ZUN::GVariant() : it->second;
}

IItemSelectionUIView* SaveItemSelectionUI::BasePageLoaderWrapper::Open(CXR_ZPlayer* owner)
{
    // An error from an earlier attempt must not be taken for the result of this one.
    m_sError.clear();
    m_oSlot.Clear();
    m_oSlot.SetPlayer(owner);
    if (!m_oSlot.Load(m_sMovie.c_str(), kPageLayer, kDefaultPosition, 0, kFrontRenderSection, true,
                      [this](CXR_ZFlashFile* movie, const char*) { return MakeView(movie); })) {
        m_sError = m_sMovie + ": " + m_oSlot.GetLastError();
        return nullptr;
    }
    IItemSelectionUIView* view = AsSelectionView(m_oSlot.GetView());
    // The movie loaded, but its view is of another kind. It is unloaded at once, since the caller
    // gets null and would never close it.
    if (!view) {
        m_sError = m_sMovie + ": its view is not a slot list";
        m_oSlot.Unload();
    }
    return view;
}

void SaveItemSelectionUI::BasePageLoaderWrapper::Close(bool /*flag*/) { m_oSlot.Unload(); }

void SaveItemSelectionUI::ConverterDeleter::operator()(IItemUIConverter* converter) const
{
    // Converters come from the engine allocator through MemNew, so a plain delete would not match.
    MemDeleteObject(converter);
}

SaveItemSelectionUI::SaveItemSelectionUI()
{
    // Room for the longest details made by the save header converters: 5 labels and the date's
    // label, 5 values, the date and the time make 13 rows.
    m_details.reserve(16);
}

SaveItemSelectionUI::~SaveItemSelectionUI()
{
    if (m_pView) {
        // Nobody is told any more: the view's callbacks would reach this object.
        m_pView->SetFocusCallback({});
        m_pView->SetSelectedCallback({});
        m_pView->SetClosedCallback({});
        m_pView->SetMessageDispatcher(nullptr);
        m_pView = nullptr;
        // With the callbacks removed, this close no longer reaches OnPageClosed.
        if (m_pLoader) m_pLoader->Close(true);
    }
}

void SaveItemSelectionUI::DestroyResponse(IItemSelectionResponse*& response)
{
    // Our pointer is dropped only when it is this very response; destroying another one leaves the
    // page's own in place. The caller's pointer is nulled too.
    if (response && response == m_pResponse) m_pResponse = nullptr;
    delete response;
    response = nullptr;
}

void SaveItemSelectionUI::DestroyOptions(IItemSelectionUIOptions*& options)
{
    if (options && options == m_pOptions) {
        m_pOptions = nullptr;
        // The view was given the same pointer, so it has to let go before the options are deleted.
        if (m_pView) m_pView->SetOptions(nullptr);
    }
    delete options;
    options = nullptr;
}

bool SaveItemSelectionUI::SetItemList(SaveSystem::SelectableList* list)
{
    // Only keeps the pointer; the rows appear with the next UpdateItems. OnPageClosed forgets the
    // list, so it must be set for each showing.
    m_pItemList = list;
    return true;
}

void SaveItemSelectionUI::ShowBusy()
{
    m_bListReady = false;
    if (m_pView) m_pView->ShowBusy();
}

void SaveItemSelectionUI::ShowReady()
{
    if (!m_pView) return;
    // With a limit of 10, nine published saves still offer the new row and ten do not. An unset
    // limit is -1 and offers none. The last test keeps a repeated call from adding a second row.
    if (m_bLetShowNewRow && m_pItemList && m_iMaxInstances > 0 &&
        m_pItemList->GetPublishedCount() < size_t(m_iMaxInstances) && !m_bNewRowShown) {
        // From here on list entry 0 is in row 1; the focus and selection callbacks read this flag
        // to shift back.
        m_bNewRowShown = true;
        m_pView->SetNewItemShown(true);
        m_pView->AddSpecialItem(IItemSelectionUIView::kNewItemId, 0);
    }
    m_pView->HideBusy();
    m_bListReady = true;
}

bool SaveItemSelectionUI::UpdateItems()
{
    if (!m_pItemList || !m_pView) return true;
    // The list's published part only grows on the main thread, where this runs; each read
    // takes the list's lock.
    size_t next = size_t(m_iLastShown + 1);
    // Starts after the last entry shown, so repeated calls add only what is new: with m_iLastShown
    // at 2 and five published, entries 3 and 4 are added.
    for (; next < m_pItemList->GetPublishedCount(); ++next) {
        const SaveSystem::SelectableObj* item = m_pItemList->PeekPublished(next);
        // m_iLastShown still names the entry before, so the next call tries this one again.
        if (!item) break;
        TextLib::TextEntry title;
        const IItemUIConverter::Code code =
            m_pConverter ? m_pConverter->MakeTitle(title, const_cast<SaveSystem::SelectableObj*>(item))
                         : IItemUIConverter::kUnusable;
        // Without a converter each slot counts as unusable. A bad entry gets a substitute title
        // and is never skipped, since a missing row would shift all later rows against the list.
        if (code == IItemUIConverter::kUnusable) title = TextLib::TextEntry("CORRUPTED_SAVE", 0);
        else if (code == IItemUIConverter::kMissingContent) title = TextLib::TextEntry("MISSING_DLC_SAVE", 0);
        m_pView->AddItem(title, -1);
        m_iLastShown = int32_t(next);
    }
    return true;
}

bool SaveItemSelectionUI::Show(const ZUN::CObjectId& packageId, IItemSelectionResponse* response,
                               IItemSelectionUIOptions* options)
{
    auto* ours = dynamic_cast<SaveItemSelectionResponse*>(response);
    // A second page is refused while one is open, and only our own kind of response is accepted,
    // since SetSelection is needed later.
    if (!ours || m_pView) return false;
    m_bListReady = false;
    const Package* package = FindPackage(packageId);
    BasePageLoaderWrapper* loader = package ? FindPage(package->page) : nullptr;
    if (!loader) return false;
    IItemSelectionUIView* view = loader->Open(m_pPageOwner ? m_pPageOwner : CXR_ZPlayer::GetInstance());
    if (!view) return false;
    // The page's members are set only after the open succeeded, so a failed Show leaves no
    // half-open page and can be repeated.
    m_pLoader = loader;
    m_pResponse = ours;
    m_pView = view;
    m_pView->SetFocusCallback([this](int32_t row) { OnFocusChanged(row); });
    m_pView->SetSelectedCallback([this](int32_t row) { OnRowSelected(row); });
    m_pView->SetClosedCallback([this] { OnPageClosed(); });
    IMessageDispatcher* dispatcher = m_pDispatcher;
    // HasInstance is asked first so that a missing save layer just leaves the dispatcher null.
    if (!dispatcher && SaveSystem::SaveSystemLayer::HasInstance())
        dispatcher = SaveSystem::SaveSystemLayer::GetInstance()->GetDialogDispatcher();
    m_pView->SetMessageDispatcher(dispatcher);
    m_pConverter.reset(MakeConverter(package));
    m_oConverterPackage = packageId;
    m_pOptions = options;
    m_pView->SetOptions(options);
    if (options) {
        const ZUN::GVariant max = options->GetOption(ZUN::CObjectId("MaxInstances"));
        // An unset limit becomes -1, which ShowReady takes as no new row.
        m_iMaxInstances = max.GetType() == ZUN::GVariant::kEmpty ? -1 : max.GetInt();
        m_bLetShowNewRow = options->GetOption(ZUN::CObjectId("LetShowNewInstanceButton")).GetBool();
    }
    // Shows what is already published; later calls add the rest as the list grows.
    UpdateItems();
    // A close reported during the calls above has already reset everything through OnPageClosed,
    // so the shown state must not be set over it.
    if (!m_pView) return false;
    ResponseTo(kWaiting);
    m_eState = kStateShown;
    return true;
}

bool SaveItemSelectionUI::Close(bool flag)
{
    m_eState = kStateClosing;
    if (!m_pLoader) return false;
    // Sent before the loader closes, because OnPageClosed drops m_pResponse.
    ResponseTo(kClosing);
    // The page's detach reports the close (OnPageClosed) before the loader returns.
    m_pLoader->Close(flag);
    return true;
}

void SaveItemSelectionUI::OnPageClosed()
{
    // Has to come first: the response pointer is cleared below.
    ResponseTo(kClosed);
    m_bNewRowShown = false;
    m_bLetShowNewRow = false;
    m_bListReady = false;
    // Back to "none shown", so the next page starts at list entry 0.
    m_iLastShown = -1;
    m_pItemList = nullptr;
    // The response and options are only forgotten here; DestroyResponse and DestroyOptions delete
    // them.
    m_pResponse = nullptr;
    m_pLoader = nullptr;
    m_pView = nullptr;
    m_pOptions = nullptr;
    m_pConverter.reset();
    m_oConverterPackage = ZUN::CObjectId();
    m_details.clear();
    m_details.shrink_to_fit();
    m_details.reserve(16);
    m_eState = kStateClosed;
}

bool SaveItemSelectionUI::ReadBoolOption(const char* name) const
{
    // No options at all count as false.
    return m_pOptions && m_pOptions->GetOption(ZUN::CObjectId(name)).GetBool();
}

void SaveItemSelectionUI::OnFocusChanged(int32_t row)
{
    if (!m_pView) return;
    bool onNewRow = false;
    int32_t entry = row;
    // With the new row shown, row 0 is that row and row 3 is entry 2; without it, row 3 is entry
    // 3.
    if (m_bNewRowShown) {
        onNewRow = row == 0;
        entry = row - 1;
        if (onNewRow) m_pView->ShowMessage(IItemSelectionUIView::kSelectionButton, true);
    }
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const SaveSystem::SelectableObj* item =
        !onNewRow && entry >= 0 && m_pItemList ? m_pItemList->PeekPublished(size_t(entry)) : nullptr;
    if (item) {
        const bool letCorrupted = ReadBoolOption("LetSelectCorruptedItems");
        bool corrupted = false;
        bool missing = false;
        bool usable = false;
        switch (item->m_eState) {
        case SaveSystem::SelectableObj::kStateLoaded: {
            m_details.clear();
            // This call may mark the item corrupted after the switch has read its state; the
            // kUnusable code covers that case now, and the default branch does on the next focus.
            const IItemUIConverter::Code code =
                m_pConverter ? m_pConverter->MakeDetails(m_details, const_cast<SaveSystem::SelectableObj*>(item))
                             : IItemUIConverter::kUnusable;
            usable = code == IItemUIConverter::kMade;
            missing = code == IItemUIConverter::kMissingContent;
            corrupted = code == IItemUIConverter::kUnusable;
            break;
        }
        case SaveSystem::SelectableObj::kStateMissing: break;
        default: corrupted = true; break;
        }
        // A failed MakeDetails can leave labels without values, and an item that is not loaded
        // would otherwise show the rows of the one before.
        if (!usable) m_details.clear();
        // The option allows selecting every item that is not usable, including one whose content
        // is missing.
        m_pView->ShowMessage(IItemSelectionUIView::kSelectionButton, usable || letCorrupted);
        m_pView->SetDetails(&m_details);
        if (corrupted) {
            m_pView->ShowMessage(IItemSelectionUIView::kCorruptMessage, true);
            return;
        }
        if (missing) {
            m_pView->ShowMessage(IItemSelectionUIView::kMissingDLCMessage, true);
            return;
        }
    }
    if (onNewRow) {
        m_pView->ShowMessage(IItemSelectionUIView::kNewItemMessage, true);
    } else {
        m_pView->ShowMessage(IItemSelectionUIView::kCorruptMessage, false);
        m_pView->ShowMessage(IItemSelectionUIView::kMissingDLCMessage, false);
        m_pView->ShowMessage(IItemSelectionUIView::kNewItemMessage, false);
    }
}

void SaveItemSelectionUI::OnRowSelected(int32_t row)
{
    // A selection that arrives after the close finds no response and is dropped.
    if (!m_pResponse) return;
    // The view reports going back as a negative row.
    if (row < 0) {
        ResponseTo(kBack);
        return;
    }
    // Row 0 becomes -1 when it is the new row; item then stays null, and a selection without an
    // item stands for a new save.
    const int32_t entry = m_bNewRowShown ? row - 1 : row;
    SaveSystem::SelectableObj* item = nullptr;
    if (entry >= 0) {
        // A row the list does not hold is ignored, and the response keeps its state.
        if (!m_pItemList || size_t(entry) >= m_pItemList->GetPublishedCount()) return;
        item = const_cast<SaveSystem::SelectableObj*>(m_pItemList->PeekPublished(size_t(entry)));
        if (!item) return;
    }
    // The item is set before the id, so whoever reacts to the id finds the selection in place.
    m_pResponse->SetSelection(item);
    ResponseTo(kItemSelected);
}

void SaveItemSelectionUI::ResponseTo(const char* id)
{
    if (m_pResponse) m_pResponse->SetResponse(ZUN::CObjectId(id));
}

bool SaveItemSelectionUI::RegisterPage(const char* movieName, const ZUN::CObjectId& pageId)
{
    auto loader = std::make_unique<PageLoaderWrapper<ItemSelectionUIView>>();
    loader->SetMovieName(movieName);
    // A page id already taken gives false, and the new loader is freed with its unique_ptr.
    return RegisterPageLoader(pageId, std::move(loader));
}

bool SaveItemSelectionUI::RegisterPageLoader(const ZUN::CObjectId& pageId,
                                             std::unique_ptr<BasePageLoaderWrapper> loader)
{
    if (!loader) return false;
    // m_pages stays sorted by id, which the binary search in FindPage depends on.
    auto it = std::lower_bound(m_pages.begin(), m_pages.end(), pageId,
                               [](const Page& p, const ZUN::CObjectId& id) { return p.page < id; });
    // The first loader under an id stays: replacing it could destroy the one an open page is
    // using.
    if (it != m_pages.end() && it->page.IsEqual(pageId)) return false;
    m_pages.insert(it, Page{pageId, std::move(loader)});
    return true;
}

bool SaveItemSelectionUI::RegisterPackageUI(const ZUN::CObjectId& packageId, const ZUN::CObjectId& pageId,
                                            uint64_t converterId)
{
    auto it = std::lower_bound(m_packages.begin(), m_packages.end(), packageId,
                               [](const Package& p, const ZUN::CObjectId& id) { return p.package < id; });
    if (it != m_packages.end() && it->package.IsEqual(packageId)) {
        // Unlike a page, a package registered again takes the new page and converter; an open page
        // keeps the converter it already has.
        it->page = pageId;
        it->converter = converterId;
    } else {
        m_packages.insert(it, Package{packageId, converterId, pageId});
    }
    return true;
}

// The result points into the vector, so it holds only until the next package is registered.
const SaveItemSelectionUI::Package* SaveItemSelectionUI::FindPackage(const ZUN::CObjectId& id) const
{
    auto it = std::lower_bound(m_packages.begin(), m_packages.end(), id,
                               [](const Package& p, const ZUN::CObjectId& key) { return p.package < key; });
    return it != m_packages.end() && it->package.IsEqual(id) ? &*it : nullptr;
}

SaveItemSelectionUI::BasePageLoaderWrapper* SaveItemSelectionUI::FindPage(const ZUN::CObjectId& id) const
{
    auto it = std::lower_bound(m_pages.begin(), m_pages.end(), id,
                               [](const Page& p, const ZUN::CObjectId& key) { return p.page < key; });
    return it != m_pages.end() && it->page.IsEqual(id) ? it->loader.get() : nullptr;
}

// The caller owns the result and has to free it as ConverterDeleter does. It is null for a null
// package or when there is no registry.
IItemUIConverter* SaveItemSelectionUI::MakeConverter(const Package* package)
{
    ItemUIConverterRegistry* registry = package ? ItemUIConverterRegistry::GetInstance() : nullptr;
    return registry ? registry->Create(package->converter) : nullptr;
}

} // namespace SaveGame
