// datacheck APP_DIR: checks the generated data files against each other and prints a summary of
// the day they describe; exits with 1 when any rule is broken.
#include "tools/checker/datacheck.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: datacheck APP_DIR\n");
        return 2;
    }
    const datacheck::Report report = datacheck::check(datacheck::AppFiles::load(args[1]));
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
