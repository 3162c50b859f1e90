/*
 * Registers the border and gap that derived stream layouts inherit through their parent.
 */
#include "ui/page/StreamLayout.h"

ZUN_METADATA_DEFINE(UI::StreamLayout, "StreamLayout")
{
    c.Parent<UI::Layout>().StructId(ZUN::Hash64("StreamLayout"));
    c.NoInstancer();
    c.Member("Border", &UI::StreamLayout::Border);
    c.Member("Gap", &UI::StreamLayout::Gap);
}
