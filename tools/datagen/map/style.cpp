/*
 * Maps each Line value to its band colour and its display name. A value outside the listed cases
 * returns a default QColor, which is invalid, or an empty QString.
 */
#include "tools/datagen/map/style.h"

namespace datagen::map::style {

QColor lineColour(Line line)
{
    switch (line) {
    case Line::Tohoku: return {0, 122, 64};
    case Line::Joetsu: return {126, 46, 178};
    case Line::Yamagata: return {206, 96, 0};
    case Line::TokaidoSanyo: return {0, 74, 196};
    case Line::Akita: return {204, 20, 52};
    }
    return {};
}

QString lineName(Line line)
{
    switch (line) {
    case Line::Tohoku: return QStringLiteral("東北新幹線");
    case Line::Joetsu: return QStringLiteral("上越新幹線");
    case Line::Yamagata: return QStringLiteral("山形新幹線");
    case Line::TokaidoSanyo: return QStringLiteral("東海道・山陽新幹線");
    case Line::Akita: return QStringLiteral("秋田新幹線");
    }
    return {};
}

} // namespace datagen::map::style
