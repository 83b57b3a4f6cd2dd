#include "globe/Textures.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace {

QString& InfoText()
{
    static QString text;
    return text;
}

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the decoding step that set Jump. Warnings are counted; a
// picture whose data ended early ("Premature end of JPEG file", filled up
// with grey by the decoder) counts as damaged.
struct TJpegError
{
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
    bool Truncated = false;
};

[[noreturn]] void JpegErrorExit(j_common_ptr AInfo)
{
    auto* err = reinterpret_cast<TJpegError*>(AInfo->err);
    std::longjmp(err->Jump, 1);
}

void JpegEmitMessage(j_common_ptr AInfo, int ALevel)
{
    if (ALevel >= 0)
        return; // trace messages
    auto* err = reinterpret_cast<TJpegError*>(AInfo->err);
    const int code = AInfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC)
        err->Truncated = true;
    ++AInfo->err->num_warnings;
}

void JpegOutputMessage(j_common_ptr) {}

// The decoder's state. It lives in the C++ caller, so that no destructor is
// skipped by the jump out of libjpeg; the steps that call libjpeg hold no
// objects with destructors.
struct TJpegDecoder
{
    jpeg_decompress_struct Info{};
    TJpegError Err;

    TJpegDecoder()
    {
        Info.err = jpeg_std_error(&Err.Mgr);
        Err.Mgr.error_exit = JpegErrorExit;
        Err.Mgr.emit_message = JpegEmitMessage;
        Err.Mgr.output_message = JpegOutputMessage;
        jpeg_create_decompress(&Info);
    }
    ~TJpegDecoder() { jpeg_destroy_decompress(&Info); }
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;
};

// Reads the header and asks for RGBA output in the fastest mode. False for
// data that is not a JPEG picture.
bool ReadJpegHeader(TJpegDecoder& D, const unsigned char* AData, unsigned long ASize)
{
    if (setjmp(D.Err.Jump))
        return false;
    jpeg_mem_src(&D.Info, AData, ASize);
    jpeg_read_header(&D.Info, TRUE);
    // Speed before quality: the fast integer transform and plain upsampling.
    D.Info.dct_method = JDCT_IFAST;
    D.Info.do_fancy_upsampling = FALSE;
    D.Info.out_color_space = JCS_EXT_RGBA;
    return true;
}

// Decodes the picture into ABuffer, the top row first. The buffer grows with
// the rows decoded, and decoding stops at the first sign that the data ended:
// a header that promises a huge picture over a few bytes costs no more memory
// than the rows those bytes hold. False for a damaged picture. (No object
// with a destructor lives in this frame: libjpeg's errors jump back into it.)
bool ReadJpegRows(TJpegDecoder& D, std::vector<quint8>& ABuffer, JDIMENSION AWidth, JDIMENSION AHeight)
{
    if (setjmp(D.Err.Jump))
        return false;
    jpeg_start_decompress(&D.Info);
    if (D.Info.output_width != AWidth || D.Info.output_height != AHeight || D.Info.output_components != 4 ||
        D.Err.Truncated) {
        jpeg_abort_decompress(&D.Info);
        return false;
    }
    const size_t stride = size_t(AWidth) * 4;
    const size_t total = stride * AHeight;
    constexpr size_t FirstStep = size_t(1) << 20;
    while (D.Info.output_scanline < AHeight) {
        const size_t end = (size_t(D.Info.output_scanline) + 1) * stride;
        if (end > ABuffer.size())
            ABuffer.resize(std::min(total, std::max({end, 2 * ABuffer.size(), FirstStep})));
        JSAMPROW row = ABuffer.data() + size_t(D.Info.output_scanline) * stride;
        jpeg_read_scanlines(&D.Info, &row, 1);
        if (D.Err.Truncated) {
            jpeg_abort_decompress(&D.Info);
            return false;
        }
    }
    jpeg_finish_decompress(&D.Info);
    return !D.Err.Truncated;
}

// Turns rows of four-byte pixels upside down, in place.
void FlipRows(std::vector<quint8>& ABuffer, size_t AStride, size_t AHeight)
{
    for (size_t top = 0, bottom = AHeight - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(ABuffer.begin() + std::ptrdiff_t(top * AStride),
                         ABuffer.begin() + std::ptrdiff_t((top + 1) * AStride),
                         ABuffer.begin() + std::ptrdiff_t(bottom * AStride));
}

} // namespace

const QString& LastTextureInfo()
{
    return InfoText();
}

bool IsPowerOfTwo(qint64 N)
{
    return N >= 1 && (N & (N - 1)) == 0;
}

