/*
 * Sets up the windows' table grids and measures them. PrepareGrid fixes row height and behaviour;
 * SetFormatString then builds the header captions, alignments and column widths from a
 * "|"-separated format text. The two measures add up the current header, row and column sizes in
 * pixels and turn the sums into twips with Twips.
 */
#include "grid.h"

#include "form.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace plat {

void PrepareGrid(QTableWidget* grid) {
    // Rows are the font's line height plus 4 pixels, and the header row gets the same height; a
    // minimum section size of 1 lets small fonts give rows shorter than the header view's usual
    // minimum.
    const int rowHeight = grid->fontMetrics().height() + 4;
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setFixedHeight(rowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing in it is edited, so Tab and Shift+Tab go on to the window's
    // other controls; the arrow keys still move from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setWordWrap(false);
}

void SetFormatString(QTableWidget* grid, const QString& format) {
    const QStringList parts = format.split(u'|');
    // An empty format still gives one column, with an empty caption, because splitting an empty
    // text yields one empty part.
    grid->setColumnCount(static_cast<int>(parts.size()));
    const QFontMetrics fm(grid->horizontalHeader()->font());
    const int margin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        Qt::Alignment align = Qt::AlignLeft;
        // Only one leading marker is taken: ">Price" is right-aligned as "Price", while ">>Price"
        // keeps ">Price" as its caption.
        if (!text.isEmpty() && (text[0] == u'<' || text[0] == u'^' || text[0] == u'>')) {
            align = text[0] == u'<' ? Qt::AlignLeft : text[0] == u'^' ? Qt::AlignHCenter : Qt::AlignRight;
            text.remove(0, 1);
        }
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(c, item);
        // An empty caption still gives a column 2 * margin + 4 pixels wide.
        grid->setColumnWidth(c, fm.horizontalAdvance(text) + 2 * margin + 4);
    }
}

int GridRowsHeight(const QTableWidget* grid) {
    // The header height is counted even with no rows, so an empty grid reports one row's height.
    int h = grid->horizontalHeader()->height();
    for (int r = 0; r < grid->rowCount(); ++r) h += grid->rowHeight(r);
    return Twips(h);
}

int GridColumnsWidth(const QTableWidget* grid) {
    int w = 0;
    for (int c = 0; c < grid->columnCount(); ++c) w += grid->columnWidth(c);
    return Twips(w);
}

}  // namespace plat
