// The car category page's brand tiles: a view under the page whose menu bar lists the
// categories. Its clip "MOV_category_sel" holds six tiles "IMG_brand_00" to "IMG_brand_05";
// the highlighted category's car brands (the "CategorySelectionDataView"'s "Images", which
// the category controller fills a brand per row) show on the first tiles, each loaded into
// the view's movie, and the tiles past the category's brands (or of a picture the movie
// cannot load) are hidden, so no empty tile stands on the page. The view reads the shared
// data view at each update rather than observing it: the data view may go before the page.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/ImageTextureSlots.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
} // namespace Widgets

class CategorySelectionView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCategorySelectionViewType;
    static constexpr size_t kTiles = 6;
    static constexpr const char* kTileClip = "MOV_category_sel";

    CategorySelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the tiles, all hidden until a category's brands come.
    void OnShow() override;
    // The brands' pictures let go from the view's movie.
    void OnDetach() override;
    // The base, then the brands of the page's data view when they changed.
    void Update(float dt) override;
    // The brands' picture names, a row each: a tile shows each named one in turn, the tiles
    // past them are hidden; the same names again change nothing.
    void ShowBrands(const std::vector<std::string>& names);

    Widgets::Bitmap* GetTile(size_t tile) const { return tile < kTiles ? m_apTiles[tile] : nullptr; }
    // The brands on show, in their tiles' order.
    size_t GetShownCount() const { return m_uiShown; }
    const std::string& GetShownPicture(size_t tile) const { return m_oPictures.GetSlot(tile).texture; }

private:
    Widgets::Bitmap* m_apTiles[kTiles] = {};
    ImageTextureSlots<kTiles> m_oPictures;
    std::vector<std::string> m_aNames; // the names shown last, a row each
    size_t m_uiShown = 0;
};
