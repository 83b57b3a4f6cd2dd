#pragma once
// The earth's surface pictures as OpenGL textures: a JPEG picture (the day
// surface or the night lights) is decoded with libjpeg-turbo into a bottom-up
// RGBA buffer and handed to OpenGL, directly when the implementation takes
// its size, else through GLU's mipmap builder, which rescales it.
//
// The owner of the map control answers its texture requests with
// LoadJpegTexture and logs the outcome together with LastTextureInfo().
// Everything here runs on the thread whose GL context is current (the
// control's paint); the decoding half needs no context.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

class QIODevice;

// A side longer than this is refused before anything is allocated: the
// dimensions come from the picture's header, and a texture archive may be
// replaced by the user.
inline constexpr int MaxJpegTextureSide = 16384;

// The statistics of the last successful load ("2048 x 1024, decoded in 31 ms,
// given to OpenGL in 4 ms"); empty after a failure.
const QString& LastTextureInfo();

// Decodes the whole stream (from position 0) into a texture bound to
// GL_TEXTURE_2D. True with its name in ATexture; false, with ATexture left as
// it was and no texture made, when the picture cannot be decoded, has no
// pixels or declares a side above MaxJpegTextureSide.
bool LoadJpegTexture(QIODevice& AStream, quint32& ATexture);

// What the upload decision is taken from. A value of 0 is asked from OpenGL
// (GL_MAX_TEXTURE_SIZE, the major version); a test can give others.
struct TTextureLimits
{
    int MaxTextureSize = 0;
    int GLMajor = 0;
};
bool LoadJpegTexture(QIODevice& AStream, quint32& ATexture, const TTextureLimits& ALimits);

// n >= 1 with a single bit set.
bool IsPowerOfTwo(qint64 N);

// Makes a texture of 8-bit alpha texels (rows ARowLength texels apart; 0:
// AWidth), clamped at its edges, sampled at the nearest texel or linearly.
// The bound texture and the unpack settings stay as they were. Needs a
// current context.
quint32 MakeAlphaTexture(int AWidth, int AHeight, const quint8* AAlpha, int ARowLength, bool ALinear);
// The leading decimal digits of GL_VERSION; 1 when it does not start with a
// digit (or no context is current).
int GLMajorVersion();

// The decoded picture: Width x Height pixels of red, green, blue and alpha
// (always 255), the picture's bottom row first, as OpenGL expects with its
// origin at the lower left.
struct TTexturePixels
{
    int Width = 0;
    int Height = 0;
    std::vector<quint8> RGBA;
};
// The decoding half of LoadJpegTexture: false (and APixels emptied) for data
// that is not a complete JPEG picture, a picture without pixels or one with a
// side above MaxJpegTextureSide. The decoder runs in its fastest mode.
bool DecodeJpegTexturePixels(const QByteArray& AData, TTexturePixels& APixels);

// The shipped day and night pictures in the program's Data folder:
// "Data/textures/earth_no_clouds_8k.jpg" and "Data/textures/earth_night.jpg"
// beside the executable (the same names as in a texture archive).
QString ShippedEarthTexturePath(bool ANight);
// Loads the shipped day or night picture into a texture (the GL context must
// be current) and logs the outcome with LastTextureInfo(); 0 when the file is
// missing or cannot be decoded. The answer of a map owner's texture request.
quint32 LoadShippedEarthTexture(bool ANight);
