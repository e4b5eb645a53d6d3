#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pw
{

class ProjectStore;

// The LINKS rows of one page, written together when the page is left: a statement per row cost
// more than the rest of the row's work (each also updates the table's row counter). The rows
// keep their order, so they get the ids that one insert per row would give them.
class LinkRowBuffer
{
  public:
    void add(const QString &pageUrl, const QString &link, const QString &followType,
             const QString &typeWord, const QString &anchor);
    bool isEmpty() const { return m_values.isEmpty(); }

    // Writes and forgets the rows. When a statement of several rows fails, its rows are tried one
    // by one, so that each failing row is reported once, as with a statement per row. Returns
    // the number of rows written.
    qint64 flush(ProjectStore &store, const std::function<void(const QString &error)> &rowFailed);

  private:
    QStringList m_values; // five per row
};

} // namespace pw
