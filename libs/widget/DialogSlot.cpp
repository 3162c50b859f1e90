/*
 * Opens a message dialog's movie in the caller's slot and passes later questions and requests on
 * to that movie's view. OpenDialog picks a model from the main text, choice count and family,
 * loads it on the shared player and hands the description to the view. The functions that take an
 * opened slot look the view up again at each call, so apart from the player pointer no state is
 * kept here.
 */
#include "libs/widget/DialogSlot.h"

#include <atomic>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlixDialogModel.h"
#include "libs/plixplayer/PlixMovieSlot.h"

namespace DialogSlot {

namespace {
std::atomic<CXR_ZPlayer*> g_player{nullptr};
constexpr int32_t kDialogLayer = 3;
const ZUN::CObjectId kFrontRenderSection("FRONT_RENDER_SECTION");
} // namespace

void SetDialogMoviePlayer(CXR_ZPlayer* player) { g_player = player; }
CXR_ZPlayer* GetDialogMoviePlayer() { return g_player; }

bool OpenDialog(PlixMovieSlot& slot, const DialogInfo& info, Widgets::IDialogResponseListener* listener,
                const Widgets::DialogTextParams& params, int32_t option, std::string* why)
{
    slot.Clear();
    // Read once, so the whole call works with the same player even when another thread sets a new
    // one meanwhile.
    CXR_ZPlayer* player = g_player;
    slot.SetPlayer(player);
    const int32_t position = DialogInfo::LayerPositionOf(info.GetLayerCode());
    TextLib::TextEntry paramEntry;
    for (const Widgets::DialogTextParam& p : params) paramEntry.SetParamText(p.name, p.value);
    const PlixDialogModel* model =
        PlixDialogModel::PickModel(info.m_oMainText, uint32_t(info.GetChoiceCount()), info.m_szFamily.c_str(),
                                   &paramEntry, player ? &player->GetFontMng() : nullptr,
                                   player ? &player->GetTextDictionarySet() : nullptr);
    if (!model) {
        if (why) *why = "dialog family \"" + info.m_szFamily + "\" has no movie";
        return false;
    }
    if (!slot.Load(model->m_szName.c_str(), kDialogLayer, position, info.m_iPlayerFlag, kFrontRenderSection,
                   true)) {
        if (why) *why = model->m_szName + ": " + slot.GetLastError();
        return false;
    }
    Widgets::DialogViewBase* view = GetDialogView(slot);
    if (!view) {
        if (why) *why = model->m_szName + ": its view is not a dialog view";
        return false;
    }
    view->Show(info, params, listener, option);
    return true;
}

Widgets::DialogViewBase* GetDialogView(const PlixMovieSlot& slot)
{
    // A null view and a view of another class both come out as null, so the callers need a single
    // test.
    return dynamic_cast<Widgets::DialogViewBase*>(slot.GetView());
}

bool IsDialogClosed(const PlixMovieSlot& slot)
{
    Widgets::DialogViewBase* view = GetDialogView(slot);
    // A slot without a dialog view counts as closed, so code that waits for the end does not hang
    // on a movie that failed to open or is gone. HasDialogResponded follows the same rule.
    return !view || view->IsClosed();
}

bool HasDialogResponded(const PlixMovieSlot& slot)
{
    Widgets::DialogViewBase* view = GetDialogView(slot);
    return !view || view->HasResponded();
}

void DetachDialogResponseListener(const PlixMovieSlot& slot)
{
    if (Widgets::DialogViewBase* view = GetDialogView(slot)) view->DetachResponseListener();
}

void FinishDialog(const PlixMovieSlot& slot, Widgets::IDialogResponseListener* closeListener)
{
    if (Widgets::DialogViewBase* view = GetDialogView(slot)) view->Finish(closeListener);
}

} // namespace DialogSlot
