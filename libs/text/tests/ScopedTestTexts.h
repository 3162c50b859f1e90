// For the tests that read texts as the player would: the program's texts manager over one
// dictionary built from the given source (one "NAME = text" a line, as the dictionaries'
// source files have them), installed while the object lives; the manager installed before
// comes back after.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"

class ScopedTestTexts {
public:
    explicit ScopedTestTexts(std::string_view source)
    {
        TextDictionaryBuilder builder;
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(builder.ParseSource(source, &error)) << error;
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("Test.ztd", image.data(), image.size()));
        m_previous = GetPlixTextsManager();
        SetPlixTextsManager(&m_texts);
    }
    ~ScopedTestTexts() { SetPlixTextsManager(m_previous); }
    ScopedTestTexts(const ScopedTestTexts&) = delete;
    ScopedTestTexts& operator=(const ScopedTestTexts&) = delete;

private:
    TextDictionarySet m_set;
    PlixTextsManager m_texts{&m_set};
    PlixTextsManager* m_previous = nullptr;
};
