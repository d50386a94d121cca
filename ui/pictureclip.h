// A sheet of pictures from which one rectangle at a time is copied out.
#pragma once

#include <QImage>
#include <QString>

namespace ui {

class PictureClip {
  public:
    bool loadPicture(const QString& path) { return sheet_.load(path); }
    void setPicture(const QImage& sheet) { sheet_ = sheet; }
    const QImage& picture() const { return sheet_; }

    void setClip(int x, int y, int width, int height);
    // The clip rectangle of the sheet, in pixels; throws when it leaves the sheet.
    QImage clip() const;

  private:
    QImage sheet_;
    QRect clip_;
};

} // namespace ui
