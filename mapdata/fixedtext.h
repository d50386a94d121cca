// Text fields of the data files: Shift-JIS, blank-padded, and their numeric reading.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace mapdata {

// Decodes text fields one after the other with one Shift-JIS converter: opening a converter
// costs far more than decoding a short name, so a reader of many records keeps one. Each field
// is decoded on its own: a character cut short at a field's end does not reach into the next.
class ShiftJisDecoder {
  public:
    // n bytes of Shift-JIS, padded with blanks to n characters. Invalid bytes become U+FFFD;
    // the blanks are never trimmed.
    QString decode(const char* bytes, int n);

  private:
    std::optional<QStringDecoder> decoder_; // opened at the first field that is not plain ASCII
};

// One field, with a converter of its own.
QString decodeFixedText(const char* bytes, int n);

// Encodes a text into exactly n bytes of Shift-JIS, blank-padded on the right.
// Returns false when the text does not encode or does not fit.
bool encodeFixedText(const QString& text, int n, QByteArray& out);

// Byte length of a text in Shift-JIS, or -1 if it cannot be encoded.
int shiftJisLength(const QString& text);

// The number that a text field holds: blanks, tabs and line feeds are ignored wherever they
// stand, then a sign, digits and a decimal fraction are read as far as they go; no number is 0.
double textNumber(const QString& text);

} // namespace mapdata
