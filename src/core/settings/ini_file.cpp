/*
 * Holds an INI file as named sections in file order, each a list of key and value entries. parse
 * decodes the bytes as UTF-8 or else ANSI, then fills the sections. serialize writes them back as
 * UTF-8 with a BOM and CRLF line ends. Section and key names are compared without case, and a
 * repeated section header during parse adds to the first section of that name.
 */
#include "settings/ini_file.h"

#include "text/lines.h"
#include "text/text_file.h"
#include "text/text_search.h"

namespace pw
{

namespace
{

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString singleLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    Section *current = nullptr;
    const QString text = decodeTextFile(bytes, TextFallback::Utf8ThenAnsi);
    for (const QString &raw : SplitLines(text)) {
        const QString line = TrimBlanks(raw);
        // Only ';' starts a comment line; a line starting with '#' is read like any other and kept
        // when it holds '='.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The brackets are dropped and the name trimmed, so "[ Crawl ]" and "[crawl]" land in
            // one section.
            current = &ini.sectionFor(TrimBlanks(QStringView(line).mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue; // a key before any section belongs to none that the program reads
        // The split is at the first '=', so a value may itself contain '='.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // parse does not merge repeated keys; value() and contains() see the first, and keys()
        // lists each one.
        current->entries.push_back({TrimBlanks(QStringView(line).left(equals)),
                                    TrimBlanks(QStringView(line).mid(equals + 1))});
    }
    return ini;
}

QByteArray IniFile::serialize() const
{
    QStringList lines;
    for (const Section &section : m_sections) {
        lines.append(QLatin1Char('[') + section.name + QLatin1Char(']'));
        for (const Entry &entry : section.entries)
            lines.append(singleLine(entry.key) + QLatin1Char('=') + singleLine(entry.value));
        lines.append(QString());
    }
    return utf8BomCrLfText(lines);
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section &IniFile::sectionFor(const QString &name)
{
    for (Section &section : m_sections) {
        if (sameName(section.name, name))
            return section;
    }
    // A missing section is added at the end, with the name spelled as the caller gave it.
    m_sections.push_back({name, {}});
    return m_sections.back();
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries) {
            if (sameName(entry.key, key))
                return true;
        }
    }
    return false;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries) {
            if (sameName(entry.key, key))
                return entry.value;
        }
    }
    return defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section &target = sectionFor(section);
    for (Entry &entry : target.entries) {
        // The first entry of that name is overwritten and keeps its stored spelling; a new key is
        // added with the caller's spelling.
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    target.entries.push_back({key, value});
}

void IniFile::remove(const QString &section, const QString &key)
{
    // Every section of that name is searched, and every matching entry is erased, duplicates
    // included.
    for (Section &target : m_sections) {
        if (!sameName(target.name, section))
            continue;
        std::erase_if(target.entries, [&](const Entry &entry) { return sameName(entry.key, key); });
    }
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    // Keys are listed in file order, with their stored spelling and any duplicates; a missing
    // section gives an empty list.
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries)
            names.append(entry.key);
    }
    return names;
}

} // namespace pw
