/*
 * Passes a menu bar's restored selection on to the controller.
 */
#include "game/menu/views/StaticBarSelectionView.h"

#include "libs/widget/MenuBar.h"
#include "platform/engine/Variant.h"

StaticBarSelectionView::StaticBarSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StaticMenuBarView(movie, name, parent)
{
}

void StaticBarSelectionView::ReadInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    // The base reads first because that restores the bar's selection; asked earlier, the bar would
    // still give the index it had before.
    StaticMenuBarView::ReadInternalPackage(package);
    if (!GetController()) return;
    const auto* bar = dynamic_cast<const Widgets::MenuBar*>(FindPlugin("MenuBar"));
    if (bar) SendEventToController(kSelectionEvent, ZUN::GVariant::FromInt(bar->GetSelectedIndex()));
}
