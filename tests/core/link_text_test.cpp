/*
 * Checks two text-search helpers against Qt's own search functions, using seeded random inputs.
 * FindText and StartsWithText are compared with QStringView::indexOf and startsWith.
 * PageHtml::findOpener is compared with indexOf on the page's lower member. The fixed seeds make
 * every run generate the same cases, and each failure message prints the inputs so a failing round
 * can be rerun by hand.
 */
#include "crawl/found_link.h"
#include "text/text_search.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

TEST(FindText, GivesWhatIndexOfAndStartsWithGive)
{
    // Texts over a small alphabet, so that partial matches, matches at both ends and
    // needles longer than the rest of the text all come up.
    const char16_t alphabet[] = u"<a h=\"r ";
    // The fixed seed makes the 20000 rounds identical on every run, so any reported failure
    // reproduces.
    QRandomGenerator random(42);
    const auto randomText = [&](int maxLength) {
        QString text;
        // The upper bound of bounded is exclusive, so lengths run from 0 to maxLength and empty
        // texts and needles both occur.
        const int length = random.bounded(0, maxLength + 1);
        // std::size counts the terminating null of the literal, so subtracting one keeps the null
        // out: the nine-unit array gives indexes 0 to 7 over its eight characters.
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(60); // past one 16-unit block
        const QString needle = randomText(4);
        // Starts run from -2 to two past the end, so negative starts (counted back from the end by
        // indexOf) and starts beyond the text are covered too.
        const qsizetype from = random.bounded(-2, int(text.size()) + 3);
        ASSERT_EQ(FindText(text, needle, from), QStringView(text).indexOf(needle, from))
            << '"' << text.toStdString() << "\" \"" << needle.toStdString() << "\" " << from;
        ASSERT_EQ(StartsWithText(text, needle), QStringView(text).startsWith(needle))
            << '"' << text.toStdString() << "\" \"" << needle.toStdString() << '"';
    }
}

TEST(PageHtml, FindOpenerGivesWhatIndexOfGives)
{
    // Upper-case and carriage-return forms, lone "<" and "a" that can join into an opener, and
    // near-misses such as "<area" and "<<a " are mixed at random.
    const QStringList pieces = {"<a ", "<A\r",  "</a>",   "</A >", "<", "a",
                                " ",   "<area", "<base ", "<<a ",  "x"};
    const QStringList openers = {"<a ", "<a\r", "</a>", "<area", "<base "};
    QRandomGenerator random(7);
    for (int round = 0; round < 5000; ++round) {
        QString html;
        // From 0 to 15 pieces, so the empty page is included.
        const int count = random.bounded(0, 16);
        for (int i = 0; i < count; ++i)
            html += pieces[random.bounded(int(pieces.size()))];
        const PageHtml page(html);
        const QString &opener = openers[random.bounded(int(openers.size()))];
        // The start may be one past the end of the html.
        const qsizetype from = random.bounded(0, int(html.size()) + 2);
        ASSERT_EQ(page.findOpener(opener, from), page.lower.indexOf(opener, from))
            << html.toStdString() << " / " << opener.toStdString() << " from " << from;
    }
}

} // namespace
} // namespace pw
