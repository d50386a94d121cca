// The pictures of buttons, panels and pages: plain labelled boxes at their exact sizes.
#include "tools/datagen/common/calendar.h"
#include "tools/datagen/common/generators.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace datagen {

namespace {
struct Plate {
    const char* file;
    int width;
    int height;
    const char16_t* label;
    QColor colour;
};

const QColor kButton(226, 232, 240);
const QColor kPanel(192, 192, 192);

const Plate kPlates[] = {
    {"f1_picture2.bmp", 31, 31, u"▲", QColor(128, 128, 0)},
    {"f1_picture3.bmp", 31, 31, u"◀", QColor(128, 128, 0)},
    {"f1_picture4.bmp", 31, 31, u"▶", QColor(128, 128, 0)},
    {"f1_picture5.bmp", 31, 31, u"▼", QColor(128, 128, 0)},
    {"f1_picture6.bmp", 52, 29, u"終了", kButton},
    {"f1_picture9.bmp", 53, 33, u"時計", kButton},
    {"seuclk.bmp", 53, 33, u"疑似", kButton},
    {"ralclk.bmp", 53, 33, u"実時計", kButton},
    {"f1_picture13.bmp", 87, 131, u"", kPanel},
    {"f1_picture15.bmp", 38, 28, u"設定", kButton},
    {"f1_picture16.bmp", 38, 28, u"子地図", kButton},
    {"f1_picture20.bmp", 27, 28, u"説明", kButton},
    {"f1_picture29.bmp", 27, 17, u"＋1", kButton},
    {"f1_picture30.bmp", 27, 17, u"－1", kButton},
    {"f1_picture35.bmp", 53, 21, u"停止", kButton},
    {"stop.bmp", 53, 21, u"停止", kButton},
    {"go.bmp", 53, 21, u"開始", kButton},
    {"f1_picture28.bmp", 355, 97, u"疑似時刻設定", kPanel},
    {"f1_picture33.bmp", 103, 22, u"設定", kButton},
    {"f1_picture36.bmp", 304, 115, u"時刻表　”旅鏡”", kPanel},
    {"helpm.bmp", 546, 148, u"説明", Qt::white},
    {"f1_picture37.bmp", 546, 148, u"説明", Qt::white},
    {"f1_picture38.bmp", 86, 37, u"列車走行状況", kButton},
    {"f1_picture40.bmp", 168, 20, u"実時計と疑似時計", kButton},
    {"f1_picture41.bmp", 168, 20, u"疑似時計の時刻設定", kButton},
    {"f1_picture42.bmp", 168, 20, u"疑似時計の刻時開始と停止", kButton},
    {"f1_picture43.bmp", 105, 21, u"空港別時刻表表示", kButton},
    {"f1_picture44.bmp", 168, 20, u"終了させるには", kButton},
    {"f1_picture8.bmp", 113, 20, u"子地図ＯＮ／ＯＦ", kButton},
    {"f1_picture25.bmp", 89, 20, u"地図位置選択", kButton},
    {"f1_picture27.bmp", 94, 22, u"駅別時刻表表示", kButton},
    {"f1_picture45.bmp", 49, 38, u"確認", kButton},
    {"help1.bmp", 546, 148, u"列車走行状況と時刻表表示", Qt::white},
    {"help3.bmp", 546, 148, u"実時計と疑似時計", Qt::white},
    {"help4.bmp", 546, 148, u"疑似時計の時刻設定", Qt::white},
    {"help5.bmp", 546, 148, u"疑似時計の刻時開始と停止", Qt::white},
    {"help6.bmp", 546, 148, u"空港別時刻表表示", Qt::white},
    {"help7.bmp", 546, 148, u"終了させるには", Qt::white},
    {"help8.bmp", 546, 148, u"駅別時刻表表示", Qt::white},
    {"help9.bmp", 546, 148, u"子地図ＯＮ／ＯＦ", Qt::white},
    {"help10.bmp", 546, 148, u"地図位置選択", Qt::white},
    {"f4_image1.bmp", 58, 121, u"", QColor(0, 90, 160)},
    {"trainsheet.bmp", 800, 480, u"", Qt::white},
    {"CALENDER.BMP", kCalendarWidth, kCalendarHeight, u"", Qt::white},
};

QImage plate(const Plate& p)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    image.fill(p.colour);
    QPainter painter(&image);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(std::max(8, std::min(p.height - 6, 12)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf16(p.label));
    return image;
}
} // namespace

void generatePictures(const Network&, const QString&, const QString& outDir)
{
    for (const Plate& p : kPlates)
        saveBitmap(plate(p), outDir + QLatin1Char('/') + QLatin1String(p.file));
}

} // namespace datagen
