// The game's slot list for the save flows: for a package it opens the package's page, lists
// each saved instance with the title its header converter makes (or "CORRUPTED_SAVE" /
// "MISSING_DLC_SAVE"), offers a new-instance row while there is room, shows the focused
// instance's details and marks, and reports the player's choice through the response the
// flow polls. Packages are registered with their page and converter; pages with their movie.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/savegame/IItemSelectionUIView.h"
#include "game/savegame/IItemUIConverter.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/PlixMovieSlot.h"
#include "libs/savesystem/IItemSelectionUI.h"
#include "platform/engine/Variant.h"

class CXR_ZPlayer;
class CXR_ZFlashFile;
class CXR_ZView;
class IMessageDispatcher;

namespace SaveGame {

class SaveItemSelectionUI : public SaveSystem::IItemSelectionUI {
public:
    // The page the game's packages use and its movie.
    static constexpr ZUN::CObjectId kItemSelectionPage{"ItemSelectionUIView"};
    static constexpr const char* kItemSelectionMovie = "Menu\\multi_selection_dialog.mwf";

    // The selection states.
    enum State : int32_t { kStateNew = -1, kStateClosed = 0, kStateShown = 1, kStateClosing = 2 };

    class SaveItemSelectionResponse : public IItemSelectionResponse {
    public:
        ZUN::CObjectId GetResponse() const override { return m_oResponse; }
        SaveSystem::SelectableObj* GetSelectedItem() const override { return m_pSelection; }
        void SetSelection(SaveSystem::SelectableObj* item) { m_pSelection = item; }
        void SetResponse(const ZUN::CObjectId& id) { m_oResponse = id; }

    private:
        ZUN::CObjectId m_oResponse;
        SaveSystem::SelectableObj* m_pSelection = nullptr;
    };

    class SaveItemSelectionUIOptions : public IItemSelectionUIOptions {
    public:
        void SetOption(const ZUN::CObjectId& name, bool value) override { Set(name, ZUN::GVariant::FromBool(value)); }
        void SetOption(const ZUN::CObjectId& name, int32_t value) override { Set(name, ZUN::GVariant::FromInt(value)); }
        ZUN::GVariant GetOption(const ZUN::CObjectId& name) const override;
        // Inserts or replaces.
        void Set(const ZUN::CObjectId& name, const ZUN::GVariant& value) { m_values[name] = value; }

    private:
        std::map<ZUN::CObjectId, ZUN::GVariant> m_values;
    };

    // Opens a page's movie and hands out its view.
    class BasePageLoaderWrapper {
    public:
        virtual ~BasePageLoaderWrapper() = default;
        void SetMovieName(const char* name) { m_sMovie = name ? name : ""; }
        const std::string& GetMovieName() const { return m_sMovie; }
        // The page's view on the owner's player, or null (the reason in GetLastError).
        virtual IItemSelectionUIView* Open(CXR_ZPlayer* owner);
        // Unloads the movie; its view hears that it was detached.
        virtual void Close(bool flag);
        const std::string& GetLastError() const { return m_sError; }

    protected:
        // The view the page's movie gets.
        virtual CXR_ZView* MakeView(CXR_ZFlashFile* movie) = 0;
        virtual IItemSelectionUIView* AsSelectionView(CXR_ZView* view) = 0;

    private:
        std::string m_sMovie;
        std::string m_sError;
        PlixMovieSlot m_oSlot;
    };
    template <class View>
    class PageLoaderWrapper : public BasePageLoaderWrapper {
    protected:
        CXR_ZView* MakeView(CXR_ZFlashFile* movie) override { return new View(movie); }
        IItemSelectionUIView* AsSelectionView(CXR_ZView* view) override { return dynamic_cast<View*>(view); }
    };

    SaveItemSelectionUI();
    // A page still open is closed without telling anyone.
    ~SaveItemSelectionUI() override;
    SaveItemSelectionUI(const SaveItemSelectionUI&) = delete;
    SaveItemSelectionUI& operator=(const SaveItemSelectionUI&) = delete;

