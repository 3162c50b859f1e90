/*
 * Keeps one trail configuration for the whole process, filled by the first caller and handed out
 * by reference.
 */
#include "game/phantom/PhantomSplineConfig.h"

#include <cstdio>

#include "game/phantom/PhantomSplineXMLParser.h"

const PhantomSplineConfig& GetPhantomSplineConfig()
{
    // Initialising a local static is thread-safe, so concurrent first callers wait for one read.
    static const PhantomSplineConfig config = [] {
        PhantomSplineConfig read;
        PhantomSplineXMLParser parser(read);
        parser.ParseFile(kPhantomSplineConfigFile);
        if (!parser.GetRefusals().empty())
            std::fprintf(stderr, "%s: %s", kPhantomSplineConfigFile, parser.GetRefusals().c_str());
        return read;
    }();
    return config;
}
