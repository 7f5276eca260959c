/*
 * Reads, scales, encodes and writes the one photo row that counts for a member. All reading and
 * the choice between insert and update go through the same query, so they agree on which row that
 * is. A picture to be stored passes from store through encode to fitForStoring, and comes back as
 * JPEG bytes for the HFOTO column.
 */
#include "MemberPhoto.h"

#include "core/TMorvianDB.h"

#include <QBuffer>
#include <QPainter>

namespace morvian {

namespace {

// Column 0 is the row's id and column 1 the picture; photoId and readBytes pick their value by
// these positions. The order by FOTOID makes the choice definite when a member has several rows.
const QString kFirstPhoto = QStringLiteral("SELECT FOTOID, HFOTO FROM UYEFOTO WHERE UYEID = ? ORDER BY FOTOID LIMIT 1");

} // namespace

QVariant MemberPhoto::photoId(const QVariant& memberId) const
{
    if (memberId.isNull())
        return {};
    return m_db.exec(kFirstPhoto, {memberId}).value(0, 0);
}

QByteArray MemberPhoto::readBytes(const QVariant& memberId) const
{
    if (memberId.isNull())
        return {};
    return m_db.exec(kFirstPhoto, {memberId}).value(0, 1).toByteArray();
}

QImage MemberPhoto::read(const QVariant& memberId) const { return QImage::fromData(readBytes(memberId)); }

QImage MemberPhoto::fitForStoring(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // A square picture counts as upright: 3000 x 3000 goes into 480 x 640 and becomes 480 x 480. A
    // landscape one of 1000 x 600 goes into 640 x 480 and becomes 640 x 384.
    const bool landscape = picture.width() > picture.height();
    const QSize box = landscape ? QSize(kLongSide, kShortSide) : QSize(kShortSide, kLongSide);
    QImage fitted = picture;
    if (picture.width() > box.width() || picture.height() > box.height())
        fitted = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG keeps no transparency: what was see-through becomes white, as
    // the card's background, not black.
    QImage out(fitted.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, fitted);
    return out;
}

QByteArray MemberPhoto::encode(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null picture stays null in fitForStoring, so save writes nothing and the bytes stay empty;
    // store takes that as an unreadable picture.
    fitForStoring(picture).save(&buffer, "JPG", kJpegQuality);
    return bytes;
}

bool MemberPhoto::store(const QVariant& memberId, const QImage& picture, QString* error)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (memberId.isNull())
        return fail(QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız"));
    const QByteArray bytes = encode(picture);
    if (bytes.isEmpty())
        return fail(QStringLiteral("Resim okunamadı"));
    // A failed lookup must end here: taken for an empty result, it would lead to an insert beside
    // a row that may exist.
    const SqlResult first = m_db.exec(kFirstPhoto, {memberId});
    if (!first.ok())
        return fail(first.error.message);
    // The row keeps the card's member whatever it held before.
    const SqlResult written =
        first.isEmpty()
            ? m_db.exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID, FOTONO, HFOTO) VALUES (?, 1, ?)"), {memberId, bytes})
            : m_db.exec(QStringLiteral("UPDATE UYEFOTO SET UYEID = ?, HFOTO = ? WHERE FOTOID = ?"),
                        {memberId, bytes, first.first()});
    if (!written.ok())
        return fail(written.error.message);
    return true;
}

} // namespace morvian
