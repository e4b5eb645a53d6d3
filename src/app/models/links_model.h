#pragma once

#include "model/records.h"
#include "model/result_texts.h"
#include "models/record_list_model.h"

namespace pw
{

// "Links": Link, Type, Occurrence, Status Code, read from the link list as the rows are
// painted; the status checker's results show as each row is repainted.
class LinksModel : public RecordListModel
{
    Q_OBJECT

  public:
    LinksModel(const FoundLinkList &links, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString searchText(int row) const override;
    std::shared_ptr<const RowKeySource> rowKeys() const override;

  protected:
    qsizetype sourceSize() const override { return m_links.size(); }
    void dropCachedRow() override { m_cachedRow = -1; }

  private:
    const LinkRowTexts &rowTexts(int row) const;

    const FoundLinkList &m_links;
    mutable int m_cachedRow = -1;
    mutable LinkRowTexts m_cached;
};

} // namespace pw
