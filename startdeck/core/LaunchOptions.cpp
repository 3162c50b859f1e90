// Reading the launcher's start-up switches from the command line.
#include "startdeck/core/LaunchOptions.h"

#include "startdeck/core/DecimalText.h"

#include "platform/engine/String.h"

namespace Startdeck {

namespace {

std::optional<int> LanguageFromText(const std::string& text)
{
    // The nullptr entries pad the shorter rows and are skipped below. The French name is split
    // into two literals because a hex escape swallows every hex digit after it, and the "a" of
    // "ais" is one.
    static const struct {
        int id;
        const char* names[4];
    } kNames[] = {
        {9, {"9", "en", "english", nullptr}},
        {12, {"12", "fr", "french", "fran\xC3\xA7" "ais"}},
        {16, {"16", "it", "italian", "italiano"}},
        {7, {"7", "de", "german", "deutsch"}},
        {10, {"10", "es", "spanish", "espa\xC3\xB1ol"}},
    };
    for (const auto& l : kNames)
        for (const char* n : l.names)
            if (n && ZUN::EqualsNoCaseAscii(n, text)) return l.id;
    return std::nullopt;
}

std::optional<unsigned> SmallNumber(const std::string& text)
{
    const std::optional<uint64_t> v = ParseDecimalDigits(text, 5);
    return v ? std::optional<unsigned>(unsigned(*v)) : std::nullopt;
}

} // namespace

// Makes one pass and collects problems instead of stopping at the first, so the player sees them
// together. A repeated switch overwrites the earlier one: "--windowed --fullscreen" ends with
// windowed false.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args)
{
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) continue;
        const size_t eq = arg.find('=');
        // Without a '=', eq is npos and substr returns the whole argument.
        const std::string name = arg.substr(0, eq);
        const bool takesValue = name == "--language" || name == "--resolution" || name == "--vsync";
        const bool isFlag = name == "--windowed" || name == "--fullscreen" || name == "--defaults" || name == "--quit" ||
                            name == "--no-window";
        // Anything else belongs to the game program, which shares the command line.
        if (!takesValue && !isFlag) continue;
        if (isFlag) {
            // Even an empty value counts here: "--quit=" is a problem and does not quit.
            if (eq != std::string::npos) {
                o.problems.push_back(name + " takes no value (\"" + arg + "\" was given)");
                continue;
            }
            // The last else stands for --quit, so a new name added to isFlag needs its own branch
            // here or it would set quit.
            if (name == "--windowed") o.windowed = true;
            else if (name == "--fullscreen") o.windowed = false;
            else if (name == "--defaults") o.defaults = true;
            else if (name == "--no-window") o.noWindow = true;
            else o.quit = true;
            continue;
        }
        std::string value;
        // "--language=" gives an empty value and does not look at the next argument. In the
        // separate form ++i consumes that argument, so the loop does not visit it again.
        if (eq != std::string::npos) value = arg.substr(eq + 1);
        else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
        if (value.empty()) {
            o.problems.push_back(name + " needs a value");
            continue;
        }
        if (name == "--vsync") {
            if (value == "0" || value == "1") o.vsync = value == "1";
            else o.problems.push_back("--vsync=" + value + " is 0 or 1");
            continue;
        }
        if (name == "--language") {
            if (auto id = LanguageFromText(value)) o.languageId = *id;
            else o.problems.push_back("--language=" + value + " is not offered (en, fr, it, de, es)");
            continue;
        }
        // "1280x720" splits at position 4 into "1280" and "720". Without an x both halves are
        // nullopt, and width and height are only ever set together.
        const size_t x = value.find_first_of("xX");
        auto w = x == std::string::npos ? std::nullopt : SmallNumber(value.substr(0, x));
        auto h = x == std::string::npos ? std::nullopt : SmallNumber(value.substr(x + 1));
        if (w && h && *w > 0 && *h > 0) {
            o.width = *w;
            o.height = *h;
        } else {
            o.problems.push_back("--resolution=" + value + " is not of the form WIDTHxHEIGHT");
        }
    }
    return o;
}

} // namespace Startdeck
