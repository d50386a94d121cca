// The one reader of the source tables in data/: tab-separated, a header line naming the columns.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace datagen {

// Blank lines and lines starting with # are skipped. Every other row holds exactly as many cells
// as the header names; a row that does not is an error naming the file and its line.
class TsvTable {
  public:
    TsvTable(const QString& dataDir, const QString& file);

    int size() const { return int(rows_.size()); }

    // The cell of a named column, trimmed; "-" reads as empty.
    QString cell(int row, const QString& column) const;
    // As cell, but an empty cell is an error.
    QString required(int row, const QString& column) const;
    // A number cell; an empty one gives otherwise, text that is no number is an error.
    double number(int row, const QString& column, double otherwise) const;
    // A number cell that must be there.
    double number(int row, const QString& column) const;
    // A whole-number cell that must be there.
    int integer(int row, const QString& column) const;
    // A date cell YYYY-MM-DD that must be there.
    QDate isoDate(int row, const QString& column) const;
    // "file line N" of a row, for messages.
    QString where(int row) const;

  private:
    QString file_;
    QStringList header_;
    std::vector<QStringList> rows_;
    std::vector<int> lines_;
};

} // namespace datagen
