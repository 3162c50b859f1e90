// Shows and removes the loading page that covers the screen while a race or a menu loads.
// The loading-page states ask it to open a page, the page's view tells it when its exit has
// played, and observers learn of each step: 0 page opened, 3 closing begun, 4 exit played,
// 5 page released.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"

class CMacroController;

class CXR_LoadingManager : public IObject {
public:
    enum ENotification : int32_t { kPageOpened = 0, kClosingBegun = 3, kExitPlayed = 4, kPageReleased = 5 };

    // What the opening state asks for.
    struct PageDescription {
        ZUN::CObjectId m_oPageId;
        // The empty id: the page has no controller.
        ZUN::CObjectId m_oControllerId;
        uint8_t m_bMovieFlag = 0;
        uint8_t m_bReleasePrevious = 0;
    };

    // The loading page as the manager drives it; the page factory makes it.
    class Page {
    public:
        virtual ~Page() = default;
        virtual void SetMovieFlag(uint8_t flag) = 0;
        // Starts the page's exit animation.
        virtual void PlayExit() = 0;
        // Makes the page's controller of that class and attaches it, sending it "REFRESH";
        // false when there is no such controller.
        virtual bool AttachController(const ZUN::CObjectId& controllerId, CMacroController* controller) = 0;
        // Detaches and deletes the controller.
        virtual void ReleaseController() = 0;
    };
    // Builds a page by its id; null when it cannot be built. Owned by the caller.
    using PageFactory = Page* (*)(const ZUN::CObjectId& pageId);

    // Makes the one manager (kept in the global).
    static CXR_LoadingManager* Create();
    static CXR_LoadingManager* GetInstance();
    // Deletes the one manager (the program's end and tests).
    static void Destroy();
    // The hook pages come through; null: no page can be built yet.
    static void SetPageFactory(PageFactory factory);

    CXR_LoadingManager() = default;
    ~CXR_LoadingManager() override;

    // Returns the open mark; does nothing while a page is already opening or shown.
    bool OpenPage(const PageDescription& description, CMacroController* controller);
    void BeginClose();
    void OnExitPlayed();
    // Lets the page go once closing has begun; does nothing while the page is open.
    void ReleasePage();
    void ReleaseAndNotify();

    bool IsOpen() const { return m_bOpen; }
    Page* GetPage() const { return m_pPage; }
    bool HasController() const { return m_bController; }

private:
    bool m_bOpen = false;
    bool m_bSecondMark = false;
    Page* m_pPage = nullptr;
    bool m_bController = false;
};
