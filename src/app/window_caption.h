#pragma once

#include <QString>

namespace pw
{

// The maker's name and the product's name: "Brenlow - Pagewarden".
QString BaseCaption();
// The caption while a database is open: base + " (Database: " + path + ")", or
// " (Database: memory)" for the in-memory database.
QString DatabaseCaption(const QString &workingFile, bool inMemory);

} // namespace pw
