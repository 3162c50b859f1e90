/*
 * Describes the credits rows to the reflection and tidies a row's literal text. Only Text and
 * Hierarchy of a row are registered, so Color and Actions can be reached from C++ alone.
 */
#include "game/dataviews/CreditsRecords.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(CreditsRow, "CreditsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Text", &CreditsRow::Text);
    c.Member("Hierarchy", &CreditsRow::Hierarchy);
}

ZUN_METADATA_DEFINE(CreditsRowsListPtr, "CreditsRowsListPtr")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RowPtr", &CreditsRowsListPtr::RowPtr);
}

void CreditsRow::SetText(std::u16string_view text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return;
    // The cut follows the trimming, so leading blanks do not use up the limit.
    Text.SetText(text.substr(0, kMaxTextLength));
}
