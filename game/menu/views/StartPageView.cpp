/*
 * Turns button releases and the movie's entry label into controller events, and switches the
 * movie's navigation between hearing every pad and hearing its own. BindDataRequesters opens it to
 * every pad, and the release that chooses a pad closes it again. Without a movie, NavigationOf
 * gives null and only the events remain.
 */
#include "game/menu/views/StartPageView.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/widget/ActionController.h"

namespace {

CXR_ZNavigationMng* NavigationOf(Widgets::View& view)
{
    CXR_ZFlashFile* movie = view.GetMovie();
    return movie ? movie->GetNavigationMng() : nullptr;
}

} // namespace

void StartPageView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    View::BindDataRequesters(context);
    if (CXR_ZNavigationMng* navigation = NavigationOf(*this)) {
        // The reset has to come first: it is the same call that ends listening to every pad once
        // one is chosen, so afterwards it would undo the next line.
        navigation->ResetPads();
        navigation->SetEnabledOnlyPad(-1, false);
    }
}

int32_t StartPageView::OnFrameLabel(const char* label)
{
    if (label && PlixName::EqualNoCase(label, kEnterLabel))
        if (Widgets::IActionController* controller = GetController())
            controller->SendEvent(kEnterLabel, ZUN::GVariant(), ZUN::CObjectId());
    return View::OnFrameLabel(label);
}

bool StartPageView::OnInputRelease(const SInputMessage& message)
{
    const int code = message.code;
    // Without a start button these two codes fall through to the base like other releases.
    if ((code == CXR_ZInputMng::kButtonOk || code == CXR_ZInputMng::kButtonStart) && FindWidget(kStartButton)) {
        SendEventToController("SELECT_PAD", ZUN::GVariant::FromInt(message.pad));
        // The pad is chosen: from now on the page hears the menus' own pads only.
        if (CXR_ZNavigationMng* navigation = NavigationOf(*this)) navigation->ResetPads();
        return false;
    }
    if (code == CXR_ZInputMng::kButtonBack) SendEventToController("QUIT_REQUEST", ZUN::GVariant::FromInt(0));
    return View::OnInputRelease(message);
}

