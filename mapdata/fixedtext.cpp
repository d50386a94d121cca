#include "mapdata/fixedtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace mapdata {

QString decodeFixedText(const char* bytes, int n)
{
    ShiftJisDecoder decoder;
    return decoder.decode(bytes, n);
}

QString ShiftJisDecoder::decode(const char* bytes, int n)
{
    // Times and numbers are plain ASCII, which Shift-JIS leaves as it is; only the yen sign and
    // the overline (0x5C, 0x7E) and control bytes need the converter. Opening a converter for
    // each field would cost more than all the rest of reading a file of times.
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    if (std::all_of(u, u + n, [](unsigned char b) { return b >= 0x20 && b < 0x7E && b != 0x5C; }))
        return QString::fromLatin1(bytes, n);
    if (!decoder_)
        decoder_.emplace("Shift_JIS");
    QStringDecoder& decoder = *decoder_;
    // What the last field left unfinished, and its error mark, go.
    decoder.resetState();
    QString text = decoder.decode(QByteArrayView(bytes, n));
    // The converter marks some invalid bytes with SUB rather than the replacement character.
    if (decoder.hasError())
        text.replace(QChar(0x1A), QChar(QChar::ReplacementCharacter));
    if (text.size() < n)
        text.append(QString(n - text.size(), QLatin1Char(' ')));
    return text;
}

int shiftJisLength(const QString& text)
{
    QStringEncoder encoder("Shift_JIS");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return -1;
    return int(bytes.size());
}

bool encodeFixedText(const QString& text, int n, QByteArray& out)
{
    QStringEncoder encoder("Shift_JIS");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || bytes.size() > n)
        return false;
    bytes.append(QByteArray(n - bytes.size(), ' '));
    out = bytes;
    return true;
}

double textNumber(const QString& text)
{
    // The click tests read every frame's edges at every click, and an edge is a few digits and
    // blanks: those are added up at once.
    if (text.size() <= 9) {
        int whole = 0;
        bool plain = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= u'0' && u <= u'9')
                whole = whole * 10 + (u - u'0');
            else if (u != u' ') {
                plain = false;
                break;
            }
        }
        if (plain)
            return whole;
    }
    // Otherwise one pass that steps over blanks, tabs and line feeds wherever they stand.
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    const auto next = [&]() -> int {
        while (p != end &&
               (*p == QLatin1Char(' ') || *p == QLatin1Char('\t') || *p == QLatin1Char('\n')))
            ++p;
        return p == end ? -1 : p->unicode();
    };
    double sign = 1.0;
    int c = next();
    if (c == '+' || c == '-') {
        sign = c == '-' ? -1.0 : 1.0;
        ++p;
        c = next();
    }
    double value = 0.0;
    for (; c >= '0' && c <= '9'; ++p, c = next())
        value = value * 10.0 + (c - '0');
    if (c == '.') {
        ++p;
        double scale = 0.1;
        for (c = next(); c >= '0' && c <= '9'; ++p, c = next(), scale /= 10.0)
            value += (c - '0') * scale;
    }
    return sign * value;
}

} // namespace mapdata
