// A name with a localised text: the parameters of dialogs and of the menu flow's "Param"
// entries.
#pragma once
#include "platform/engine/String.h"

class CTextPair {
public:
    CTextPair() = default;
    CTextPair(const char* name, const char16_t* text);

    const ZUN::TString& GetName() const { return m_name; }
    const ZUN::TWString& GetText() const { return m_text; }

private:
    ZUN::TString m_name;
    ZUN::TWString m_text;
};
