/*
 * Performs a blocking GET by running a local event loop until the reply has finished. Refused
 * addresses, network errors and plain answers all come back in one HttpResponse, without
 * exceptions.
 */
#include "HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

namespace morvian {

HttpResponse NetworkHttpClient::get(const QUrl& url)
{
    HttpResponse out;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        out.error = QStringLiteral("invalid address");
        return out;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(ReadTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
#if QT_CONFIG(ssl)
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
#endif
    // The two onWait calls must stay paired; the address check returns before the first, so a
    // refused address reports no wait.
    if (onWait)
        onWait(true);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Mouse and keyboard events are held back, but timers and other events still run, so other
    // code may execute during get().
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        out.error = reply->errorString();
    reply->deleteLater();
    if (onWait)
        onWait(false);
    return out;
}

} // namespace morvian
