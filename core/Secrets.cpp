/*
 * Seals secrets with libsodium's secret box under a key file, hashes passwords that are only
 * checked, and masks secrets in text. Sealing gets its key through loadKey, which reads the key
 * file or makes one when none is there; opening only reads it. Both paths end in readKey, so a key
 * of the wrong length stops either one with a reason. The key is read from disk for each call and
 * not kept between calls. What the calls share is the key path, so setKeyFile belongs before the
 * first seal or unseal.
 */
#include "Secrets.h"
#include "DataFolder.h"

#include "Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace morvian {

// Holds the path given to setKeyFile; empty means the default in the data folder, so setting an
// empty path goes back to it.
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
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure. The static runs
    // it once, on the first call from any entry point.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

static QString notWritten(const QString& reason)
{
    return reason + QStringLiteral(" Şifre saklanamadı, hiçbir şey yazılmadı.");
}

// Reads an existing key file. Empty with a reason when it is damaged.
static QByteArray readKey(const QString& path, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("Anahtar dosyası okunamadı: %1 (%2).").arg(path, f.errorString());
        return QByteArray();
    }
    // One byte more than a key is asked for, so a file that is too long is caught as well: a
    // 40-byte file yields 33 bytes here, not 32, and is refused.
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != int(crypto_secretbox_KEYBYTES)) {
        // Never replaced silently: the values sealed under it would be lost.
        *why = QStringLiteral("Anahtar dosyası bozuk: %1 (%2 bayt; %3 bayt olmalı).")
                   .arg(path)
                   .arg(f.size())
                   .arg(crypto_secretbox_KEYBYTES);
        return QByteArray();
    }
    return k;
}

// Writes the whole buffer or returns false. A short write goes on from where it stopped: if 20 of
// 32 bytes were taken, the next call starts at offset 20 with 12 left.
static bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new key is written and synced in a temporary file of its own (created
// exclusively, mode 0600) and linked into place only when no key exists
// yet: two desks starting at once on one folder end up with the same key.
static QByteArray createKey(const QString& path, QString* why)
{
    auto fail = [&](const QString& reason) {
        *why = QStringLiteral("Anahtar dosyası oluşturulamadı: %1 (%2).").arg(path, reason);
        return QByteArray();
    };
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    unsigned char tag[6];
    randombytes_buf(tag, sizeof tag);
    const QByteArray finalName = QFile::encodeName(path);
    // The temporary file lies in the key's own folder because link() cannot cross file systems.
    // Six random bytes give 12 hex digits, which keeps the names of two desks apart.
    const QByteArray tmpName = finalName + ".tmp-" + QByteArray(reinterpret_cast<char*>(tag), sizeof tag).toHex();
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Synced before it is linked, so the final name never points to a key whose bytes may still be
    // lost in a power cut.
    const bool written = writeAll(fd, k) && ::fsync(fd) == 0;
    // Kept at once: close and unlink below may change errno, and the reason shown would then be
    // the wrong one.
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmpName.constData());
        return fail(QString::fromLocal8Bit(std::strerror(writeErr)));
    }
    const int linked = ::link(tmpName.constData(), finalName.constData());
    const int linkErr = errno;
    ::unlink(tmpName.constData());
    // EEXIST is no failure: another desk was first, and its key is the one read back below.
    if (linked != 0 && linkErr != EEXIST)
        return fail(QString::fromLocal8Bit(std::strerror(linkErr)));
    // Syncing the folder makes the new name itself durable. It is done on a best-effort basis; a
    // folder that cannot be opened does not fail the call.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    if (const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Whatever is in place now (ours, or the key another desk made a moment
    // earlier) is the key; it is read back to be sure it is whole.
    const QByteArray inPlace = readKey(path, why);
    // The comparison holds only when our link went in; after EEXIST a different key is expected.
    if (linked == 0 && !inPlace.isEmpty() && inPlace != k)
        return fail(QStringLiteral("yazılan anahtar geri okunamadı"));
    return inPlace;
}

static QByteArray loadKey(QString* why)
{
    initSodium();
    const QString path = Secrets::keyFile();
    // exists() follows links and is false for a dangling one. The isSymLink test sends that case
    // to readKey, which reports it, instead of trying to make a new key.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return readKey(path, why);
    return createKey(path, why);
}

