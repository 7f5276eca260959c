#include "Secrets.h"
#include "DataFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <sodium.h>

namespace morvian {

static QString& keyPath()
{
    static QString p;
    return p;
}

void Secrets::setKeyFile(const QString& path) { keyPath() = path; }

QString Secrets::keyFile()
{
    return keyPath().isEmpty() ? DataFolder::path(QStringLiteral("morvian.key")) : keyPath();
}

static bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

static QByteArray loadKey()
{
    initSodium();
    QFile f(Secrets::keyFile());
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() == crypto_secretbox_KEYBYTES)
            return k;
        return QByteArray(); // damaged key file: never overwrite it silently
    }
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    if (!f.open(QIODevice::WriteOnly))
        return QByteArray();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(k);
    f.close();
    return k;
}

bool Secrets::isSealed(const QString& stored) { return stored.startsWith(QStringLiteral("enc1:")); }

QString Secrets::seal(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = loadKey();
    if (key.isEmpty())
        return QString();
    const QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(msg.constData()), msg.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QStringLiteral("enc1:") + QString::fromLatin1(out.toBase64());
}

std::optional<QString> Secrets::unseal(const QString& stored)
{
    if (!isSealed(stored))
        return stored;
    const QByteArray key = loadKey();
    const QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());
    if (key.isEmpty() || raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const int clen = raw.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(clen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   clen, nonce, reinterpret_cast<const unsigned char*>(key.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

QString Secrets::hashPassword(const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool Secrets::isPasswordHash(const QString& stored) { return stored.startsWith(QStringLiteral("$argon2id$")); }

bool Secrets::verifyPassword(const QString& stored, const QString& password)
{
    initSodium();
    if (!isPasswordHash(stored))
        return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

QString maskSecrets(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("((?:password|pwd|passwd|pswd)\\s*=\\s*)([^;'\"]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

} // namespace morvian
