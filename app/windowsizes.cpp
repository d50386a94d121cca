/*
 * Keeps each timetable window's client size, and the every-train flag, in an INI file read and
 * written through QSettings; a size sits under its window's name with "/size" added.
 * restoreWindowSize and readEveryTrain only read the file, while keepEveryTrain and
 * rememberWindowSize write it. rememberWindowSize deletes a window's key once the window is back
 * at its minimum size, so the next restore leaves that window at the size the layout gave it.
 */
#include "app/windowsizes.h"

#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QWidget>

namespace app {

namespace {
QString sizeKey(const QString& key)
{
    return key + QStringLiteral("/size");
}
} // namespace

QString windowSizesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/windows.conf");
}

std::array<std::pair<ui::Window*, QString>, 3> timetableWindows(AppState& s)
{
    return {{{&s.form3->window, QStringLiteral("station")},
             {&s.form4->window, QStringLiteral("train")},
             {&s.form5->window, QStringLiteral("flight")}}};
}

void restoreWindowSize(ui::Window& window, const QString& key, const QString& file)
{
    const QSettings settings(file, QSettings::IniFormat);
    // A missing key gives an invalid QSize, so the window then keeps its size.
    const QSize size = settings.value(sizeKey(key)).toSize();
    if (size.isValid())
        window.resizeClient(size);
}

bool readEveryTrain(const QString& file)
{
    return QSettings(file, QSettings::IniFormat).value(QStringLiteral("map/everyTrain")).toBool();
}

void keepEveryTrain(bool on, const QString& file)
{
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("map/everyTrain"), on);
}

void rememberWindowSize(const ui::Window& window, const QString& key, const QString& file)
{
    if (!window.isVisible() || window.isMaximised())
        return;
    const QSize size = window.clientSize();
    // A client size equal to the widget's minimum counts as the layout's own size: it is removed
    // from the file rather than stored.
    const bool placed = size == window.widget()->minimumSize();
    QSettings settings(file, QSettings::IniFormat);
    // The file is written only when the user changed a size.
    if (placed ? !settings.contains(sizeKey(key)) : settings.value(sizeKey(key)).toSize() == size)
        return;
    if (placed)
        settings.remove(sizeKey(key));
    else
        settings.setValue(sizeKey(key), size);
}

} // namespace app