bool Secrets::isSealed(const QString& stored) { return stored.startsWith(QStringLiteral("enc1:")); }

std::optional<QString> Secrets::trySeal(const QString& plain, QString* why)
{
    QString reason;
    // An empty text needs no key, so no key file is read or created for it.
    if (plain.isEmpty())
        return QString();
    const QByteArray key = loadKey(&reason);
    if (key.isEmpty()) {
        if (why)
            *why = notWritten(reason);
        return std::nullopt;
    }
    const QByteArray msg = plain.toUtf8();
    // Layout: 24-byte nonce, 16-byte MAC, then the cipher text as long as the UTF-8 text. "abc"
    // takes 24 + 16 + 3 = 43 bytes, 60 characters in base64, 65 with the prefix. tryUnseal takes
    // it apart by the same offsets.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh random nonce each time, since one must not repeat under the same key. Sealing the
    // same text twice therefore gives different results, and sealed values cannot be compared for
    // equality.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(msg.constData()), msg.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QStringLiteral("enc1:") + QString::fromLatin1(out.toBase64());
}

QString Secrets::seal(const QString& plain)
{
    QString why;
    const std::optional<QString> sealed = trySeal(plain, &why);
    // ShowError leaves by AbortFlowException, so the dereference below is reached only with a
    // value.
    if (!sealed)
        ShowError(why);
    return *sealed;
}

std::optional<QString> Secrets::unseal(const QString& stored) { return tryUnseal(stored, nullptr); }

std::optional<QString> Secrets::tryUnseal(const QString& stored, QString* why)
{
    if (!isSealed(stored))
        return stored;
    initSodium();
    QString reason;
    const QString path = keyFile();
    QByteArray key;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        reason = QStringLiteral("Anahtar dosyası yok: %1. Mühürlü şifreler yalnız onunla açılır; anahtarı yedeğinden geri "
                                "koyun ya da şifreleri yeniden girin.")
                     .arg(path);
    else
        key = readKey(path, &reason);
    // mid(5) drops "enc1:". Characters outside base64 are skipped by the decoder; damage shows up
    // in the length test or when the MAC is checked.
    const QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());
    // Tested only with a key in hand, so that a missing or damaged key file stays the reported
    // reason. Fewer than 40 bytes cannot hold nonce and MAC, and the sizes below would go
    // negative.
    if (!key.isEmpty() && raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        reason = QStringLiteral("Mühürlü değer bozuk (anahtar dosyası %1).").arg(path);
    if (!reason.isEmpty()) {
        if (why)
            *why = reason;
        return std::nullopt;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    // Includes the MAC: 43 raw bytes give clen 19 and a plain text of 3.
    const int clen = raw.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(clen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   clen, nonce, reinterpret_cast<const unsigned char*>(key.constData()))
        != 0) {
        if (why)
            *why = QStringLiteral("Mühürlü değer anahtar dosyası %1 ile açılamadı (anahtar değişmiş ya da değer bozuk).")
                       .arg(path);
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}

// The result carries its salt and cost parameters, so verifyPassword needs nothing else, and
// hashing one password twice gives two different texts. Returns an empty string when hashing
// fails, for instance for want of memory; a caller must check before storing it.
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
    // A stored value that is not an Argon2id hash matches no password, not even an identical text.
    if (!isPasswordHash(stored))
        return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

QString maskSecrets(const QString& text)
{
    // A quoted value ends at its closing quote (a doubled quote stays inside),
    // not at the first ";" in it; an unquoted one ends at ";" or the line end.
    static const QRegularExpression re(
        QStringLiteral("((?:numeric\\s+)?pswd\\s+encrypted|password|passwd|pswd|pwd)(\\s*=\\s*)"
                       "(\"(?:[^\"]|\"\")*\"?|'(?:[^']|'')*'?|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Key name and equals sign are kept, the value becomes three asterisks whatever its length:
    // pwd="a;b";host=x turns into pwd=***;host=x. A quote that is never closed is masked to the
    // end of the text.
    QString out = text;
    out.replace(re, QStringLiteral("\\1\\2***"));
    return out;
}

} // namespace morvian
