// The JPEG texture decoder: any data decode or are refused, within the
// memory the data can fill.
#include "FuzzSupport.h"
#include "globe/Textures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    TTexturePixels pixels;
    if (DecodeJpegTexturePixels(FuzzInput(AData, ASize), pixels))
        FuzzCheck(pixels.RGBA.size() == size_t(pixels.Width) * size_t(pixels.Height) * 4,
                  "the pixels do not fill the picture");
    return 0;
}
