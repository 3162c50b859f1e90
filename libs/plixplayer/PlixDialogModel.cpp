// Which dialog movie of a family shows a given text with a given number of buttons.
#include "libs/plixplayer/PlixDialogModel.h"

#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/GfxText.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/Rect.h"
#include "libs/text/TextEntry.h"

// Tests the button count first and lays the text out only when the model has a text box.
bool PlixDialogModel::Fits(const TextLib::TextEntry& text, const TextLib::TextEntry* params, uint32_t buttons,
                           CXR_ZFontMng* fonts, TextDictionarySet* dictionaries) const
{
    // The count is a minimum: a model with three buttons serves a question with two.
    if (m_bHasButtonCount && m_uiButtonCount < buttons) return false;
    if (!m_bHasTextBox) return true;
    CXR_ZFont* font = fonts ? fonts->Find(ZUN::CObjectId(std::string_view(CXR_ZFontMng::LookupName(m_szMainTextFont.c_str())))) : nullptr;
    if (!font) return false;
    // Parameters are filled into a copy, so the caller's text stays unchanged for the next model
    // tried.
    TextLib::TextEntry copy(text);
    if (params) copy.CopyParams(*params);
    copy.Resolve(dictionaries);
    const char16_t* shown = copy.GetRawText(dictionaries);
    CXR_ZRect box;
    box.left = 0;
    box.top = 0;
    box.right = float(m_uiMainTextWidth);
    box.bottom = float(m_uiMainTextHeight);
    CXR_ZRect bounds;
    uint32_t count = 0;
    float scale = 1.0f;
    bool fits = CXR_ZGfxText::LayoutText(shown, box, font, m_iVAlign, m_iHAlign, &bounds, nullptr, &count, 1.0f,
                                         &scale);
    // Lines below the box do not fit either.
    if (fits && shown && *shown && bounds.Height() > box.Height() + 0.001f) fits = false;
    // Gives back the font reference; a return added after the null check must do so too.
    font->Release();
    return fits;
}

const PlixDialogModel* PlixDialogModel::PickModel(const TextLib::TextEntry& text, uint32_t buttons,
                                                  const char* family, const TextLib::TextEntry* params,
                                                  CXR_ZFontMng* fonts, TextDictionarySet* dictionaries)
{
    const CXR_ZPlayerCfg::ModelList* models = CXR_ZPlayerCfg::FindDialogFamily(family);
    if (!models || models->empty()) return nullptr;
    for (const PlixDialogModel& model : *models)
        if (model.Fits(text, params, buttons, fonts, dictionaries)) return &model;
    // The list is sorted, so this is the model with the most buttons. It is returned although it
    // does not fit: with models of 1, 2 and 3 buttons, asking for 5 gives the third.
    return &models->back();
}
