// What the slot list's page offers the save module's selection interface: rows of text (the
// saved instances, then the special new-instance row), the focused instance's detail texts,
// the messages of the focused row, a busy state, and three callbacks: the focused row
// changed, a row was chosen (-1 for back), the page was closed.
#pragma once
#include <cstdint>
#include <functional>

#include "game/savegame/IItemUIConverter.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/IItemSelectionUI.h"
#include "libs/text/TextEntry.h"

class IMessageDispatcher;

namespace SaveGame {

class IItemSelectionUIView {
public:
    using RowCallback = std::function<void(int32_t)>;
    using ClosedCallback = std::function<void()>;

    // The special row of a new instance.
    static constexpr ZUN::CObjectId kNewItemId{"NewItemId"};
    // Messages of the focused row, and the confirm button as a message.
    static constexpr ZUN::CObjectId kNewItemMessage{"NewItemMessage"};
    static constexpr ZUN::CObjectId kCorruptMessage{"CorruptMessage"};
    static constexpr ZUN::CObjectId kMissingDLCMessage{"MissingDLCMessage"};
    static constexpr ZUN::CObjectId kSelectionButton{"SelectionButton"};

    virtual ~IItemSelectionUIView() = default;
    virtual bool IsReady() { return true; }
    // Reads "NeedOverwriteConfirm" (null: no confirmation).
    virtual void SetOptions(const SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* options) = 0;
    virtual void SetNewItemShown(bool shown) = 0;
    // Before the row at `position`; appended when it is below 0 or past the end.
    virtual void AddItem(const TextLib::TextEntry& text, int32_t position) = 0;
    // Only "NewItemId" is known: its row is added at `position`; false for any other id.
    virtual bool AddSpecialItem(const ZUN::CObjectId& id, int32_t position) = 0;
    virtual bool SetItemEnabled(int32_t /*row*/, bool /*enabled*/) { return true; }
    // The rows stay the caller's; null shows no details.
    virtual void SetDetails(const ItemDetailRows* details) = 0;
    // False for an id it does not know.
    virtual bool ShowMessage(const ZUN::CObjectId& id, bool shown) = 0;
    // Presses are ignored while busy.
    virtual void ShowBusy() = 0;
    // Busy ends and the first row takes the focus; false.
    virtual bool HideBusy() = 0;
    virtual void SetFocusCallback(RowCallback callback) = 0;
    virtual void SetSelectedCallback(RowCallback callback) = 0;
    virtual void SetClosedCallback(ClosedCallback callback) = 0;
    // Where the overwrite question is asked (null: it cannot be asked).
    virtual void SetMessageDispatcher(IMessageDispatcher* dispatcher) = 0;
};

} // namespace SaveGame
