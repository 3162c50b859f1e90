/*
 * A null name or text becomes an empty string.
 */
#include "game/flow/machine/TextPair.h"

CTextPair::CTextPair(const char* name, const char16_t* text) : m_name(name ? name : ""), m_text(text ? text : u"") {}
