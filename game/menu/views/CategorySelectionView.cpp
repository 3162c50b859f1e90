// The car category page's brand tiles, filled from the brand data view.
#include "game/menu/views/CategorySelectionView.h"

#include <cstdio>

#include "game/dataviews/CategorySelectionDataView.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DataViewSource.h"
#include "libs/widget/PageFactory.h"

CategorySelectionView::CategorySelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void CategorySelectionView::OnShow()
{
    View::OnShow();
    // Release comes first so that showing the page again begins with new slots rather than those
    // of the last showing.
    m_oPictures.Release();
    m_oPictures.Init();
    m_oPictures.SetOwner(this);
    Widgets::Widget* clip = FindWidget(kTileClip);
    for (size_t tile = 0; tile < kTiles; ++tile) {
        char name[24];
        std::snprintf(name, sizeof name, "IMG_brand_%02u", unsigned(tile));
        // Without the clip, or with a child missing or not a bitmap, the entry is null, which is
        // why later code tests a tile before using it.
        m_apTiles[tile] = clip ? dynamic_cast<Widgets::Bitmap*>(clip->FindChild(name)) : nullptr;
        if (m_apTiles[tile]) m_apTiles[tile]->SetVisible(false);
        m_oPictures.SetImages(tile, m_apTiles[tile], nullptr);
    }
    // Forgetting the old names makes ShowBrands load the pictures again even for an unchanged
    // category. An empty list still equals the cleared one, and the tiles are already hidden then.
    m_aNames.clear();
    m_uiShown = 0;
}

void CategorySelectionView::OnDetach()
{
    m_oPictures.Release();
    View::OnDetach();
}

void CategorySelectionView::Update(float dt)
{
    View::Update(dt);
    using Widgets::Descriptors::CPageFactory;
    CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
    Widgets::Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr;
    auto* brands = source ? dynamic_cast<DataView::CategorySelectionDataView*>(
                                source->GetDataView(DataView::CategorySelectionDataView::ClassId()))
                          : nullptr;
    if (!brands) return;
    std::vector<std::string> names;
    for (size_t row = 0; row < brands->Images.GetCount(); ++row) {
        const char* name = brands->Images[row].Get();
        // An unnamed row still gets an entry, so a name that arrives later makes the list differ
        // from the last one.
        names.emplace_back(name ? name : "");
    }
    ShowBrands(names);
}

void CategorySelectionView::ShowBrands(const std::vector<std::string>& names)
{
    // Update comes here on every call that finds the data view; this comparison keeps the pictures
    // from being loaded again each time.
    if (names == m_aNames) return;
    m_aNames = names;
    m_uiShown = 0;
    for (const std::string& name : names) {
        // With the rows "a", "" and "b", "a" goes to tile 0, the empty row is passed over and "b"
        // goes to tile 1; tiles 2 to 5 are then hidden. Names left once six tiles are filled are
        // dropped.
        if (name.empty() || m_uiShown == kTiles) continue;
        // A picture the movie cannot load leaves no empty tile: the next brand takes it.
        m_oPictures.Show(m_uiShown, name.c_str());
        if (GetShownPicture(m_uiShown).empty()) continue;
        if (m_apTiles[m_uiShown]) m_apTiles[m_uiShown]->SetVisible(true);
        ++m_uiShown;
    }
    for (size_t tile = m_uiShown; tile < kTiles; ++tile) {
        m_oPictures.Show(tile, "");
        if (m_apTiles[tile]) m_apTiles[tile]->SetVisible(false);
    }
}
