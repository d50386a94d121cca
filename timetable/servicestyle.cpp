// The services' colours and widths, one table for the diagram, the map and print.
#include "timetable/servicestyle.h"

namespace timetable {

namespace {

const struct {
    const char16_t* name;
    std::uint32_t rgb;
    double width;
} kStyles[] = {
    // 東海道・山陽: のぞみ red and widest, ひかり orange, こだま blue.
    {u"のぞみ", 0xd00000, 1.6},
    {u"ひかり", 0xf08c00, 1.3},
    {u"こだま", 0x0050d2, 1.0},
    // 東北 and its branches.
    {u"やまびこ", 0x008c28, 1.3},
    {u"Mやまびこ", 0x00a5a5, 1.6},
    {u"あおば", 0x0050d2, 1.0},
    {u"なすの", 0x966000, 1.0},
    {u"Mなすの", 0xc8a000, 1.3},
    {u"つばさ", 0x8c28be, 1.3},
    {u"こまち", 0xe10082, 1.3},
    // 上越.
    {u"あさひ", 0xd00000, 1.3},
    {u"Mあさひ", 0xf06e50, 1.6},
    {u"とき", 0x0050d2, 1.0},
    {u"Mとき", 0x5a96ff, 1.3},
    {u"たにがわ", 0x008c28, 1.0},
    {u"Mたにがわ", 0x64be3c, 1.3},
};

} // namespace

QString serviceName(const QString& trainName)
{
    const QString name = trainName.trimmed();
    qsizetype end = 0;
    while (end < name.size() && !name[end].isDigit())
        ++end;
    return name.left(end);
}

bool isMaxService(const QString& service)
{
    return service.size() > 1 && service.startsWith(QLatin1Char('M'));
}

ServiceStyle serviceStyle(const QString& service)
{
    int rank = 0;
    for (const auto& s : kStyles) {
        if (service == QString::fromUtf16(s.name))
            return {s.rgb, s.width, rank};
        ++rank;
    }
    return {0x6e6e6e, 1.0, rank};
}

const std::vector<QString>& styledServices()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const auto& s : kStyles)
            out.push_back(QString::fromUtf16(s.name));
        return out;
    }();
    return names;
}

} // namespace timetable
