// What a save-slot header describes: the game mode's configuration, which writes the facts
// of the game in progress into the header just before the header is saved.
#pragma once

namespace SaveGame {

class BaseSaveHeader;

class ISaveHeaderSource {
public:
    virtual ~ISaveHeaderSource() = default;
    // The header's facts of the game in progress (the date is the header's own); a header
    // of a kind the source does not describe is left as it is.
    virtual void FillSaveHeader(BaseSaveHeader& header) const = 0;
};

} // namespace SaveGame
