#pragma once
// One small HTTP client for the bulletin readers: a GET that waits for the
// whole answer. The network client gives up when no byte arrives for five
// seconds, verifies TLS certificates and never follows a redirect from
// https to http. Tests and the window may watch the wait.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace morvian {

struct HttpResponse {
    int status = 0;       // 0 when no answer came
    QByteArray body;
    QString error;        // why there is no usable answer
    bool ok() const { return status == 200 && error.isEmpty(); }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResponse get(const QUrl& url) = 0;
};

class NetworkHttpClient : public HttpClient {
public:
    static constexpr int ReadTimeoutMs = 5000;
    // Called with true when a request starts waiting and false when it ends.
    std::function<void(bool waiting)> onWait;
    HttpResponse get(const QUrl& url) override;
};

} // namespace morvian
