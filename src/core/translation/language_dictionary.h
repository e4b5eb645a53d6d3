#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The lines of one language file, each "{" + English text + "}" + translation.
class LanguageDictionary
{
  public:
    LanguageDictionary() = default;
    explicit LanguageDictionary(QStringList lines) : lines_(std::move(lines)) {}

    // The text after "{" + key + "}" on the first line that starts with it (exact, case
    // included; not trimmed). found (when given) tells whether such a line exists; the
    // translation may then still be empty.
    QString translation(QStringView key, bool *found = nullptr) const;

    // The translation of key, or key itself when there is none or it is empty.
    QString translate(const QString &key) const;

    const QStringList &lines() const { return lines_; }

  private:
    QStringList lines_;
};

} // namespace pw
