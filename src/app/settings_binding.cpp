/*
 * Moves option values between the stored Settings, the window's controls and menu items, and the
 * CrawlLiveFlags the crawler reads. ApplySettings loads every setting into its control and copies
 * the toggles into the live flags. BindSettings then connects each control's change signal to the
 * matching Settings setter, with the window as context, so the connections end with it. The
 * toggling menu items go through bindToggle, which also writes a live flag. ApplySettings must run
 * before BindSettings: setText and setEditText still emit their change signals, and once bound
 * they would write their values back.
 */
#include "settings_binding.h"

#include "option_rows.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "url_row.h"
#include "window_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace pw
{

namespace
{

// A toggling menu item: its check mark, the crawler's flag and the settings key move together.
void bindToggle(QAction *item, std::atomic<bool> *flag, Settings *settings,
                void (Settings::*write)(bool))
{
    // triggered carries the new check state, and only a user action or trigger() emits it, never
    // setChecked. The item is the context, so the connection ends with the item.
    QObject::connect(item, &QAction::triggered, item, [=](bool checked) {
        // A null flag marks an item that the crawler does not read, such as
        // displayUnfinishedResults or verifyCertificates; such an item only writes its setting.
        if (flag)
            *flag = checked;
        (settings->*write)(checked);
    });
}

} // namespace

void ShowOptionRows(WindowParts &parts, bool shown)
{
    parts.optionRows->setVisible(shown);
}

void ApplySettings(WindowParts &parts)
{
    const Settings &s = *parts.settings;
    CrawlLiveFlags &live = *parts.session->records().live;
    MainMenu &menu = parts.menu;

    (s.scope() == CrawlScope::Subdomain ? parts.scopeRow->subdomainName()
                                        : parts.scopeRow->domainName())
        ->setChecked(true);
    parts.urlRow->setUrlText(s.startUrl());
    parts.urlRow->showOptions()->setChecked(s.showOptions());
    ShowOptionRows(parts, s.showOptions());
    menu.removeAnchorLinks->setChecked(s.removeAnchors());
    menu.removeQueryStringLinks->setChecked(s.removeQueryString());
    parts.optionRows->connectionTimeout()->setText(s.connectionTimeout());
    parts.optionRows->responseTimeout()->setText(s.responseTimeout());
    parts.optionRows->userAgent()->setCurrentText(s.agent());
    parts.optionRows->userAgent()->lineEdit()->setCursorPosition(0); // the start of a long agent
    parts.optionRows->ignoreExtensions()->setText(s.ignoreExtensions());
    QString ignoreUrls = s.ignoreUrls();
    // QPlainTextEdit separates lines with "\n", so a stored "a\r\nb" is shown as "a\nb". When the
    // edit is bound, it stores its text back with plain "\n".
    ignoreUrls.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    parts.optionRows->ignoreUrls()->setPlainText(ignoreUrls);
    {
        // The blocker silences valueChanged only until the end of this block. Without it, loading
        // the value would reach setPageLimit once BindSettings has connected the spin box.
        const QSignalBlocker quiet(parts.scopeRow->pageLimit());
        parts.scopeRow->pageLimit()->setValue(s.pageLimit());
    }
    {
        const QSignalBlocker quiet(parts.scopeRow->threads());
        parts.scopeRow->threads()->setValue(s.threads());
    }
    {
        const QSignalBlocker quiet(parts.optionRows->maxUrlsPerSecond());
        parts.optionRows->maxUrlsPerSecond()->setValue(s.maxUrlsPerSecond());
    }
    (s.databaseLocation() == DatabaseLocation::Memory ? menu.databaseMemory : menu.databaseFile)
        ->setChecked(true);
    (s.httpStack() == HttpStack::V3 ? menu.openSslV3 : menu.openSslV1)->setChecked(true);
    menu.displayUnfinishedResults->setChecked(s.displayUnfinishedResults());
    menu.displayWordCount->setChecked(s.displayWordCount());
    menu.stripHtmlMarkup->setChecked(s.stripHtmlMarkup());
    menu.followRedirects->setChecked(s.followRedirects());
    menu.verifyCertificates->setChecked(s.verifyCertificates());

    // The setChecked calls above emit no triggered, so bindToggle never runs for them. The atomic
    // flags are therefore copied from the stored values here. The two toggles without a live flag
    // are only shown.
    live.removeAnchors = s.removeAnchors();
    live.removeQueryString = s.removeQueryString();
    live.followRedirects = s.followRedirects();
    live.stripHtmlMarkup = s.stripHtmlMarkup();
    live.displayWordCount = s.displayWordCount();
}

void BindSettings(WindowParts &parts)
{
    Settings *s = parts.settings;
    CrawlLiveFlags &live = *parts.session->records().live;
    MainMenu &menu = parts.menu;
    QObject *context = parts.window;

    // editTextChanged fires on every keystroke and also on setEditText, so typing and programmatic
    // changes both write the start URL.
    QObject::connect(parts.urlRow->urlBox(), &QComboBox::editTextChanged, context,
                     [s](const QString &text) { s->setStartUrl(text); });
    // clicked, unlike toggled, is not emitted by ApplySettings' setChecked. parts is captured by
    // reference, so the WindowParts must outlive the window that ends this connection.
    QObject::connect(parts.urlRow->showOptions(), &QCheckBox::clicked, context,
                     [s, &parts](bool checked) {
                         s->setShowOptions(checked);
                         ShowOptionRows(parts, checked);
                     });
    // Each radio button writes its own scope on a user click. The other button's silent uncheck
    // writes nothing.
    QObject::connect(parts.scopeRow->domainName(), &QRadioButton::clicked, context,
                     [s] { s->setScope(CrawlScope::Domain); });
    QObject::connect(parts.scopeRow->subdomainName(), &QRadioButton::clicked, context,
                     [s] { s->setScope(CrawlScope::Subdomain); });
    QObject::connect(parts.optionRows->connectionTimeout(), &QLineEdit::textChanged, context,
                     [s](const QString &text) { s->setConnectionTimeout(text); });
    QObject::connect(parts.optionRows->responseTimeout(), &QLineEdit::textChanged, context,
                     [s](const QString &text) { s->setResponseTimeout(text); });
    QObject::connect(parts.optionRows->userAgent(), &QComboBox::editTextChanged, context,
                     [s](const QString &text) { s->setAgent(text); });
    QObject::connect(parts.optionRows->ignoreExtensions(), &QLineEdit::textChanged, context,
                     [s](const QString &text) { s->setIgnoreExtensions(text); });
    QPlainTextEdit *ignoreUrls = parts.optionRows->ignoreUrls();
    // This textChanged carries no text, so the lambda reads the whole plain text from the captured
    // edit on each change.
    QObject::connect(ignoreUrls, &QPlainTextEdit::textChanged, context,
                     [s, ignoreUrls] { s->setIgnoreUrls(ignoreUrls->toPlainText()); });
    // In Qt 6 valueChanged has one int overload, so the member pointer resolves. It fires at every
    // step, writing each intermediate value.
    QObject::connect(parts.scopeRow->pageLimit(), &QSpinBox::valueChanged, context,
                     [s](int limit) { s->setPageLimit(limit); });
    QObject::connect(parts.scopeRow->threads(), &QSpinBox::valueChanged, context,
                     [s](int threads) { s->setThreads(threads); });
    QObject::connect(parts.optionRows->maxUrlsPerSecond(), &QSpinBox::valueChanged, context,
                     [s](int rate) { s->setMaxUrlsPerSecond(rate); });

    // Each choice writes its own value on trigger; which item shows as checked is left to the
    // menu.
    QObject::connect(menu.databaseFile, &QAction::triggered, context,
                     [s] { s->setDatabaseLocation(DatabaseLocation::File); });
    QObject::connect(menu.databaseMemory, &QAction::triggered, context,
                     [s] { s->setDatabaseLocation(DatabaseLocation::Memory); });
    QObject::connect(menu.openSslV1, &QAction::triggered, context,
                     [s] { s->setHttpStack(HttpStack::V1); });
    QObject::connect(menu.openSslV3, &QAction::triggered, context,
                     [s] { s->setHttpStack(HttpStack::V3); });

    // nullptr: the crawler has no live flag for this item, so a change takes effect only through
    // the stored setting.
    bindToggle(menu.displayUnfinishedResults, nullptr, s, &Settings::setDisplayUnfinishedResults);
    bindToggle(menu.displayWordCount, &live.displayWordCount, s, &Settings::setDisplayWordCount);
    bindToggle(menu.followRedirects, &live.followRedirects, s, &Settings::setFollowRedirects);
    bindToggle(menu.removeAnchorLinks, &live.removeAnchors, s, &Settings::setRemoveAnchors);
    bindToggle(menu.removeQueryStringLinks, &live.removeQueryString, s,
               &Settings::setRemoveQueryString);
    bindToggle(menu.stripHtmlMarkup, &live.stripHtmlMarkup, s, &Settings::setStripHtmlMarkup);
    bindToggle(menu.verifyCertificates, nullptr, s, &Settings::setVerifyCertificates);
}

} // namespace pw
