#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// A whole INI file held in memory: sections and keys in file order, names matched ignoring
// case, read whole and written whole, so keys that other parts of the program wrote survive
// a save. Lines are "Key=Value"; blanks around names and values are dropped on reading; lines
// starting with ";" are comments and are not kept.
class IniFile
{
  public:
    // Text as read from a file: UTF-8 (with or without its byte-order mark), else Windows-1252.
    static IniFile parse(const QByteArray &bytes);
    // The file's bytes: UTF-8 with a byte-order mark, CR LF line ends, a blank line after each
    // section. A line break inside a value is written as a blank, so a value can never add
    // lines of its own to the file.
    QByteArray serialize() const;

    bool contains(const QString &section, const QString &key) const;
    // The first value of that key, or defaultValue when the key is absent.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    QStringList keys(const QString &section) const;
    bool isEmpty() const { return m_sections.empty(); }

  private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const Section *findSection(const QString &name) const;
    Section &sectionFor(const QString &name);

    std::vector<Section> m_sections;
};

} // namespace pw
