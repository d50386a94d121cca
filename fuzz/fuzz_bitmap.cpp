// Fuzzes the bitmap header check together with the toolkit's decoder: a file that passes the
// check must decode, if at all, to the size that its control needs. The first byte chooses the
// bitmap; the rest is the file.
#include "mapdata/filecheck.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<mapdata::BitmapRule>& rules = mapdata::bitmapRules();
    const mapdata::BitmapRule& rule = rules[data[0] % rules.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!mapdata::bitmapProblem(bytes.left(mapdata::kBitmapHeadBytes), bytes.size(), rule.size)
             .isEmpty())
        return 0;
    QImage image;
    if (image.loadFromData(bytes, "BMP") && image.size() != rule.size)
        __builtin_trap();
    return 0;
}
