/*
 * Posts the keyboard dialog with texts looked up in the dictionaries and returns the answer's text
 * joined to its label. The property setters store just a text name and index, so the lookup
 * happens at each showing.
 */
#include "game/flow/states/InternalVirtualKeyboardDialogState.h"

#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"

namespace {

void ReadTextName(const PropertyStringList64& fields, ZUN::TString& o_name, uint32_t& o_index)
{
    o_name = fields.Count() > 0 ? ZUN::TString(fields[0].c_str()) : ZUN::TString();
    // Both outputs are written on every call, so "NAME" alone sets the index to 0 even if an
    // earlier value had one.
    o_index = fields.Count() > 1 ? PropertyValueListDetail::ReadUnsigned(fields[1].c_str()) : 0;
}

ZUN::TWString DictionaryText(const ZUN::TString& name, uint32_t index)
{
    // An unset name, a missing text manager and a text not found all end as an empty string.
    if (name.empty()) return {};
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* text = texts ? texts->GetText(name.c_str(), index) : nullptr;
    return text ? ZUN::TWString(text) : ZUN::TWString();
}

} // namespace

void InternalVirtualKeyboardDialogState::SetTitle(const PropertyStringList64& fields)
{
    ReadTextName(fields, m_titleName, m_uiTitleIndex);
}

void InternalVirtualKeyboardDialogState::SetText(const PropertyStringList64& fields)
{
    ReadTextName(fields, m_textName, m_uiTextIndex);
}

void InternalVirtualKeyboardDialogState::ShowDialog()
{
    DialogManager::DialogParams params;
    params.Set("Title", ZUN::GVariant::FromWideText(DictionaryText(m_titleName, m_uiTitleIndex)));
    params.Set("Text", ZUN::GVariant::FromWideText(DictionaryText(m_textName, m_uiTextIndex)));
    params.Set("Desc", ZUN::GVariant::FromWideText(u""));
    params.Set("MaxLenText", ZUN::GVariant::FromInt(int32_t(m_uiMaxTextLength)));
    Post(ZUN::CObjectId(kDialog), params);
}

void InternalVirtualKeyboardDialogState::OnAnswer(const char* label)
{
    InternalDialogState::OnAnswer(LabelWithAnswerText(label).c_str());
}
