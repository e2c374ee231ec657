// The version document over HTTP with QtNetwork, read synchronously in a local event loop. The
// fetch is bounded: one timer ends it after the timeout whatever the server does, and a body
// above the cap is refused as it arrives, so a silent or flooding server neither hangs the
// window nor fills the memory.
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "app/ui/versioncheck.h"
#include "store/util/edition.h"

namespace lyro::app {

std::string QtVersionFetcher::Fetch(const std::string& url) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromUtf8(kProgramId));

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QByteArray body;
    bool overlong = false;
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(cap_ + 1 - body.size());
        if (body.size() > cap_) {
            overlong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(timeoutMs_);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (!overlong && !timedOut) body += reply->read(cap_ + 1 - body.size());
    if (body.size() > cap_) overlong = true;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (!status.isValid()) throw Exception("Cannot open URL " + url);
    const std::string statusText = std::to_string(status.toInt());
    const bool accepted = statusText == "200" || statusText == "302";
    if (!accepted || overlong || timedOut || error != QNetworkReply::NoError)
        throw Exception("HTTP server returned error " + statusText);
    return body.toStdString();
}

}  // namespace lyro::app
