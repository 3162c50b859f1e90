// Reading the launcher's start-up switches from the command line.
#include "startdeck/core/LaunchOptions.h"

#include "startdeck/core/DecimalText.h"
#include "startdeck/core/FileStore.h"

#include "platform/engine/String.h"

namespace Startdeck {

namespace {

std::optional<int> LanguageFromText(const std::string& text)
{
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

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args)
{
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg, value;
        bool hasValue = false;
        size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (!hasValue && i + 1 < args.size()) {
                value = args[++i];
                hasValue = true;
            }
            return hasValue;
        };
        if (name == "--language") {
            if (!takeValue()) {
                o.problems.push_back("--language needs a value");
                continue;
            }
            if (auto id = LanguageFromText(value)) o.languageId = *id;
            else o.problems.push_back("--language=" + value + " is not offered (en, fr, it, de, es)");
        } else if (name == "--resolution") {
            if (!takeValue()) {
                o.problems.push_back("--resolution needs a value");
                continue;
            }
            size_t x = value.find_first_of("xX");
            auto w = x == std::string::npos ? std::nullopt : SmallNumber(value.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : SmallNumber(value.substr(x + 1));
            if (w && h && *w > 0 && *h > 0) {
                o.width = *w;
                o.height = *h;
            } else {
                o.problems.push_back("--resolution=" + value + " is not of the form WIDTHxHEIGHT");
            }
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--fullscreen") {
            o.windowed = false;
        } else if (arg == "--defaults") {
            o.defaults = true;
        } else if (arg == "--quit") {
            o.quit = true;
        }
    }
    return o;
}

std::vector<std::string> ProcessArguments()
{
    std::vector<uint8_t> bytes;
    std::vector<std::string> args;
    if (ReadWholeFile("/proc/self/cmdline", bytes, 1 << 20, nullptr, nullptr) != ReadResult::Read) return args;
    std::string current;
    bool first = true;
    for (uint8_t b : bytes) {
        if (b != 0) {
            current.push_back(char(b));
            continue;
        }
        if (!first) args.push_back(current);
        first = false;
        current.clear();
    }
    return args;
}

} // namespace Startdeck
