/*
 * Connects the catalogue to its page: activation builds the item list and a matching list of
 * pictures, which a sliding window loads through a browser over the movie's textures. The init and
 * scroll actions, handed out by name, move the catalogue's indices. Each such move, and the swap
 * that ends a turn, goes through Refill, which publishes both pages and brings the window along.
 * Items and pictures share one index, so they are rebuilt together.
 */
#include "game/careerpages/CareerShopCatalogueController.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerBrowser.h"

namespace {

// The picture a catalogue page shows of the item; empty for an item the database lacks.
std::string PictureOf(CareerShopItems::Goods goods, const ZUN::CObjectId& item)
{
    // An unknown item yields an empty string instead of being left out, which keeps the picture
    // list as long as the item list.
    switch (goods) {
    case CareerShopItems::kCars: {
        const DB::CareerVehicle* car = DB::FindCareerVehicle(item);
        return car ? car->m_szPreview : std::string();
    }
    case CareerShopItems::kColors: {
        const DB::CareerColor* colour = DB::FindCareerColor(item);
        return colour ? colour->m_szIcon : std::string();
    }
    case CareerShopItems::kLiveries: {
        const DB::CareerLivery* livery = DB::FindCareerLivery(item);
        return livery ? livery->m_szIcon : std::string();
    }
    }
    return std::string();
}

// The names a kind of goods goes by: its catalogue's provider and the catalogue's two actions.
struct GoodsNames {
    const char* provider;
    const char* init;
    const char* scroll;
};

// The pointers refer to string literals, so the static getters can hand them on after the struct
// is gone.
GoodsNames NamesOf(CareerShopItems::Goods goods)
{
    switch (goods) {
    case CareerShopItems::kCars: return {"CareerShopCarController", "CarShopInit", "CarShopScroll"};
    case CareerShopItems::kColors: return {"CareerShopColorController", "ColorShopInit", "ColorShopScroll"};
    case CareerShopItems::kLiveries: return {"CareerShopLiveryController", "LiveryShopInit", "LiveryShopScroll"};
    }
    return {"", "", ""};
}

} // namespace

// Without a page, a movie or its texture manager there is no browser, and the window is given a
// null listener.
CareerShopCatalogueController::CareerShopCatalogueController(CareerShopItems::Goods goods, Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_eGoods(goods), m_Catalogue(goods),
      m_pWindow(std::make_unique<SlidingWindow>())
{
    CXR_ZFlashFile* movie = page ? page->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr) {
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
        // Passed by address: Build refills this same vector, and the names are not handed over
        // again.
        m_pBrowser->SetNames(&m_aPictures);
    }
    // The picture on view with one on each side; one goes before the next comes.
    m_pWindow->InitWithListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, 1, 1);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    // Holds `this`, so the action is usable only while the controller lives. A call without
    // arguments is ignored.
    m_Init.run = [this](const Widgets::ActionArguments& values) {
        if (!values.empty()) Init(values[0].GetInt());
    };
    m_Scroll.run = [this](const Widgets::ActionArguments& values) {
        // The count is checked before either value is read; a shorter list does nothing.
        if (values.size() >= 2) Scroll(values[0].GetBool(), values[1].GetInt());
    };
}

// Defined here because unique_ptr needs the complete types that the header only forward-declares.
// Members go in reverse order of declaration: the window, then the browser, then the pictures it
// names. Keep that field order.
CareerShopCatalogueController::~CareerShopCatalogueController()
{
    // The window stops calling the browser before either goes.
    m_pWindow->SetListener(nullptr);
}

const char* CareerShopCatalogueController::GetProviderName(CareerShopItems::Goods goods)
{
    return NamesOf(goods).provider;
}

const char* CareerShopCatalogueController::GetInitActionName(CareerShopItems::Goods goods)
{
    return NamesOf(goods).init;
}

const char* CareerShopCatalogueController::GetScrollActionName(CareerShopItems::Goods goods)
{
    return NamesOf(goods).scroll;
}

// The names depend on the goods: a car catalogue answers to "CarShopScroll" but passes
// "ColorShopScroll" on to the base.
const Widgets::Action& CareerShopCatalogueController::GetParameterById(const ZUN::CObjectId& id) const
{
    if (id.IsEqual(ZUN::CObjectId(GetInitActionName(m_eGoods)))) return m_Init;
    if (id.IsEqual(ZUN::CObjectId(GetScrollActionName(m_eGoods)))) return m_Scroll;
    return ViewController::GetParameterById(id);
}

void CareerShopCatalogueController::OnActivate() { Build(); }

void CareerShopCatalogueController::OnRebind() { Build(); }

// Leaves the catalogue's indices and the data view alone; they change with the next init or scroll
// action or at the end of a turn.
void CareerShopCatalogueController::Build()
{
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    // Checked before anything is changed, so a missing module leaves the earlier list in place.
    // The player's choices only have to exist; their content is not read here.
    if (!buyable || !unlockable || !FrontEnd::GetModule<IPlayerChoices>(*this)) return;
    m_aItems = CareerShopItems::Collect(m_eGoods, m_oCategory, buyable, unlockable);
    m_aPictures.clear();
    for (const ZUN::CObjectId& item : m_aItems) m_aPictures.push_back(PictureOf(m_eGoods, item));
    m_pWindow->SetItemCount(uint32_t(m_aPictures.size()));
    // Forced, unlike the move in Refill: after a rebuild, index 0 can stand for another picture
    // than before.
    if (!m_aPictures.empty()) m_pWindow->MoveTo(0, true);
    ++m_uBuilds;
}

void CareerShopCatalogueController::Init(int32_t index)
{
    m_Catalogue.Init(index, m_aItems.size());
    Refill();
}

void CareerShopCatalogueController::Scroll(bool forward, int32_t index)
{
    m_Catalogue.Scroll(forward, index, m_aItems.size());
    // Runs before the clip is started, so that the second page is filled and marked as shown when
    // the turn begins.
    Refill();
    // The turn plays on the page's own clip: forward from its start, backward from its
    // turned-over frame.
    Widgets::View* page = GetPage();
    // Without a page the data has still been refilled, but no turn is played or counted.
    if (!page) return;
    static const ZUN::CObjectId kPlay("PlayAction");
    static const ZUN::CObjectId kGoToLabel("GoToLabelAction");
    if (forward)
        page->GetParameterById(kPlay)({ZUN::GVariant::FromText("MOV_catalog")});
    else
        page->GetParameterById(kGoToLabel)({ZUN::GVariant::FromText("MOV_catalog"), ZUN::GVariant::FromText("FRM_turn_page")});
    ++m_uTurns;
}

void CareerShopCatalogueController::Refill()
{
    // Imperial units need the module present and its kilometre setting off; with no options module
    // the text is metric.
    const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
    m_Catalogue.Fill(m_aItems, FrontEnd::GetModule<ICareerBuyableItemsModule>(*this),
                     FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this),
                     options && !options->GetKMSpeedUnitActive());
    // During a turn the current index is still the item being left, so the window moves on only
    // after Swap. The test also covers an empty list.
    if (m_Catalogue.GetCurrentIndex() < m_aPictures.size()) m_pWindow->MoveTo(int32_t(m_Catalogue.GetCurrentIndex()), false);
}

void CareerShopCatalogueController::HandleAction(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&)
{
    if (!name) return;
    // Both directions end alike, since Swap needs no direction. The second Refill publishes the
    // exchanged pages and hides the second one.
    if (FrontEnd::EventIs(name, "FRM_switch_ffw") || FrontEnd::EventIs(name, "FRM_switch_rew")) {
        m_Catalogue.Swap();
        Refill();
    }
}
