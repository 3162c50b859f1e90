// Fuzz entry: any bytes as the credits file. A refused file must say why and leave the
// credits as they were; an accepted one keeps to the limits (rows, depth, picture actions),
// a positive row time and pictures named by texture name, never by path.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/menu/controllers/CreditsController.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int serial = 0;
    const std::string name = "Fuzz/credits" + std::to_string(serial++) + ".xml";
    if (!PutXmlDocument(name.c_str(), data, size)) return 0;
    CreditsController::Credits credits;
    credits.rowScrollingTime = 7.0f;
    std::string error;
    if (!CreditsController::LoadCredits(name.c_str(), credits, &error)) {
        if (error.empty() || !credits.rows.empty() || credits.rowScrollingTime != 7.0f) __builtin_trap();
        return 0;
    }
    if (!error.empty() || credits.rows.size() > CreditsController::kMaxRows) __builtin_trap();
    if (!std::isfinite(credits.rowScrollingTime) || credits.rowScrollingTime <= 0.0f) __builtin_trap();
    for (const CreditsRow& row : credits.rows) {
        if (row.Hierarchy < 0 || row.Hierarchy >= CreditsController::kMaxDepth || row.Color.empty()) __builtin_trap();
        if (row.Actions.size() > CreditsController::kMaxActions) __builtin_trap();
        if (row.Text.HasLiteralText() && row.Text.GetLiteralText().size() > CreditsRow::kMaxTextLength) __builtin_trap();
        for (const CreditsPictureAction& action : row.Actions)
            if (action.where.empty() ||
                (action.kind == CreditsPictureAction::kStart &&
                 (action.image.empty() || action.image.find_first_of("/\\:") != std::string::npos)))
                __builtin_trap();
    }
    return 0;
}
