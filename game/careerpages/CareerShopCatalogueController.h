// The catalogue beside a career shop's buy page, on the same screen: the focused item and
// the one a page turn leads to as two catalogue pages (CareerShopCatalogue), over the same
// list as the buy page, built the same way at activation so that an index means the same
// item on both. The items' pictures are loaded round the one on view by a sliding window
// over the page's textures (one shown, one kept on each side, a picture released before the
// next loads, no wrap). The buy page drives it by the two actions of the provider named
// after the class: init (an item index: that item on view, the next beside it) and scroll
// (forward, index: a turn from that item towards its neighbour, played on the page's clip
// "MOV_catalog"); the clip's "FRM_switch_ffw" and "FRM_switch_rew" end the turn.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerShopCatalogue.h"
#include "game/careerpages/CareerShopItems.h"

class SlidingWindow;
namespace UI {
class TextureManagerBrowser;
} // namespace UI

inline constexpr ZUN::TypeDescriptor kCareerShopCatalogueControllerType{"CareerShopCatalogueController",
                                                                       &ViewController::kType};

class CareerShopCatalogueController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopCatalogueControllerType;

    CareerShopCatalogueController(CareerShopItems::Goods goods, Widgets::View* page,
                                  ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                                  CMacroController* owner);
    ~CareerShopCatalogueController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The provider the buy page of those goods finds the catalogue by (its class name) and
    // the names of its two actions.
    static const char* GetProviderName(CareerShopItems::Goods goods);
    static const char* GetInitActionName(CareerShopItems::Goods goods);
    static const char* GetScrollActionName(CareerShopItems::Goods goods);

    // Builds the list and its pictures, the window on the first item (forced); nothing
    // without the shop providers and the player's choices.
    void OnActivate() override;
    // Kept on the screen into the next state (the page beside it is made again there and
    // builds its list anew): the list and its pictures are built again as on activation, so
    // that an index still means the same item on both.
    void OnRebind() override;
    // The end of a page turn ("FRM_switch_ffw", "FRM_switch_rew"): the pages swap.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // The init and scroll actions; the base's otherwise.
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override;

    CareerShopItems::Goods GetGoods() const { return m_eGoods; }
    const std::vector<ZUN::CObjectId>& GetItems() const { return m_aItems; }
    const std::vector<std::string>& GetPictures() const { return m_aPictures; }
    const CareerShopCatalogue& GetCatalogue() const { return m_Catalogue; }
    const SlidingWindow& GetWindow() const { return *m_pWindow; }
    // How many times the list was built (each activation, each return of the kept page).
    uint32_t GetBuilds() const { return m_uBuilds; }
    // The clips started on the page (a page turn each), for the run report.
    uint32_t GetTurnsStarted() const { return m_uTurns; }

protected:
    // The car catalogue's category (null: every category).
    ZUN::CObjectId m_oCategory;

private:
    // The list as the buy page builds it, with the pictures; nothing without the providers.
    void Build();
    void Init(int32_t index);
    void Scroll(bool forward, int32_t index);
    // Both pages from the list, then the window on the item on view (not forced).
    void Refill();

    CareerShopItems::Goods m_eGoods;
    CareerShopCatalogue m_Catalogue;
    std::vector<ZUN::CObjectId> m_aItems;
    std::vector<std::string> m_aPictures;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
    Widgets::Action m_Init;
    Widgets::Action m_Scroll;
    uint32_t m_uTurns = 0;
    uint32_t m_uBuilds = 0;
};
