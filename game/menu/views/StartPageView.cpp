#include "game/menu/views/StartPageView.h"

#include "libs/plixplayer/InputMng.h"

bool StartPageView::OnInputRelease(const SInputMessage& message)
{
    const int code = message.code;
    if ((code == CXR_ZInputMng::kButtonOk || code == CXR_ZInputMng::kButtonStart) && FindWidget(kStartButton)) {
        SendEventToController("SELECT_PAD", ZUN::GVariant::FromInt(message.pad));
        return false;
    }
    if (code == CXR_ZInputMng::kButtonBack) SendEventToController("QUIT_REQUEST", ZUN::GVariant::FromInt(0));
    return View::OnInputRelease(message);
}

