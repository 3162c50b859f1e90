// Text keys asked for that no dictionary holds: each is told once (to the report receiver,
// see ReportSink), by its name when a text entry was made from the name, else by its id.
// A player would otherwise see a blank title with no word of why. Any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class MissingTextKeys {
public:
    // Names remembered for their ids, and missing keys kept; later ones are still told once
    // each while the kept list has room, then only counted.
    static constexpr size_t kMaxNames = 65536;
    static constexpr size_t kMaxKept = 1024;

    // Remembers the name of a key, so that a missing one is told by its name.
    static void NoteName(const char* name);
    // A look-up of the key found nothing: told the first time (`where` says who asked).
    static void Report(const ZUN::CObjectId& id, const char* where = nullptr);
    // The missing keys told, oldest first ("PRESS_START", or "#0123456789abcdef").
    static std::vector<std::string> Get();
    static void Clear();
    // The key's remembered name, or "#" and its id in hexadecimal.
    static std::string NameOf(const ZUN::CObjectId& id);
};
