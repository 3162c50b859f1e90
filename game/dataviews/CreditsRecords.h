// The credits page's rows: each row of "Data/credits.xml" with its depth, colour and the
// pictures it starts or stops when it crosses the middle of the page; and the window of rows
// the page shows, a row or null (a blank row) per line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

// "PictureStart" shows the texture `image` (a name of the UI texture manager, never a path)
// in the widget `where`; "PictureStop" hides `where`.
struct CreditsPictureAction {
    enum Kind : int32_t { kStart = 0, kStop = 1 };
    Kind kind = kStart;
    std::string image;
    std::string where;
};

struct CreditsRow {
    // The most characters a row's literal text keeps, and of a text id's name.
    static constexpr size_t kMaxTextLength = 127;
    static constexpr size_t kMaxIdLength = 64;
    static constexpr const char* kDefaultColor = "Default";

    CreditsRow() { Actions.reserve(2); }

    // The row's literal text, trimmed of spaces, tabs and line ends at both ends and cut to
    // 127 characters; empty text leaves the entry as it is.
    void SetText(std::u16string_view text);

    TextLib::TextEntry Text;
    int32_t Hierarchy = 0;
    std::string Color = kDefaultColor;
    std::vector<CreditsPictureAction> Actions;
    ZUN_METADATA_DECLARE(CreditsRow);
};

// The rows on the page, line by line from the top; null for a blank line.
struct CreditsRowsListPtr {
    ZUN::CGrowableArray<CreditsRow*> RowPtr;
    ZUN_METADATA_DECLARE(CreditsRowsListPtr);
};
