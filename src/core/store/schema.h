#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

class SqliteConnection;

// The eight statements that create the empty project tables and their indexes, in order.
const QStringList &SchemaStatements();

// Runs the schema statements on an open connection; stops at the first failure.
bool BosTablolariOlustur(SqliteConnection &connection, QString *error);

// Writes a fresh template database (the tables and indexes, no rows) to path, replacing any
// file there. The build runs this to produce empty.db beside the programs.
bool WriteTemplateDatabase(const QString &path, QString *error);

} // namespace pw
