// The reader of every source table in data/: UTF-8, tab-separated, one header line naming the
// columns; blank lines and lines starting with # are skipped, "-" is an empty cell.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace datagen {

class TsvTable {
  public:
    // Throws std::runtime_error when the file cannot be read.
    TsvTable(const QString& dataDir, const QString& file);

    int size() const { return int(rows_.size()); }

    // The cell of a named column; "-" and missing cells read as empty.
    QString cell(int row, const QString& column) const;
    // A cell that must not be empty.
    QString required(int row, const QString& column) const;
    // A number, or otherwise where the cell is empty.
    double number(int row, const QString& column, double otherwise) const;
    // "FILE line N", for messages.
    QString where(int row) const;

  private:
    QString file_;
    QStringList header_;
    std::vector<QStringList> rows_;
    std::vector<int> lines_;
};

} // namespace datagen
