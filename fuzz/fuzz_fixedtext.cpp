// Fuzzes the Shift-JIS text reader and textNumber on any bytes.
#include "mapdata/fixedtext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int n = int(size > 4096 ? 4096 : size);
    const QString text = mapdata::decodeFixedText(reinterpret_cast<const char*>(data), n);
    // A field of n bytes reads as at least n characters: double-byte characters add blanks.
    if (text.size() < n)
        __builtin_trap();
    (void)mapdata::textNumber(text);
    (void)mapdata::textNumber(QString::fromLatin1(reinterpret_cast<const char*>(data), n));
    QByteArray encoded;
    if (mapdata::encodeFixedText(text.trimmed(), n, encoded) && encoded.size() != n)
        __builtin_trap();
    (void)mapdata::shiftJisLength(text);
    return 0;
}
