// The game manual: a book of page pictures from the database's manual list, turned left and
// right. Only the current page and two on each side keep their pictures loaded, through a
// sliding window over the page's textures. Publishes "Controller" ("CurrentPage" from 0,
// "NumPages") and "Controller.Manual" (each page's picture and its number from 1).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class SlidingWindow;
namespace UI {
class TextureManagerBrowser;
}

class GameManualController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameManualControllerType;
    static constexpr const char* kManualName = "Controller.Manual";
    // Pages kept loaded on each side of the current one.
    static constexpr int32_t kPagesAround = 2;

    GameManualController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                         CMacroController* owner);
    ~GameManualController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "BACK", "SCROLL_LEFT", "SCROLL_RIGHT", "GOTO_FIRST".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The pages afresh from the database's manual list.
    virtual void FillPages();

    const DataView::GameManual& GetManual() const { return m_manual; }
    int32_t GetCurrentPage() const { return m_iCurrentPage; }
    int32_t GetPageCount() const { return m_iNumPages; }
    // The window over the pages (its covered range is what stays loaded).
    const SlidingWindow& GetWindow() const { return *m_pWindow; }

    ZUN_METADATA_DECLARE(GameManualController);

private:
    void TurnTo(int32_t page);

    DataView::GameManual m_manual;
    int32_t m_iCurrentPage = 0;
    int32_t m_iNumPages = 0;
    std::unique_ptr<SlidingWindow> m_pWindow;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::vector<std::string> m_aPictureNames; // kept for the pages' "PageDDS"
    std::vector<std::vector<std::string>> m_aTextureNames;
    FrontEnd::PublishedNames m_published;
};
