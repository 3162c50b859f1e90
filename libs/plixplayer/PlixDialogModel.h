// One dialog movie of a family, as the options file describes it: the movie's name, the
// box and font of its main text and how many buttons it has. Dialogs are shown in the
// smallest model of their family that fits their text and buttons.
#pragma once
#include <cstdint>
#include <string>

class CXR_ZFontMng;
class TextDictionarySet;
namespace TextLib {
class TextEntry;
}

class PlixDialogModel {
public:
    enum Alignment : int32_t { kLeft = 0, kCentred = 1, kRight = 2, kTop = 3, kBottom = 4 };

    std::string m_szName;
    std::string m_szMainTextFont;
    uint32_t m_uiButtonCount = 0;
    uint32_t m_uiMainTextWidth = 0;
    uint32_t m_uiMainTextHeight = 0;
    bool m_bHasTextBox = false;
    bool m_bHasButtonCount = false;
    int32_t m_iHAlign = kLeft;
    int32_t m_iVAlign = kTop;

    // Whether `buttons` buttons and the text (its placeholders from `params`) fit this
    // model: too few buttons never fit; a model without a text box takes any text; a font
    // the manager does not hold fits nothing.
    bool Fits(const TextLib::TextEntry& text, const TextLib::TextEntry* params, uint32_t buttons,
              CXR_ZFontMng* fonts, TextDictionarySet* dictionaries) const;

    // The first model of the family that fits, else its last; null for a family never read
    // or one read without models.
    static const PlixDialogModel* PickModel(const TextLib::TextEntry& text, uint32_t buttons, const char* family,
                                            const TextLib::TextEntry* params, CXR_ZFontMng* fonts,
                                            TextDictionarySet* dictionaries);
};
