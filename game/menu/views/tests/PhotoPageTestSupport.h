// What the photo pages' view tests share: the events a page sends its controller, kept by
// name; a two-frame page movie; and a pad press of a menu input code.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/widget/ActionController.h"

namespace photo_page_test {

struct Events : Widgets::IActionController {
    std::vector<std::string> names;
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.push_back(name); }
};

inline std::vector<uint8_t> PageMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

inline SInputMessage Press(int code)
{
    SInputMessage message;
    message.code = int8_t(code);
    return message;
}

} // namespace photo_page_test
