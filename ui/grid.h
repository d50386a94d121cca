// A grid of text cells with a current cell; the first rows may be fixed as headers.
#pragma once

#include "ui/control.h"

#include <QFont>
#include <QHash>

#include <functional>

namespace ui {

class Grid : public Control {
  public:
    Grid(Platform& platform, Window* parent, int rows, int cols, int fixedRows);
    ~Grid() override;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int row);
    void setCol(int col);
    // Text of the current cell.
    QString text() const { return cellText(row_, col_); }
    void setText(const QString& text);
    QString cellText(int row, int col) const;

    formats::Twips colWidth(int col) const;
    void setColWidth(int col, formats::Twips width);
    int selEndRow() const { return selEndRow_; }
    int selEndCol() const { return selEndCol_; }
    void setSelEndRow(int row) { selEndRow_ = row; }
    void setSelEndCol(int col) { selEndCol_ = col; }

    void setHorizontalScrollBar(bool on);

    // The width a cell needs to show the text whole, in the font of its row (header or body).
    formats::Twips textWidth(const QString& text, bool header) const;
    // The widest text of a column, header included, whole.
    formats::Twips contentWidth(int col) const;
    // Brings a row into view, as near the top as the scrolling allows.
    void scrollToRow(int row);
    // The first body row in view.
    int topRow() const;
    // Gives a row's cells a background colour; an invalid colour takes the mark away.
    void markRow(int row, QColor colour);
    QColor rowMark(int row) const;
    // The text colour and tooltip of one cell; an invalid colour gives the grid's own.
    void setCellNote(int row, int col, QColor textColour, const QString& toolTip);
    QColor cellTextColour(int row, int col) const;
    QString cellToolTip(int row, int col) const;
    // Takes every row's mark away.
    void clearRowMarks();
    // No cell shows as selected, and the current cell is the first one again.
    void clearSelection();
    // Highlights a body row as a click would, without raising onClick.
    void selectRow(int row);
    // The highlighted row of the body, -1 when none.
    int selectedRow() const;

    // A click on a cell: the cell becomes current, then the handler runs.
    std::function<void()> onClick;
    void clickCell(int row, int col);

  private:
    class Table;
    int rows_;
    int cols_;
    int fixedRows_;
    int row_ = 0;
    int col_ = 0;
    int selEndRow_ = 0;
    int selEndCol_ = 0;
    std::vector<QString> cells_;
    std::vector<formats::Twips> colWidths_;
    std::vector<int> markedRows_;
    // Advances of texts already measured, in pixels, for the body's font and the header's; a
    // window opened again, or a train that stops at many stations, measures its names once.
    struct MeasuredTexts {
        QFont font;
        QHash<QString, int> advances;
    };
    mutable MeasuredTexts measured_[2];
    int advanceOf(const QString& text, bool header) const;
    void checkCell(int row, int col) const;
};

} // namespace ui
