/*
 * Turns CopyItem lists into right-click menus on item views. Each action calls its item's text
 * function when triggered and puts the result on the clipboard. A right click selects the row
 * under the cursor first, so those functions read the clicked row.
 */
#include "copy_menus.h"

#include "ui_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace pw
{

void CopyToClipboard(const QString &text)
{
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QMenu *AddCopyMenu(QAbstractItemView *list, const std::vector<CopyItem> &items)
{
    auto *menu = new QMenu(list);
    for (const CopyItem &item : items)
        QObject::connect(menu->addAction(T(item.caption)), &QAction::triggered, list,
                         [text = item.text] { CopyToClipboard(text()); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list,
                     [list, menu](const QPoint &pos) {
                         const QModelIndex index = list->indexAt(pos);
                         // A click on empty space below the rows opens no menu.
                         if (!index.isValid())
                             return;
                         list->setCurrentIndex(index);
                         list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
                         menu->exec(list->viewport()->mapToGlobal(pos));
                     });
    return menu;
}

} // namespace pw
