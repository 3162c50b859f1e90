// The one place through which the program asks the player something. Dialog definitions
// are read at start from the dialog files; askers post a dialog by id from any thread, with
// named parameters for its texts and a response object that later carries the answer. Once
// a frame, on the main thread, the queued requests are shown as dialog movies (the smallest
// movie of the dialog's family that fits) and close requests are carried out.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"
#include "libs/plixplayer/PlixMovieSlot.h"
#include "libs/widget/DialogInfo.h"

class CXR_XmlElement;
class CXR_ZPlayer;

class DialogManager : public DialogDispatcherBase {
public:
    // Parameter names are at most 16 characters, kept in name order.
    class DialogParams : public IMessageDispatcher::IMessageParams {
    public:
        static constexpr size_t kMaxNameLength = 16;
        // Inserts or replaces; false for an empty or over-long name.
        bool Set(const std::string& name, const ZUN::GVariant& value);
        bool Add(const std::string& name, const ZUN::GVariant& value) override;
        // False when the name is absent.
        bool Replace(const std::string& name, const ZUN::GVariant& value);
        const ZUN::GVariant& Get(const std::string& name) const override;
        const ZUN::GVariant* Find(const std::string& name) const;
        size_t Count() const override { return m_entries.size(); }
        const std::string& GetNameAt(size_t index) const override { return m_entries[index].first; }
        const ZUN::GVariant& GetValueAt(size_t index) const override { return m_entries[index].second; }
        void Clear() override { m_entries.clear(); }

    private:
        std::vector<std::pair<std::string, ZUN::GVariant>> m_entries;
    };

    class ExpectedResponses : public IMessageDispatcher::IExpectedResponses {
    public:
        ExpectedResponses() = default;
        ExpectedResponses(std::initializer_list<const char*> names)
        {
            for (const char* n : names) Add(ZUN::CObjectId(n));
        }
        bool Add(const ZUN::CObjectId& id) override
        {
            m_ids.push_back(id);
            return true;
        }
        size_t Count() const override { return m_ids.size(); }
        const ZUN::CObjectId& Get(size_t index) const override { return m_ids[index]; }
        void Clear() override { m_ids.clear(); }
        bool Contains(const ZUN::CObjectId& id) const;

    private:
        std::vector<ZUN::CObjectId> m_ids;
    };

    // How a parameter's value becomes text: as it is, through the definition's value
    // table, or through the table and then the text dictionaries.
    enum ParamKind : int32_t { kTextParam = 1, kTextEntryParam = 2, kDataParam = 3 };
    struct ParamDefinition {
        uint64_t id = 0;
        int32_t kind = kTextParam;
        std::vector<std::pair<uint64_t, uint64_t>> values; // value id -> text id, by value id
    };
    struct DialogDefinition {
        ZUN::CObjectId id;
        DialogInfo description;
        std::vector<ParamDefinition> params; // by id
    };
    struct QueuedRequest {
        DialogInfo description;
        IMessageResponse* response = nullptr;
        uint32_t option = 0;
        DialogParams params;
        uint64_t id = 0;
        ZUN::CObjectId dialog;
    };
    struct ShownDialog {
        uint64_t request = 0;
        ZUN::CObjectId dialog;
        IMessageResponse* response = nullptr; // the asker, until detached
        PlixMovieSlot slot;
    };

    // Longest dialog id and parameter name or value name read from the files.
    static constexpr size_t kMaxIdLength = 255;
    // A posting option: the dialog takes every pad and the keyboard, not only the menus'
    // pads (the quit question, which may open before a device has chosen the menus).
    static constexpr uint32_t kEveryPadOption = 1u << 8;
    static constexpr const char* kNotHashed = "STRING NOT HASHED";

    // The program's manager, made on first use.
    static DialogManager* GetInstance();

    DialogManager();
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // The player dialogs open on (also the dialog views' player); the dialogs shown on an
    // earlier player and the requests still queued are dropped, their askers forgotten.
    void SetPlayer(CXR_ZPlayer* player);

    // Reads one dialog file. A file that cannot be read or is not XML adds nothing and
    // answers false with the reason; otherwise true, `notes` listing what was cut.
    bool LoadDialogDefinitions(const char* fileName, std::string* notes = nullptr);
    bool ReadDialogDefinitions(const CXR_XmlElement& root, std::string* notes = nullptr);