    IItemSelectionResponse* CreateResponse() override { return new SaveItemSelectionResponse(); }
    IItemSelectionUIOptions* CreateOptions() override { return new SaveItemSelectionUIOptions(); }
    void DestroyResponse(IItemSelectionResponse*& response) override;
    void DestroyOptions(IItemSelectionUIOptions*& options) override;
    bool SetItemList(SaveSystem::SelectableList* list) override;
    void ShowBusy() override;
    void ShowReady() override;
    bool UpdateItems() override;
    bool Show(const ZUN::CObjectId& packageId, IItemSelectionResponse* response,
              IItemSelectionUIOptions* options) override;
    bool Close(bool flag) override;
    void ReleaseResponse() override { m_pResponse = nullptr; }

    // False when the page id is taken; otherwise the page opens its movie with an
    // `ItemSelectionUIView`.
    bool RegisterPage(const char* movieName, const ZUN::CObjectId& pageId);
    // The same with a loader of the caller's (owned from now on; false, deleted, when the
    // id is taken or the loader is null).
    bool RegisterPageLoader(const ZUN::CObjectId& pageId, std::unique_ptr<BasePageLoaderWrapper> loader);
    // Inserts the package, or gives a registered one this page and converter. True.
    bool RegisterPackageUI(const ZUN::CObjectId& packageId, const ZUN::CObjectId& pageId, uint64_t converterId);
    // The player pages open on (null: the application's player at the time of opening).
    void SetPageOwner(CXR_ZPlayer* owner) { m_pPageOwner = owner; }
    // Where pages ask their questions (null: the save layer's dispatcher, when there is one).
    void SetMessageDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

    State GetState() const { return m_eState; }
    int32_t GetMaxInstances() const { return m_iMaxInstances; }
    int32_t GetLastShown() const { return m_iLastShown; }
    bool IsNewRowShown() const { return m_bNewRowShown; }
    // The list is filled and waits for the player: ShowReady came since the page was shown
    // (and no ShowBusy after it).
    bool IsListReady() const { return m_bListReady; }
    IItemSelectionUIView* GetView() const { return m_pView; }
    const ItemDetailRows& GetDetails() const { return m_details; }
    size_t GetPackageCount() const { return m_packages.size(); }
    size_t GetPageCount() const { return m_pages.size(); }

    // What the page reports.
    void OnFocusChanged(int32_t row);
    void OnRowSelected(int32_t row);
    void OnPageClosed();

private:
    struct Package {
        ZUN::CObjectId package;
        uint64_t converter;
        ZUN::CObjectId page;
    };
    struct Page {
        ZUN::CObjectId page;
        std::unique_ptr<BasePageLoaderWrapper> loader;
    };
    struct ConverterDeleter {
        void operator()(IItemUIConverter* converter) const;
    };

    const Package* FindPackage(const ZUN::CObjectId& id) const;
    BasePageLoaderWrapper* FindPage(const ZUN::CObjectId& id) const;
    // A converter of the package's registration; null when it has none.
    static IItemUIConverter* MakeConverter(const Package* package);
    bool ReadBoolOption(const char* name) const;
    void ResponseTo(const char* id);

    int32_t m_iMaxInstances = -1;
    int32_t m_iLastShown = -1;
    bool m_bNewRowShown = false;
    bool m_bListReady = false;
    bool m_bLetShowNewRow = false;
    SaveSystem::SelectableList* m_pItemList = nullptr;
    SaveItemSelectionResponse* m_pResponse = nullptr;
    BasePageLoaderWrapper* m_pLoader = nullptr;
    IItemSelectionUIView* m_pView = nullptr;
    IItemSelectionUIOptions* m_pOptions = nullptr;
    std::unique_ptr<IItemUIConverter, ConverterDeleter> m_pConverter;
    // The package the converter was made for.
    ZUN::CObjectId m_oConverterPackage;
    State m_eState = kStateNew;
    CXR_ZPlayer* m_pPageOwner = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
    ItemDetailRows m_details;
    std::vector<Package> m_packages; // by package id
    std::vector<Page> m_pages;       // by page id
};

} // namespace SaveGame
