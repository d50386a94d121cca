/*
 * Keeps every cell's text in a row-major vector and mirrors it into a table widget whose body
 * leaves out the fixed rows, which show through the column headers instead. The current cell
 * (row_, col_) is set by setRow, setCol, clickCell or clearSelection, and setText writes to it. A
 * grid row becomes a table row by subtracting fixedRows_. Mouse and Enter clicks go through the
 * platform's dispatch to clickCell, which sets the current cell and then raises onClick. Text
 * widths are measured once per text and font.
 */
#include "ui/grid.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ui {

class Grid::Table : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;
};

namespace {
QTableWidget* table(QWidget* w)
{
    return static_cast<QTableWidget*>(w);
}
} // namespace

// With rows 5 and fixedRows 1 the table gets 4 body rows, and grid row 3 is table row 2.
Grid::Grid(Platform& platform, Window* parent, int rows, int cols, int fixedRows)
    : Control(platform, new Table(rows - fixedRows, cols), parent), rows_(rows), cols_(cols),
      fixedRows_(fixedRows), cells_(std::size_t(rows * cols)),
      colWidths_(std::size_t(cols), formats::Twips(0))
{
    QTableWidget* t = table(widget());
    t->verticalHeader()->hide();
    // Each body row is the font's height plus 4 pixels.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
    t->horizontalHeader()->setVisible(fixedRows > 0);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    // Every header section and body cell gets an item here, so the later item() calls find one.
    for (int c = 0; c < cols; ++c) {
        t->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        for (int r = 0; r < rows - fixedRows; ++r)
            t->setItem(r, c, new QTableWidgetItem(QString()));
    }
    QObject::connect(t, &QTableWidget::cellClicked, t, [this](int r, int c) {
        // The table's row is turned back into the grid's numbering before the click.
        platform_.dispatch([&] { clickCell(r + fixedRows_, c); });
    });
    // Enter does nothing while no row is current; a missing current column (-1) counts as column
    // 0.
    clickOnEnter([this, t] {
        if (t->currentRow() >= 0)
            clickCell(t->currentRow() + fixedRows_, std::max(0, t->currentColumn()));
    });
}

Grid::~Grid() = default;

void Grid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell outside the grid");
}

void Grid::setRow(int row)
{
    // The row is checked together with the current column, so the pair stays inside the grid.
    checkCell(row, col_);
    row_ = row;
}

void Grid::setCol(int col)
{
    checkCell(row_, col);
    col_ = col;
}

QString Grid::cellText(int row, int col) const
{
    checkCell(row, col);
    return cells_[std::size_t(row * cols_ + col)];
}

void Grid::setText(const QString& text)
{
    // Row-major: with 3 columns, cell (2, 1) is entry 7.
    QString& cell = cells_[std::size_t(row_ * cols_ + col_)];
    // A window opened again mostly writes what its cells hold already.
    if (cell == text)
        return;
    cell = text;
    QTableWidget* t = table(widget());
    // Any fixed row writes its column's one header section.
    if (row_ < fixedRows_)
        t->horizontalHeaderItem(col_)->setText(text);
    else
        t->item(row_ - fixedRows_, col_)->setText(text);
}

formats::Twips Grid::colWidth(int col) const
{
    return colWidths_.at(std::size_t(col));
}

void Grid::setColWidth(int col, formats::Twips width)
{
    // at() throws for a column outside the grid, before the table is touched.
    colWidths_.at(std::size_t(col)) = width;
    table(widget())->setColumnWidth(col, toPixelsX(width));
}

void Grid::setHorizontalScrollBar(bool on)
{
    table(widget())->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
}

int Grid::advanceOf(const QString& text, bool header) const
{
    const QTableWidget* t = table(widget());
    const QFont& font = header ? t->horizontalHeader()->font() : t->font();
    // Entry 0 caches the body's font, entry 1 the header's.
    MeasuredTexts& m = measured_[header ? 1 : 0];
    // A changed font makes every cached advance wrong, so the cache starts over.
    if (m.font != font) {
        m.font = font;
        m.advances.clear();
    }
    if (const auto found = m.advances.constFind(text); found != m.advances.cend())
        return *found;
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    m.advances.insert(text, advance);
    return advance;
}

