// What the photo pages' view tests share: the events a page sends its controller, kept by
// name; a two-frame page movie; a pad press of a menu input code; and a small picture as
// the photos' textures come (released by the test).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/widget/ActionController.h"
#include "platform/render/Texture.h"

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

inline ZUN::ITexture* MakePicture()
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    texture->Create(16, 9, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    return texture;
}

} // namespace photo_page_test
