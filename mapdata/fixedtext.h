// Text fields of the data files: Shift-JIS, blank-padded, and their numeric reading.
#pragma once

#include <QByteArray>
#include <QString>

namespace mapdata {

// Decodes n bytes of Shift-JIS and pads the result with blanks to n characters.
// Invalid bytes become U+FFFD; the blanks are never trimmed.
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
