/*
 * Keeps only a reference to the descriptor, which must outlive the view.
 */
#include "game/careerpages/CareerPageView.h"

CareerPageView::CareerPageView(const ZUN::TypeDescriptor& type, CXR_ZFlashFile* movie, const ZUN::TString& name,
                               View* parent)
    : View(movie, name, parent), m_type(type)
{
}
