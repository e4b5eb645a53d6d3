#pragma once

#include "model/records.h"
#include "model/result_texts.h"
#include "models/record_list_model.h"

#include <QLocale>

namespace pw
{

// "Internal URLs": URL, Depth, URL Length, Status Code, Load Time (sec), Word Count, read from
// the page list as the rows are painted.
class InternalUrlsModel : public RecordListModel
{
    Q_OBJECT

  public:
    InternalUrlsModel(const InternalUrlList &pages, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString searchText(int row) const override;
    std::shared_ptr<const RowKeySource> rowKeys() const override;

  protected:
    qsizetype sourceSize() const override { return m_pages.size(); }
    void dropCachedRow() override { m_cachedRow = -1; }

  private:
    const InternalUrlRowTexts &rowTexts(int row) const;

    const InternalUrlList &m_pages;
    QLocale m_locale;
    // A painted row asks for every cell and role; one record read serves them all.
    mutable int m_cachedRow = -1;
    mutable InternalUrlRowTexts m_cached;
};

} // namespace pw
