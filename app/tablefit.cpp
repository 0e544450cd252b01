// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tablefit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

void growToShowTable(QWidget *dialog, QTableView *table)
{
    // Measured as laid out, also before the dialog is first shown.
    dialog->ensurePolished();
    if (QLayout *layout = dialog->layout())
        layout->activate();
    // Every row is measured: the view itself measures only those in sight.
    const QHeaderView *header = table->horizontalHeader();
    const QAbstractItemModel *model = table->model();
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        int widest = header->sectionSizeHint(column);
        for (int row = 0; row < model->rowCount(); ++row)
            widest = std::max(widest, table->sizeHintForIndex(model->index(row, column)).width() + 1);
        columns += widest;
    }
    // Besides the columns: the frame, the row numbers and room for a
    // vertical scroll bar (the viewport is not laid out before the first
    // showing, so these are asked of the style).
    int around = 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    if (!table->verticalHeader()->isHidden())
        around += table->verticalHeader()->sizeHint().width();
    const int missing = columns + around - table->width();
    if (missing <= 0)
        return;
    QSize want(dialog->width() + missing, dialog->height());
    if (const QScreen *screen = dialog->screen())
        want = want.boundedTo(screen->availableGeometry().size());
    dialog->resize(want);
}