formats::Twips Grid::textWidth(const QString& text, bool header) const
{
    // The style's margins on both sides of a cell's text and the grid line; a header section's
    // are wider.
    const int margin = header ? 12 : 8;
    return formats::Twips(double(advanceOf(text, header) + margin) * platform_.twipsPerPixelX());
}

formats::Twips Grid::contentWidth(int col) const
{
    // Only the column is checked; row 0 always exists for a valid grid.
    checkCell(0, col);
    formats::Twips widest(0);
    for (int r = 0; r < rows_; ++r) {
        const QString& text = cells_[std::size_t(r * cols_ + col)];
        // Blank or whitespace-only cells do not count, so an all-blank column gives 0.
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); }))
            widest = std::max(widest, textWidth(text, r < fixedRows_));
    }
    return widest;
}

void Grid::scrollToRow(int row)
{
    checkCell(row, 0);
    // Fixed rows sit in the header, which is always in view.
    if (row < fixedRows_)
        return;
    QTableWidget* t = table(widget());
    t->scrollToItem(t->item(row - fixedRows_, 0), QAbstractItemView::PositionAtTop);
}

int Grid::topRow() const
{
    const QTableWidget* t = table(widget());
    return t->rowAt(0) + fixedRows_;
}

void Grid::markRow(int row, QColor colour)
{
    checkCell(row, 0);
    if (row < fixedRows_)
        return;
    QTableWidget* t = table(widget());
    for (int c = 0; c < cols_; ++c)
        t->item(row - fixedRows_, c)->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
    // Erased first and then added back, so each marked row is listed once.
    std::erase(markedRows_, row);
    if (colour.isValid())
        markedRows_.push_back(row);
}

void Grid::setCellNote(int row, int col, QColor textColour, const QString& toolTip)
{
    checkCell(row, col);
    if (row < fixedRows_)
        return;
    QTableWidgetItem* item = table(widget())->item(row - fixedRows_, col);
    item->setForeground(textColour.isValid() ? QBrush(textColour) : QBrush());
    item->setToolTip(toolTip);
}

QColor Grid::cellTextColour(int row, int col) const
{
    checkCell(row, col);
    if (row < fixedRows_)
        return {};
    const QBrush brush = table(widget())->item(row - fixedRows_, col)->foreground();
    // The default brush, which the setter uses for an invalid colour, reads back as an invalid
    // colour.
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QString Grid::cellToolTip(int row, int col) const
{
    checkCell(row, col);
    if (row < fixedRows_)
        return {};
    return table(widget())->item(row - fixedRows_, col)->toolTip();
}

void Grid::clearRowMarks()
{
    // A copy, because markRow erases from markedRows_ during the loop.
    const std::vector<int> rows = markedRows_;
    for (int r : rows)
        markRow(r, QColor());
}

QColor Grid::rowMark(int row) const
{
    checkCell(row, 0);
    if (row < fixedRows_)
        return {};
    // The first cell stands for the row, since markRow colours every cell alike.
    const QBrush brush = table(widget())->item(row - fixedRows_, 0)->background();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

void Grid::clearSelection()
{
    QTableWidget* t = table(widget());
    t->clearSelection();
    // No current cell is left, so Enter clicks nothing until a row is chosen again.
    t->setCurrentCell(-1, -1);
    row_ = 0;
    col_ = 0;
}

void Grid::selectRow(int row)
{
    checkCell(row, 0);
    if (row < fixedRows_)
        return;
    QTableWidget* t = table(widget());
    // The table's signals stay silent during the change, so only clickCell raises onClick.
    const QSignalBlocker block(t);
    t->setCurrentCell(row - fixedRows_, 0);
    t->selectRow(row - fixedRows_);
}

int Grid::selectedRow() const
{
    const QList<QTableWidgetItem*> items = table(widget())->selectedItems();
    // The selection mode is single, so the first selected item gives the row.
    return items.isEmpty() ? -1 : items.first()->row() + fixedRows_;
}

void Grid::clickCell(int row, int col)
{
    checkCell(row, col);
    // The current cell is set before onClick, so the handler reads the clicked cell through row()
    // and col().
    row_ = row;
    col_ = col;
    if (onClick)
        onClick();
}

} // namespace ui
