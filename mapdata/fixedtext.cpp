#include "mapdata/fixedtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace mapdata {

QString decodeFixedText(const char* bytes, int n)
{
    QStringDecoder decoder("Shift_JIS");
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
    QString packed;
    packed.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            packed.append(c);

    int i = 0;
    double sign = 1.0;
    if (i < packed.size() && (packed[i] == QLatin1Char('+') || packed[i] == QLatin1Char('-'))) {
        if (packed[i] == QLatin1Char('-'))
            sign = -1.0;
        ++i;
    }
    double value = 0.0;
    for (; i < packed.size() && packed[i] >= QLatin1Char('0') && packed[i] <= QLatin1Char('9'); ++i)
        value = value * 10.0 + (packed[i].unicode() - '0');
    if (i < packed.size() && packed[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i;
             i < packed.size() && packed[i] >= QLatin1Char('0') && packed[i] <= QLatin1Char('9');
             ++i, scale /= 10.0)
            value += (packed[i].unicode() - '0') * scale;
    }
    return sign * value;
}

} // namespace mapdata
