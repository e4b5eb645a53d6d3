#pragma once

#include "model/counted_rows.h"

#include <QString>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace pw
{

// One row of a grouped list (Titles, Descriptions, Anchors, H1 to H4 Tags): the text and the
// number of store rows that carry it, as the Occurrence column shows it (decimal text).
struct GroupedEntry {
    QString caption;
    QString occurrence;
};

// Rows in display order: highest occurrence first, ties by text as the grouped queries order
// them. Either rows of their own (a query's) or the rows a counter left (a crawl in progress),
// which a refresh hands on without copying every text; rows are read by value.
class GroupedList
{
  public:
    GroupedList() = default;
    GroupedList(std::initializer_list<GroupedEntry> rows) : m_rows(rows) {}
    // nullCaption stands for the NULL text's group.
    GroupedList(std::shared_ptr<const CountedRows> counted, QString nullCaption)
        : m_counted(std::move(counted)), m_nullCaption(std::move(nullCaption))
    {
    }

    size_t size() const { return m_counted ? m_counted->size() : m_rows.size(); }
    bool empty() const { return size() == 0; }
    GroupedEntry operator[](size_t row) const
    {
        if (!m_counted)
            return m_rows[row];
        return {caption(row), occurrence(row)};
    }
    // One column of a row, without making the other.
    QString caption(size_t row) const
    {
        if (!m_counted)
            return m_rows[row].caption;
        return m_counted->isNull(row) ? m_nullCaption : m_counted->text(row);
    }
    QString occurrence(size_t row) const
    {
        return m_counted ? m_counted->countText(row) : m_rows[row].occurrence;
    }
    GroupedEntry front() const { return (*this)[0]; }
    GroupedEntry back() const { return (*this)[size() - 1]; }

    // Rows of its own; a list of counted rows becomes one first.
    void push_back(GroupedEntry entry)
    {
        ownRows();
        m_rows.push_back(std::move(entry));
    }
    void reserve(size_t rows) { m_rows.reserve(rows); }
    void clear()
    {
        m_rows.clear();
        m_counted.reset();
    }

    class const_iterator
    {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = GroupedEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = GroupedEntry;

        const_iterator() = default;
        const_iterator(const GroupedList *list, size_t row) : m_list(list), m_row(row) {}
        GroupedEntry operator*() const { return (*m_list)[m_row]; }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }

      private:
        const GroupedList *m_list = nullptr;
        size_t m_row = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    void ownRows()
    {
        if (!m_counted)
            return;
        std::vector<GroupedEntry> rows;
        rows.reserve(size());
        for (size_t row = 0; row < size(); ++row)
            rows.push_back((*this)[row]);
        m_counted.reset();
        m_rows = std::move(rows);
    }

    std::vector<GroupedEntry> m_rows;
    std::shared_ptr<const CountedRows> m_counted;
    QString m_nullCaption;
};

} // namespace pw
