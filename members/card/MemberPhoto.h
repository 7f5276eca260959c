#pragma once
// A member's photo: the first UYEFOTO row of the member (lowest FOTOID).
// Pictures are stored at a fixed size that the card shows sharply, as JPEG,
// so that a camera's or a scanner's picture never makes a row of megabytes.
// No window here: the card's photo tab, the capture window and the door's
// windows read and write through it.
#include <QImage>
#include <QString>
#include <QVariant>

namespace morvian {

class TMorvianDB;

class MemberPhoto {
public:
    // The stored picture fits within 480 x 640 (a landscape picture within
    // 640 x 480); a smaller one keeps its size.
    static constexpr int kShortSide = 480;
    static constexpr int kLongSide = 640;
    static constexpr int kJpegQuality = 85;

    explicit MemberPhoto(TMorvianDB& db) : m_db(db) {}

    // The member's photo; null when the member has none or no id.
    QImage read(const QVariant& memberId) const;
    // The stored bytes of the member's photo (empty when none).
    QByteArray readBytes(const QVariant& memberId) const;
    // FOTOID of the member's photo row; null when there is none.
    QVariant photoId(const QVariant& memberId) const;
    // Stores the picture into the member's photo row, creating the row when
    // missing. False with a reason when nothing was stored.
    bool store(const QVariant& memberId, const QImage& picture, QString* error = nullptr);

    // The picture as it is stored: scaled down to fit, never enlarged, on
    // white where it was transparent.
    static QImage fitForStoring(const QImage& picture);
    static QByteArray encode(const QImage& picture);

private:
    TMorvianDB& m_db;
};

} // namespace morvian
