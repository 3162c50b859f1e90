// Cuts a text into the pieces between separator characters (a descriptor's list values are
// cut at ","): runs of separators and separators at the start give no empty pieces.
//
//   StringTokenizer tokens(text, ",");
//   for (bool more = tokens.First(); more; more = tokens.Next()) use(tokens.GetToken());
#pragma once
#include <string_view>

#include "platform/engine/String.h"

class StringTokenizer {
public:
    // The source and the separators are not copied: both must outlive the tokenizer.
    StringTokenizer(std::string_view source, std::string_view separators)
        : m_source(source), m_separators(separators)
    {
    }

    // Restarts at the source, skips leading separators and reads the first piece; false
    // when there is none.
    bool First();
    // Reads the next piece and skips the separators after it; false (and an empty token,
    // end flag set) when the source is exhausted.
    bool Next();

    const ZUN::TString& GetToken() const { return m_szToken; }
    bool IsEnd() const { return m_bEnd; }

private:
    bool IsSeparator(char c) const { return m_separators.find(c) != std::string_view::npos; }
    void SkipSeparators();

    std::string_view m_source;
    std::string_view m_separators;
    size_t m_cursor = 0;
    bool m_bEnd = false;
    ZUN::TString m_szToken;
};
