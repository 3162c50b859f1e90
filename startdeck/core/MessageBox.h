// How the launcher tells the user something. Without a window its message boxes go to a
// handler that the host may install; by default they are printed on the error stream.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Startdeck {

enum class MessageKind { Information = 0, Warning = 1, Error = 2 };

// The application name, the title of the launcher's message boxes.
inline constexpr const char* kAppName = "Qel 2";

using MessageHandler = std::function<void(MessageKind kind, const std::string& title, const std::string& text)>;

// What happens to a message when no handler is installed: it is printed on the error stream.
void PrintMessageBox(MessageKind kind, const std::string& title, const std::string& text);

// Installs a handler (an empty one restores the default) and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessageBox(std::string_view text, MessageKind kind = MessageKind::Information,
                    std::string_view title = kAppName);

} // namespace Startdeck
