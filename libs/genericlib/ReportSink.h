// Where the menus' libraries send what the person running the game should be told about
// data they refused or mended: a page or descriptor file, a movie, a menu flow, a text key.
// The program prints each line on the error output and lists them in its report; with no
// receiver set (tests, tools) a line goes nowhere but the library's own list.
#pragma once
#include <string>

class ReportSink {
public:
    // `source` names who speaks ("page factory", "movie", "menu flow", "texts").
    using Receiver = void (*)(const char* source, const std::string& text);
    // The receiver for the whole process; null sends nothing. Main thread only.
    static void SetReceiver(Receiver receiver);
    static Receiver GetReceiver();
    static void Send(const char* source, const std::string& text);
};
