// The launcher's message boxes without a window: a replaceable handler, stderr by default.
#include "startdeck/core/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace Startdeck {

namespace {

// Messages go to the installed handler or, when there is none, to stderr. The handler is one
// object for the whole process, so the mutex guards both its replacement and the copy taken for
// each message.
std::mutex g_messageLock;
MessageHandler g_messageHandler;

} // namespace

void PrintMessageBox(MessageKind kind, const std::string& title, const std::string& text)
{
    const char* tag = kind == MessageKind::Error ? "error" : kind == MessageKind::Warning ? "warning" : "note";
    std::fprintf(stderr, "%s (%s): %s\n", title.c_str(), tag, text.c_str());
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    std::lock_guard<std::mutex> lock(g_messageLock);
    MessageHandler previous = std::move(g_messageHandler);
    g_messageHandler = std::move(handler);
    return previous;
}

void ShowMessageBox(std::string_view text, MessageKind kind, std::string_view title)
{
    // The handler runs from this copy after the lock is released, so it may itself call
    // ShowMessageBox or SetMessageHandler; the mutex is not recursive.
    MessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_messageLock);
        handler = g_messageHandler;
    }
    if (handler) handler(kind, std::string(title), std::string(text));
    else PrintMessageBox(kind, std::string(title), std::string(text));
}

} // namespace Startdeck
