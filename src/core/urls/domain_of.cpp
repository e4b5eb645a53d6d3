#include "urls/url_authority.h"
#include "urls/url_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <libpsl.h>

namespace pw
{

namespace
{

bool IsIpAddress(QStringView host)
{
    if (host.startsWith(u'['))
        return true;
    for (QChar c : host) {
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// The last `labels` dot-separated labels of host.
QString LastLabels(const QString &host, qsizetype labels)
{
    qsizetype start = host.size();
    for (qsizetype i = 0; i < labels && start > 0; ++i)
        start = host.lastIndexOf(u'.', start - 1);
    return host.mid(start + 1);
}

// Registrable domain from the public suffix list, cut from the host as written; the whole host
// when the list names none (the host is itself a public suffix).
QString RegistrableDomain(const QString &host)
{
    const psl_ctx_t *psl = psl_builtin();
    if (!psl)
        return host;
    const QByteArray lower = host.toLower().toUtf8();
    const char *domain = psl_registrable_domain(psl, lower.constData());
    if (!domain)
        return host;
    return LastLabels(host, QByteArrayView(domain).count('.') + 1);
}

QString DomainOfHost(const QString &host)
{
    static const QRegularExpression pattern(
        QStringLiteral("([a-z0-9][a-z0-9\\-]{1,63}\\.[a-z\\.]{2,6})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(host);
    if (match.hasMatch())
        return match.captured(1);
    // Hosts the pattern cannot read (long suffixes such as .agency, IP addresses, single labels)
    // would otherwise all share the empty domain and count as one site.
    if (IsIpAddress(host) || !host.contains(u'.'))
        return host;
    return RegistrableDomain(host);
}

} // namespace

QString DomainOf(const QString &url)
{
    const UrlAuthority authority = ParseAuthority(url);
    if (!authority.valid || authority.hostEnd == authority.hostBegin)
        return {};
    const QStringView hostInUrl =
        QStringView(url).sliced(authority.hostBegin, authority.hostEnd - authority.hostBegin);
    // The crawl asks for every link found, and a site links to few hosts: the last answer is
    // looked at first, without copying the host, then the answers kept per thread, up to a bound.
    thread_local QString lastHost;
    thread_local QString lastDomain;
    if (!lastHost.isNull() && hostInUrl == lastHost)
        return lastDomain;
    const QString host = hostInUrl.toString();
    constexpr qsizetype kKeptHosts = 4096;
    thread_local QHash<QString, QString> domains;
    auto known = domains.constFind(host);
    if (known == domains.constEnd()) {
        if (domains.size() >= kKeptHosts)
            domains.clear();
        known = domains.insert(host, DomainOfHost(host));
    }
    lastHost = host;
    lastDomain = known.value();
    return lastDomain;
}

} // namespace pw
