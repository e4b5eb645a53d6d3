#pragma once

#include <QString>
#include <functional>
#include <vector>

class QAbstractItemView;
class QMenu;

namespace pw
{

// One item of a context menu that puts a text on the clipboard: its caption in English and the
// text it copies (empty: nothing selected, the item does nothing).
struct CopyItem {
    const char *caption;
    std::function<QString()> text;
};

// Puts text on the clipboard as plain text; nothing when it is empty.
void CopyToClipboard(const QString &text);

// Gives a list a context menu of these copy items, opened by a right click on a row (which it
// selects first). Returns the menu, for items of other kinds to be put in front.
QMenu *AddCopyMenu(QAbstractItemView *list, const std::vector<CopyItem> &items);

} // namespace pw