    // Once a frame on the main thread.
    void ProcessQueue();
    // The texts that replace the placeholders of the dialog's texts.
    Widgets::DialogTextParams PrepareDialog(const ZUN::CObjectId& dialog, const IMessageParams* params) const;

    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses* expected,
                         const IMessageParams* params, uint32_t option) override;
    void CloseMessage(uint64_t request, IMessageResponse* closing, bool detach) override;
    void CloseAll() override;

    // A headless run's answers ("YES", or a list "DeleteAndSave,Confirm"): every shown dialog
    // with a choice of one of them takes the first it offers on the next frame. Empty: none.
    void SetScriptedAnswer(const std::string& answer);

    // What tests and reports look at.
    const DialogDefinition* FindDefinition(const ZUN::CObjectId& id) const;
    const char* FindName(uint64_t hash) const;
    size_t GetDefinitionCount() const { return m_aDefinitions.size(); }
    size_t GetQueuedCount() const;
    size_t GetShownCount() const;
    // Whether the movie is a shown dialog's, still asking (not one answered and leaving).
    bool IsShownDialogMovie(const CXR_ZFlashFile* movie) const;
    // Request ids of every request taken from the queue to be shown, in order.
    std::vector<uint64_t> GetShownLog() const;
    // The dialog of every request queued, in posting order.
    std::vector<ZUN::CObjectId> GetPostedDialogs() const;
    // The title each shown dialog showed, as the player read it, in showing order (only
    // the dialogs that showed one).
    std::vector<std::pair<ZUN::CObjectId, std::u16string>> GetShownTitles() const;
    // Each message dialog shown, in order, with the type id of the view it was shown through.
    std::vector<std::pair<ZUN::CObjectId, ZUN::CObjectId>> GetShownViews() const;
    // The main text each shown dialog showed, its parameters in place, in showing order
    // (only the dialogs that showed one).
    std::vector<std::pair<ZUN::CObjectId, std::u16string>> GetShownTexts() const;
    // The slot of a shown request, or null.
    const PlixMovieSlot* FindShownSlot(uint64_t request) const;
    // The slot of the first shown request of that dialog, or null.
    const PlixMovieSlot* FindShownDialog(const ZUN::CObjectId& dialog) const;
    // The movies of the shown dialogs, the latest shown first.
    std::vector<CXR_ZFlashFile*> GetShownMovies() const;
    // Why the last request that could not be shown was not.
    std::string GetLastShowError() const;
    // What the last "DeviceSelector" and "VirtualKeyboard" requests asked.
    int32_t GetDeviceSelectorSize() const { return m_iDeviceRequiredSize; }
    IMessageResponse* GetDeviceSelectorResponse() const { return m_pDeviceResponse; }

private:
    void ReadParam(const CXR_XmlElement& param, std::vector<ParamDefinition>& list, std::string* notes);
    void ReadDialog(const CXR_XmlElement& dialog, std::string* notes);
    uint64_t AddName(std::string_view text);
    uint64_t PostLocked(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses* expected,
                        const IMessageParams* params, uint32_t option);
    uint64_t PostKeyboard(IMessageResponse* response, const IMessageParams* params);
    void Show(QueuedRequest& request);
    std::u16string ShownText(TextLib::TextEntry entry) const;
    bool IsCloseRequested(uint64_t request) const;
    void AnswerScripted();

    mutable std::recursive_mutex m_oLock;
    uint64_t m_uiNextRequest = 1;
    // The device selector's request.
    IMessageResponse* m_pDeviceResponse = nullptr;
    int32_t m_iDeviceRequiredSize = 0;
    std::vector<ParamDefinition> m_aGlobalParams;
    std::vector<DialogDefinition> m_aDefinitions; // by id
    std::vector<ShownDialog> m_aShown;
    std::vector<QueuedRequest> m_aQueue;
    std::vector<std::pair<uint64_t, IMessageResponse*>> m_aCloseRequests; // a stack
    std::map<uint64_t, std::string> m_oNames;
    std::vector<uint64_t> m_aShownLog;
    std::vector<ZUN::CObjectId> m_aPosted;
    std::vector<std::pair<ZUN::CObjectId, std::u16string>> m_aShownTitles;
    std::vector<std::pair<ZUN::CObjectId, ZUN::CObjectId>> m_aShownViews;
    std::vector<std::pair<ZUN::CObjectId, std::u16string>> m_aShownTexts;
    std::string m_sLastShowError;
    std::string m_sScriptedAnswer;
    CXR_ZPlayer* m_pPlayer = nullptr;
};
