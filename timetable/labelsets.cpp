// The stop labels of the train timetable, one list per line and direction.
#include "timetable/labelsets.h"

namespace timetable {

namespace {
// One label per stop row, in running order; up and down lists are not exact reverses, as 大宮 has a
// 発 row going down but a 着 row going up.
const std::vector<const char16_t*> kTokyoHakataDown = {
    u"東京発",     u"新横浜発", u"小田原発", u"熱海発",   u"三島発",     u"新富士発", u"静岡着",
    u"静岡発",     u"掛川発",   u"浜松発",   u"豊橋発",   u"三河安城発", u"名古屋着", u"名古屋発",
    u"岐阜羽島発", u"米原着",   u"米原発",   u"京都着",   u"京都発",     u"新大阪着", u"新大阪発",
    u"新神戸発",   u"西明石発", u"姫路発",   u"相生発",   u"岡山着",     u"岡山発",   u"新倉敷発",
    u"福山発",     u"新尾道発", u"三原発",   u"東広島発", u"広島着",     u"広島発",   u"新岩国発",
    u"徳山発",     u"小郡発",   u"新下関発", u"小倉着",   u"小倉発",     u"博多着",
};
const std::vector<const char16_t*> kTokyoHakataUp = {
    u"博多発",   u"小倉着",     u"小倉発",   u"新下関発", u"小郡発",   u"徳山発",     u"新岩国発",
    u"広島着",   u"広島発",     u"東広島発", u"三原発",   u"新尾道発", u"福山発",     u"新倉敷発",
    u"岡山着",   u"岡山発",     u"相生発",   u"姫路発",   u"西明石発", u"新神戸発",   u"新大阪着",
    u"新大阪発", u"京都着",     u"京都発",   u"米原着",   u"米原発",   u"岐阜羽島発", u"名古屋着",
    u"名古屋発", u"三河安城発", u"豊橋発",   u"浜松発",   u"掛川発",   u"静岡着",     u"静岡発",
    u"新富士発", u"三島発",     u"熱海発",   u"小田原発", u"新横浜発", u"東京着",
};
const std::vector<const char16_t*> kTokyoMoriokaDown = {
    u"東京発",     u"上野着",   u"上野発", u"大宮発",         u"小山発",   u"宇都宮発",
    u"那須塩原発", u"新白河発", u"郡山発", u"福島着",         u"福島発",   u"白石蔵王発",
    u"仙台着",     u"仙台発",   u"古川発", u"くりこま高原発", u"一ノ関発", u"水沢江刺発",
    u"北上発",     u"新花巻発", u"盛岡着",
};
const std::vector<const char16_t*> kTokyoMoriokaUp = {
    u"盛岡発", u"新花巻発", u"北上発",     u"水沢江刺発", u"一ノ関発", u"くりこま高原発",
    u"古川発", u"仙台着",   u"仙台発",     u"白石蔵王発", u"福島着",   u"福島発",
    u"郡山発", u"新白河発", u"那須塩原発", u"宇都宮発",   u"小山発",   u"大宮着",
    u"上野着", u"上野発",   u"東京着",
};
const std::vector<const char16_t*> kTokyoNiigataDown = {
    u"東京発", u"上野着", u"上野発",     u"大宮発",     u"熊谷発",
    u"高崎着", u"高崎発", u"上毛高原発", u"越後湯沢着", u"越後湯沢発",
    u"浦佐発", u"長岡着", u"長岡発",     u"燕三条発",   u"新潟着",
};
const std::vector<const char16_t*> kTokyoNiigataUp = {
    u"新潟発",     u"燕三条発",   u"長岡着",     u"長岡発", u"浦佐発",
    u"越後湯沢着", u"越後湯沢発", u"上毛高原発", u"高崎着", u"高崎発",
    u"熊谷発",     u"大宮着",     u"上野着",     u"上野発", u"東京着",
};
const std::vector<const char16_t*> kFukushimaYamagataDown = {
    u"福島発", u"米沢発", u"高畠発", u"赤湯発", u"かみのやま温泉", u"山形着",
};
const std::vector<const char16_t*> kFukushimaYamagataUp = {
    u"山形発", u"かみのやま温泉", u"赤湯発", u"高畠発", u"米沢発", u"福島着",
};
const std::vector<const char16_t*> kMoriokaAkitaDown = {
    u"盛岡発", u"雫石発", u"田沢湖発", u"角館発", u"大曲発", u"秋田着",
};
const std::vector<const char16_t*> kMoriokaAkitaUp = {
    u"秋田発", u"大曲発", u"角館発", u"田沢湖発", u"雫石発", u"盛岡着",
};
} // namespace
// Number ranges: below 3000 and from 11000 TokyoHakata; 3000 to 4999 and 8000 to 8999
// TokyoMorioka; 5000 to 6999 TokyoNiigata; 7000 to 7999 FukushimaYamagata; 9000 to 10999
// MoriokaAkita. The 8000 band is tested before the later thresholds, so 8500 gives TokyoMorioka;
// negative numbers fall into TokyoHakata.
LabelSet labelSetOf(qint16 t)
{
    if (t < 3000 || t >= 11000)
        return LabelSet::TokyoHakata;
    if (t < 5000 || (t >= 8000 && t < 9000))
        return LabelSet::TokyoMorioka;
    if (t < 7000)
        return LabelSet::TokyoNiigata;
    if (t < 8000)
        return LabelSet::FukushimaYamagata;
    return LabelSet::MoriokaAkita;
}

bool isDown(qint16 t)
{
    // Odd numbers are down and even ones up; a negative odd number has remainder -1, still down.
    return t % 2 != 0;
}

std::array<QString, kStopRows> stopLabelsFor(qint16 t)
{
    const bool down = isDown(t);
    const std::vector<const char16_t*>* labels = nullptr;
    // Every LabelSet value has a case, so labels is set before it is dereferenced below.
    switch (labelSetOf(t)) {
    case LabelSet::TokyoHakata: labels = down ? &kTokyoHakataDown : &kTokyoHakataUp; break;
    case LabelSet::TokyoMorioka: labels = down ? &kTokyoMoriokaDown : &kTokyoMoriokaUp; break;
    case LabelSet::TokyoNiigata: labels = down ? &kTokyoNiigataDown : &kTokyoNiigataUp; break;
    case LabelSet::FukushimaYamagata:
        labels = down ? &kFukushimaYamagataDown : &kFukushimaYamagataUp;
        break;
    case LabelSet::MoriokaAkita: labels = down ? &kMoriokaAkitaDown : &kMoriokaAkitaUp; break;
    }
    std::array<QString, kStopRows> out;
    for (int r = 0; r < kStopRows; ++r) {
        // Rows past the end of a list become empty and then all spaces after padding.
        const QString label =
            r < int(labels->size()) ? QString::fromUtf16((*labels)[std::size_t(r)]) : QString();
        // leftJustified pads to at least 14 characters but does not cut longer labels.
        out[std::size_t(r)] = label.leftJustified(14, QLatin1Char(' '));
    }
    return out;
}

// n is checked against rising thresholds: up to 18 Tokyo to Morioka, 19 to 29 Niigata, 30 to 35
// Yamagata, 36 to 68 Hakata, anything above Akita; zero and negatives land in the first band.
std::pair<QString, QString> directionCaptions(int n)
{
    if (n <= 18)
        return {QStringLiteral("東京 --> 盛岡"), QStringLiteral("盛岡 --> 東京")};
    if (n <= 29)
        return {QStringLiteral("東京 --> 新潟"), QStringLiteral("新潟 --> 東京")};
    if (n <= 35)
        return {QStringLiteral("福島 --> 山形"), QStringLiteral("山形 --> 福島")};
    if (n <= 68)
        return {QStringLiteral("東京 --> 博多"), QStringLiteral("博多 --> 東京")};
    return {QStringLiteral("盛岡 --> 秋田"), QStringLiteral("秋田 --> 盛岡")};
}

} // namespace timetable
