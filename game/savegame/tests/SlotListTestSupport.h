// What the slot list tests share: a converter whose answers the slot number chooses, a page
// that records what it is told, and a loader that opens it.
#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/savegame/IItemSelectionUIView.h"
#include "game/savegame/SaveItemSelectionUI.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/SelectableObj.h"

namespace SlotListTest {

using SaveGame::IItemSelectionUIView;
using SaveGame::IItemUIConverter;
using SaveGame::ItemDetailRows;
using SaveGame::SaveItemSelectionUI;
using SaveSystem::SelectableObj;
using TextLib::TextEntry;

inline const ZUN::CObjectId kPackage("Career");
inline const ZUN::CObjectId kConverterId("TestSlotConverter");
inline constexpr const char* kWaiting = "WAITING_RESPONSE";
inline constexpr const char* kSelected = "ITEMSELECTED_RESPONSE";

// Slots 90 and 91 hold headers the converter rejects: 90 as unusable, 91 as needing
// content that is not there. Every other loaded slot gets its title "SLOT" row = slot and
// one detail row.
struct TestConverter : IItemUIConverter {
    static inline int alive = 0;
    TestConverter() { ++alive; }
    ~TestConverter() override { --alive; }
    static Code CodeOf(const SelectableObj* item)
    {
        if (item->m_iSlot == 90) return kUnusable;
        if (item->m_iSlot == 91) return kMissingContent;
        return kMade;
    }
    Code MakeTitle(TextEntry& title, SelectableObj* item) override
    {
        title = TextEntry("SLOT", uint16_t(item->m_iSlot));
        return CodeOf(item);
    }
    Code MakeDetails(ItemDetailRows& rows, SelectableObj* item) override
    {
        rows.emplace_back(ZUN::CObjectId("TextInfo01"), TextEntry("DETAIL", uint16_t(item->m_iSlot)));
        return CodeOf(item);
    }
    uint64_t GetRegistrationId() const override { return kConverterId.Get64(); }
};

// The page as a player sees it, recorded.
struct RecordingView : IItemSelectionUIView {
    std::vector<TextEntry> rows;
    std::vector<std::pair<uint64_t, int32_t>> specials;
    std::map<uint64_t, bool> messages;
    const ItemDetailRows* details = nullptr;
    const SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* options = nullptr;
    bool newShown = false, busy = false;
    int focusHeard = 0;
    RowCallback focus, selected;
    ClosedCallback closed;
    IMessageDispatcher* dispatcher = nullptr;

    void SetOptions(const SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* o) override { options = o; }
    void SetNewItemShown(bool shown) override { newShown = shown; }
    void AddItem(const TextEntry& text, int32_t position) override
    {
        if (position < 0 || size_t(position) >= rows.size()) rows.push_back(text);
        else rows.insert(rows.begin() + position, text);
    }
    bool AddSpecialItem(const ZUN::CObjectId& id, int32_t position) override
    {
        specials.emplace_back(id.Get64(), position);
        AddItem(TextEntry("SAVE_NEW_INSTANCE", 0), position);
        return true;
    }
    void SetDetails(const ItemDetailRows* d) override { details = d; }
    bool ShowMessage(const ZUN::CObjectId& id, bool shown) override
    {
        messages[id.Get64()] = shown;
        return true;
    }
    void ShowBusy() override { busy = true; }
    bool HideBusy() override
    {
        busy = false;
        return false;
    }
    void SetFocusCallback(RowCallback c) override { focus = std::move(c); }
    void SetSelectedCallback(RowCallback c) override { selected = std::move(c); }
    void SetClosedCallback(ClosedCallback c) override { closed = std::move(c); }
    void SetMessageDispatcher(IMessageDispatcher* d) override { dispatcher = d; }

    bool Message(const ZUN::CObjectId& id) const
    {
        auto it = messages.find(id.Get64());
        return it != messages.end() && it->second;
    }
};

// Opens the recording view (or fails to); closing detaches it, as the movie's end does.
struct RecordingLoader : SaveItemSelectionUI::BasePageLoaderWrapper {
    RecordingView* view = nullptr;
    bool fail = false;
    int opens = 0, closes = 0;
    IItemSelectionUIView* Open(CXR_ZPlayer*) override
    {
        ++opens;
        return fail ? nullptr : view;
    }
    void Close(bool) override
    {
        ++closes;
        if (view && view->closed) view->closed();
    }

protected:
    CXR_ZView* MakeView(CXR_ZFlashFile*) override { return nullptr; }
    IItemSelectionUIView* AsSelectionView(CXR_ZView*) override { return nullptr; }
};

inline std::unique_ptr<SelectableObj> Item(int32_t slot, SelectableObj::State state = SelectableObj::kStateLoaded)
{
    auto item = std::make_unique<SelectableObj>();
    item->m_iSlot = slot;
    item->m_eState = state;
    return item;
}

// Registers the test converter under its id.
inline void RegisterTestConverter()
{
    SaveGame::ItemUIConverterRegistry::GetInstance()->RegisterCreator(
        kConverterId.Get64(), []() -> IItemUIConverter* { return MemNew<TestConverter>(); });
}

} // namespace SlotListTest
