#include "UStrUtils.h"

#include <QtEndian>

namespace {

inline quint32 Rot(quint32 x, int k)
{
    return (x << k) | (x >> (32 - k));
}

inline void Mix(quint32& a, quint32& b, quint32& c)
{
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(quint32& a, quint32& b, quint32& c)
{
    c ^= b; c -= Rot(b, 14);
    a ^= c; a -= Rot(c, 11);
    b ^= a; b -= Rot(a, 25);
    c ^= b; c -= Rot(b, 16);
    a ^= c; a -= Rot(c, 4);
    b ^= a; b -= Rot(a, 14);
    c ^= b; c -= Rot(b, 24);
}

} // namespace

quint32 HashLittle(const void* Key, std::size_t Length, quint32 InitVal)
{
    const auto* k = static_cast<const unsigned char*>(Key);
    quint32 a, b, c;
    a = b = c = 0xDEADBEEFu + quint32(Length) + InitVal;
    // The byte-wise reading of the published function gives the same result on
    // every platform, whatever the alignment of the key.
    while (Length > 12) {
        a += k[0] + (quint32(k[1]) << 8) + (quint32(k[2]) << 16) + (quint32(k[3]) << 24);
        b += k[4] + (quint32(k[5]) << 8) + (quint32(k[6]) << 16) + (quint32(k[7]) << 24);
        c += k[8] + (quint32(k[9]) << 8) + (quint32(k[10]) << 16) + (quint32(k[11]) << 24);
        Mix(a, b, c);
        Length -= 12;
        k += 12;
    }
    switch (Length) {
    case 12: c += quint32(k[11]) << 24; [[fallthrough]];
    case 11: c += quint32(k[10]) << 16; [[fallthrough]];
    case 10: c += quint32(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += quint32(k[7]) << 24; [[fallthrough]];
    case 7: b += quint32(k[6]) << 16; [[fallthrough]];
    case 6: b += quint32(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += quint32(k[3]) << 24; [[fallthrough]];
    case 3: a += quint32(k[2]) << 16; [[fallthrough]];
    case 2: a += quint32(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return c;
    }
    Final(a, b, c);
    return c;
}

quint32 HashStr(const QString& Text)
{
    // QString stores UTF-16 in host order; the hash is defined over the
    // little-endian bytes, which is host order on every machine we build for.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "HashStr assumes a little-endian host");
    return HashLittle(Text.utf16(), std::size_t(Text.size()) * 2, 0);
}
