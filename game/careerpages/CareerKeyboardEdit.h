// One text of a career page edited on the on-screen keyboard ("VirtualKeyboard"): the
// keyboard is opened with the page's title, the current text, the field's description and
// its length (the title and the description named as menu texts, handed on in the words of
// the dictionaries), and the page polls it each frame; an entered text, cut to the field's length,
// is handed back once. An empty answer, an abort or a closed keyboard hand back nothing.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/genericlib/ObjectId.h"

class CareerKeyboardEdit {
public:
    CareerKeyboardEdit() = default;
    ~CareerKeyboardEdit();
    CareerKeyboardEdit(const CareerKeyboardEdit&) = delete;
    CareerKeyboardEdit& operator=(const CareerKeyboardEdit&) = delete;

    // Opens the keyboard for the field (the event that asked, kept to tell the answer's
    // field); the title and the description are text names, whose dictionary texts the
    // keyboard gets (a name no dictionary holds goes as it is). False, nothing pending,
    // without the program's dialog dispatcher.
    bool Open(std::string_view field, const char* titleName, std::u16string_view text, const char* descriptionName,
              size_t maxLength);
    // The dictionary text of a text name; the name itself when no dictionary holds it.
    static std::u16string MenuText(const char* name);
    // The entered text once the keyboard answered with one (cut to the field's length);
    // nothing while it waits or after any other answer, which ends the edit.
    std::optional<std::u16string> Poll();
    bool IsPending() const { return m_pResponse != nullptr; }
    // The event that opened the pending keyboard; empty when none is pending.
    const std::string& GetField() const { return m_field; }

private:
    void Release();

    IMessageDispatcher* m_pDispatcher = nullptr;
    IMessageDispatcher::IMessageResponse* m_pResponse = nullptr;
    std::string m_field;
    size_t m_maxLength = 0;
};
