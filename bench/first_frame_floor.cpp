// The least a Qt program does to show the railway map on a full-screen window: the floor the
// viewer's first frame is measured against.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window;
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setPixmap(QPixmap(QStringLiteral(TABI_APP_DIR "/TRMBASE.BMP")));
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    return application.exec();
}
