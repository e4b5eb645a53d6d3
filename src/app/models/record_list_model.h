#pragma once

#include "models/row_key_provider.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace pw
{

// A virtual list over one of the crawl's guarded record lists: the view asks for the rows it
// shows and the model reads them from the list, so a million rows cost no more than the
// visible ones. The published row count follows the list in batches: one insert for all rows
// appended since the last sync.
class RecordListModel : public QAbstractTableModel, public RowKeyProvider
{
    Q_OBJECT

  public:
    // Column titles in English; they are translated when shown.
    RecordListModel(QStringList englishHeaders, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Publishes the rows appended since the last sync in one insert; a list that shrank (it
    // was emptied) resets the model.
    void syncRowCount();
    // Publishes the list as it stands now, as a reset (after the list was rebuilt).
    void resetRows();
    // Those rows of the list hold new values.
    void rowsChanged(qsizetype first, qsizetype last);

    // The text of the first column of a row, as Find compares it.
    virtual QString searchText(int row) const = 0;

  protected:
    virtual qsizetype sourceSize() const = 0;
    // Forgets any row texts the model kept for painting.
    virtual void dropCachedRow() {}

  private:
    QStringList m_headers;
    qsizetype m_rows = 0;
};

} // namespace pw
