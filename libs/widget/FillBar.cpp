// A gauge that fills.
#include "libs/widget/FillBar.h"

namespace Widgets {

FillBar::FillBar(const char* name) : Widget(name)
{
    m_oFill.SetIdentity();
    LinkMovieObjectChain(&m_oBar);
    LinkMovieObjectChain(&m_oFluid);
    LinkMovieObjectChain(&m_oSize);
}

} // namespace Widgets
