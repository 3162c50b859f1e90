// Fuzz entry: any bytes as "Settings.dat". The repaired record needs no further repair, and
// every account field holds a terminated text or none.
#include "startdeck/core/LauncherSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LauncherSettings record;
    Startdeck::MakeFreshSettings(record);
    Startdeck::DeserializeSettings(data, size, record);
    std::vector<std::string> notes;
    Startdeck::ValidateSettings(record, notes);
    notes.clear();
    if (!Startdeck::ValidateSettings(record, notes)) std::abort();
    for (const InvertedText* f : {&record.accountNick, &record.accountEmail, &record.accountPassword}) {
        bool unterminated = false;
        const Startdeck::AccountText text = Startdeck::DecodeInvertedText(*f, &unterminated);
        if (unterminated || text.size() > Startdeck::AccountText::kMaxLength) std::abort();
    }
    if (Startdeck::SerializeSettings(record).size() != Startdeck::kSettingsFileSize) std::abort();
    return 0;
}
