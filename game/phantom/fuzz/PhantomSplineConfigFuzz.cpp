// Fuzz entry: any bytes as the ghost trail's configuration file. Whatever the file holds, the
// values read are finite and the time spacing above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/phantom/PhantomSplineXMLParser.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzPhantomSpline.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    PhantomSplineConfig config;
    PhantomSplineXMLParser parser(config);
    parser.ParseFile(kName);
    if (!std::isfinite(config.samplesTimeDistance) || !std::isfinite(config.minSamplesSpaceDistance) ||
        !std::isfinite(config.minJumpHeight) || !(config.samplesTimeDistance > 0.0f))
        std::abort();
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
