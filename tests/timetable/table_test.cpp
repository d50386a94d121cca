// The reader of the source tables: which rows it takes, and which it refuses with the file and
// line.
#include "tools/datagen/common/tsvtable.h"

#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using datagen::TsvTable;

TEST(SourceTable, SkipsCommentsAndBlankLinesAndCountsLinesFromTheFile)
{
    testsupport::FixtureFolder dir;
    dir.write(QStringLiteral("t.tsv"), "# about the table\n"
                                       "name\tkm\tnote\n"
                                       "\n"
                                       "東京\t0.0\t-\n"
                                       "# between rows\n"
                                       "品川\t6.8\tfirst stop\r\n");
    const TsvTable t(dir.path(), QStringLiteral("t.tsv"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.cell(0, QStringLiteral("name")), QStringLiteral("東京"));
    // A lone "-" in a cell reads back as an empty string, not as the dash.
    EXPECT_EQ(t.cell(0, QStringLiteral("note")), QString()); // "-" is empty
    EXPECT_EQ(t.cell(1, QStringLiteral("note")), QStringLiteral("first stop"));
    EXPECT_DOUBLE_EQ(t.number(1, QStringLiteral("km")), 6.8);
    EXPECT_EQ(t.where(1), QStringLiteral("t.tsv line 6"));
}

// Each case names its fault, the file body, the column to read and how to read it, and the text
// the error must contain. A case with no column must fail while the table is still loading. Any
// other case must load cleanly and then fail when that one cell is read.
TEST(SourceTable, RefusesAFaultyRowOrCellNamingTheFileAndLine)
{
    enum Read { Number, Whole, Date }; // how the column is read
    const struct {
        const char* fault;
        const char* body;
        const char* column; // read after loading; nullptr: loading itself must fail
        Read read;
        const char* reported;
    } cases[] = {
        {"a short row", "name\tkm\tnote\nA\t1\n", nullptr, Number, "t.tsv line 2: 2 cells"},
        {"a row with a cell too many", "name\tkm\tnote\nA\t1\tx\ty\n", nullptr, Number,
         "t.tsv line 2: 4 cells"},
        {"a short row after comments", "# c\nname\tkm\tnote\n\nA\t1\tx\nB\n", nullptr, Number,
         "t.tsv line 5: 1 cells"},
        {"a number that is none", "name\tkm\tnote\nA\tone\tx\n", "km", Number,
         "t.tsv line 2: km is not a number"},
        {"a whole number with a fraction", "name\tkm\tnote\nA\t1.5\tx\n", "km", Whole,
         "t.tsv line 2: km is not a whole number"},
        {"a required cell left empty", "name\tkm\tnote\nA\t-\tx\n", "km", Number,
         "t.tsv line 2: km is empty"},
        {"a column the header lacks", "name\tkm\tnote\nA\t1\tx\n", "lat", Number,
         "t.tsv has no column lat"},
        {"a day the month lacks", "name\tday\nA\t1997-02-29\n", "day", Date,
         "t.tsv line 2: day is not a date YYYY-MM-DD"},
        {"a date in another notation", "name\tday\nA\t29.7.1997\n", "day", Date,
         "t.tsv line 2: day is not a date YYYY-MM-DD"},
        {"a date left empty", "name\tday\nA\t-\n", "day", Date, "t.tsv line 2: day is empty"},
    };
    for (const auto& c : cases) {
        testsupport::FixtureFolder dir;
        dir.write(QStringLiteral("t.tsv"), c.body);
        try {
            const TsvTable t(dir.path(), QStringLiteral("t.tsv"));
            // With no column given, reaching this point means the faulty row was accepted while
            // loading.
            if (!c.column) {
                ADD_FAILURE() << c.fault << ": accepted";
                continue;
            }
            const QString column = QString::fromLatin1(c.column);
            // The enum picks the reader: number for any number, integer for a whole one, isoDate
            // for YYYY-MM-DD.
            switch (c.read) {
            case Number: t.number(0, column); break;
            case Whole: t.integer(0, column); break;
            case Date: t.isoDate(0, column); break;
            }
            // Reached only if the read returned instead of throwing.
            ADD_FAILURE() << c.fault << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos)
                << c.fault << ": " << e.what();
        }
    }
}
