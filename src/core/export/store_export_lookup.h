#pragma once

#include "export/export_lookup.h"

namespace pw
{

class ProjectStore;

// The export look-ups over the project store. Each look-up is one statement with the value
// bound as text; the store keeps it prepared, so an export of many rows prepares it once.
class StoreExportLookup : public ExportLookup
{
  public:
    explicit StoreExportLookup(ProjectStore &store) : m_store(store) {}

    // "SELECT * FROM PAGES where URL=? LIMIT 1;"
    bool pageTextFields(const QString &url, PageTextFields *fields, QString *error) override;
    // "SELECT URL FROM pages where TITLE=?;"
    QStringList pagesWithTitle(const QString &title, QString *error) override;
    // "SELECT URL FROM pages where DESCRIPTION=?;"
    QStringList pagesWithDescription(const QString &description, QString *error) override;
    // "SELECT * FROM LINKS where LINK=?;", rows whose URL is blank left out
    std::vector<LinkSource> linkSources(const QString &link, QString *error) override;
    bool pageSignals(const QString &url, PageSignalsRow *row, QString *error) override;
    QSet<QString> nonIndexableUrls(QString *error) override;
    std::vector<RedirectChainRow> redirectChains(QString *error) override;

  private:
    QStringList urls(const QString &sql, const QString &value, QString *error);

    ProjectStore &m_store;
};

} // namespace pw
