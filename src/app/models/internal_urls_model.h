#pragma once

#include "model/page_signals.h"
#include "model/records.h"
#include "model/result_texts.h"
#include "models/record_list_model.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <memory>

namespace pw
{

// "Internal URLs": URL, Depth, URL Length, Status Code, Load Time (sec), Word Count, read from
// the page list as the rows are painted; then the Indexability column set (indexability,
// reason, canonical, response ms, size, inlinks, redirect hops) from the last refresh, "—" for
// a page it has no signals for.
class InternalUrlsModel : public RecordListModel
{
    Q_OBJECT

  public:
    InternalUrlsModel(const InternalUrlList &pages, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString searchText(int row) const override;
    std::shared_ptr<const RowKeySource> rowKeys() const override;

    // The first of the Indexability columns, and their number.
    static constexpr int kFirstSignalColumn = kFirstPageSignalColumn;
    static constexpr int kSignalColumnCount = 7;
    // The signal texts of the last refresh (null: none).
    void setSignalColumns(std::shared_ptr<const QHash<QString, QStringList>> columns);

  protected:
    qsizetype sourceSize() const override { return m_pages.size(); }
    void dropCachedRow() override { m_cachedRow = -1; }

  private:
    const InternalUrlRowTexts &rowTexts(int row) const;

    const InternalUrlList &m_pages;
    std::shared_ptr<const QHash<QString, QStringList>> m_signals;
    QLocale m_locale;
    // A painted row asks for every cell and role; one record read serves them all.
    mutable int m_cachedRow = -1;
    mutable InternalUrlRowTexts m_cached;
};

} // namespace pw
