// datacheck APP_DIR [DATA_DIR]: checks the generated data files against each other and prints a
// summary of the day they describe; with the source tables' folder it checks the edition (what ran
// that season, and where) and the flights against the airports' distances too. Exits with 1 when
// any rule is broken.
#include "tools/checker/datacheck.h"
#include "tools/checker/flightcheck.h"
#include "tools/datagen/timetable/sources.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: datacheck APP_DIR [DATA_DIR]\n");
        return 2;
    }
    std::optional<datagen::tt::Sources> sources;
    if (args.size() == 3) {
        try {
            sources = datagen::tt::readSources(args[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "datacheck: %s\n", e.what());
            return 2;
        }
    }
    datacheck::Report report =
        datacheck::check(datacheck::AppFiles::load(args[1]), sources ? &*sources : nullptr);
    if (args.size() == 3)
        for (const QString& problem : datacheck::checkFlights(args[1], args[2]))
            report.violations.push_back({QStringLiteral("flights"), problem});
    for (const QString& line : report.summary())
        std::printf("%s\n", qPrintable(line));

    // A broken rule usually breaks it many times; the first few cases show what is wrong.
    constexpr int kShownPerRule = 10;
    std::map<QString, int> shown;
    for (const auto& v : report.violations)
        if (++shown[v.rule] <= kShownPerRule)
            std::printf("VIOLATION [%s] %s\n", qPrintable(v.rule), qPrintable(v.message));
    for (const auto& [rule, n] : shown)
        if (n > kShownPerRule)
            std::printf("VIOLATION [%s] ... %d cases in all\n", qPrintable(rule), n);
    std::printf("%s: %zu violations\n", report.violations.empty() ? "OK" : "FAILED",
                report.violations.size());
    return report.violations.empty() ? 0 : 1;
}
