/*
 * Writes generated BMP pictures and record files, throwing std::runtime_error on any failure so
 * the generator stops.
 */
#include "tools/datagen/common/generators.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <stdexcept>

namespace datagen {

void saveBitmap(const QImage& image, const QString& path)
{
    // Encodes into memory first, so the bytes can be compared with the file already on disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw std::runtime_error("cannot encode " + path.toStdString());
    // An unchanged file is not rewritten, so its modification time stays as it was.
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return;
    // QSaveFile replaces the path only on commit, so a failed write leaves the previous file
    // whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void saveRecords(const mapdata::RecordBuffer& file, const QString& path)
{
    if (!file.save(path))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace datagen
