/*
 * Walks one cursor through the source; between calls it rests on the start of the next piece or at
 * the end of the text.
 */
#include "libs/genericlib/StringTokenizer.h"

void StringTokenizer::SkipSeparators()
{
    while (m_cursor < m_source.size() && IsSeparator(m_source[m_cursor])) ++m_cursor;
}

bool StringTokenizer::First()
{
    m_cursor = 0;
    m_bEnd = false;
    SkipSeparators();
    return Next();
}

bool StringTokenizer::Next()
{
    m_szToken.clear();
    if (m_cursor >= m_source.size()) {
        m_bEnd = true;
        return false;
    }
    size_t start = m_cursor;
    while (m_cursor < m_source.size() && !IsSeparator(m_source[m_cursor])) ++m_cursor;
    m_szToken.assign(m_source.substr(start, m_cursor - start));
    // Skipping here keeps trailing separators from giving an empty piece: after "a" in "a,," the
    // cursor is at the end and the next call answers false.
    SkipSeparators();
    return true;
}