int GLMajorVersion()
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || *text < '0' || *text > '9')
        return 1;
    int major = 0;
    for (; *text >= '0' && *text <= '9' && major < 100000; ++text)
        major = major * 10 + (*text - '0');
    return major;
}

bool DecodeJpegTexturePixels(const QByteArray& AData, TTexturePixels& APixels)
{
    APixels = TTexturePixels();
    if (AData.isEmpty())
        return false;
    TJpegDecoder decoder;
    if (!ReadJpegHeader(decoder, reinterpret_cast<const unsigned char*>(AData.constData()),
                        static_cast<unsigned long>(AData.size())))
        return false;
    const JDIMENSION width = decoder.Info.image_width;
    const JDIMENSION height = decoder.Info.image_height;
    if (width < 1 || height < 1 || width > JDIMENSION(MaxJpegTextureSide) || height > JDIMENSION(MaxJpegTextureSide))
        return false;
    // At most 16384 * 16384 * 4 bytes: the product is taken in 64 bits.
    const quint64 bytes = quint64(width) * quint64(height) * 4;
    if (bytes > quint64(std::numeric_limits<size_t>::max() / 2))
        return false;
    if (!ReadJpegRows(decoder, APixels.RGBA, width, height)) {
        APixels = TTexturePixels();
        return false;
    }
    // OpenGL takes the bottom row first.
    FlipRows(APixels.RGBA, size_t(width) * 4, height);
    APixels.Width = int(width);
    APixels.Height = int(height);
    return true;
}

bool LoadJpegTexture(QIODevice& AStream, quint32& ATexture)
{
    return LoadJpegTexture(AStream, ATexture, TTextureLimits());
}

bool LoadJpegTexture(QIODevice& AStream, quint32& ATexture, const TTextureLimits& ALimits)
{
    InfoText().clear();
    QElapsedTimer watch;
    watch.start();

    QByteArray data;
    if (AStream.isOpen() && AStream.seek(0))
        data = AStream.readAll();
    TTexturePixels pixels;
    if (!DecodeJpegTexturePixels(data, pixels))
        return false;
    data = QByteArray();
    const qint64 decodeMs = watch.elapsed();

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows of four-byte pixels are always four-byte aligned; another
    // alignment left by someone else must not skew them.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    GLint maxSize = ALimits.MaxTextureSize;
    if (maxSize <= 0)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int major = ALimits.GLMajor > 0 ? ALimits.GLMajor : GLMajorVersion();
    const int w = pixels.Width, h = pixels.Height;
    const bool direct =
        w <= maxSize && h <= maxSize && ((IsPowerOfTwo(w) && IsPowerOfTwo(h)) || major >= 2);

    bool uploaded = false;
    if (direct) {
        // Errors left by earlier calls must not be taken for this upload's.
        for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.RGBA.data());
        uploaded = glGetError() == GL_NO_ERROR;
    }
    const bool mipmaps = !uploaded;
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.RGBA.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    const qint64 uploadMs = watch.elapsed() - decodeMs;
    QString info =
        Format(u"%d x %d, decoded in %d ms, given to OpenGL in %d ms", {w, h, decodeMs, uploadMs});
    if (mipmaps)
        info += QStringLiteral(" (with GLU's mipmaps)");
    InfoText() = info;
    ATexture = name;
    return true;
}

QString ShippedEarthTexturePath(bool ANight)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Data/textures/") +
           (ANight ? QStringLiteral("earth_night.jpg") : QStringLiteral("earth_no_clouds_8k.jpg"));
}

quint32 LoadShippedEarthTexture(bool ANight)
{
    const QString path = ShippedEarthTexturePath(ANight);
    const QString what = ANight ? QStringLiteral("night") : QStringLiteral("day");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log(Format(u"WARNING: The %s texture \"%s\" cannot be opened: %s.", {what, path, file.errorString()}));
        return 0;
    }
    quint32 texture = 0;
    if (!LoadJpegTexture(file, texture)) {
        Log(Format(u"WARNING: The %s texture \"%s\" is not a JPEG picture that can be decoded.", {what, path}));
        return 0;
    }
    Log(Format(u"The %s texture \"%s\" was loaded: %s.", {what, path, LastTextureInfo()}));
    return texture;
}

quint32 MakeAlphaTexture(int AWidth, int AHeight, const quint8* AAlpha, int ARowLength, bool ALinear)
{
    GLint bound = 0, alignment = 4, rowLength = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, ARowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, AWidth, AHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, AAlpha);
    const GLint filter = ALinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return texture;
}
