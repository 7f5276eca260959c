/*
 * Fills one StdListDeclaration for the UYEGELIS table, with its columns, display formats, sort
 * order and window size, and hands it to the TFStdDev base; the form adds no behaviour of its own.
 */
#include "TFUyeGirisCikis.h"

namespace morvian {

TFUyeGirisCikis::TFUyeGirisCikis(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUyeGirisCikis"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Giriş Çıkış Formu");
    d.table = QStringLiteral("UYEGELIS");
    // Newest visits come first. UYEGELISID breaks ties, so of two visits with the same date and
    // time the one with the higher id stands above, and their order does not change between
    // readings.
    d.order = QStringLiteral("TARIH DESC, SAAT DESC, UYEGELISID DESC");
    // Makes an invisible column that still carries a label, where hiddenColumn is given only a
    // field name. The label goes through fromUtf8 so that Turkish letters in a plain char literal
    // come out right; the field names are ASCII.
    auto hidden = [](const char* field, const char* label) {
        StdColumn c = column(QString::fromLatin1(field), QString::fromUtf8(label));
        c.visible = false;
        return c;
    };
    d.columns = {hiddenColumn(QStringLiteral("UYEGELISID")),
                 hiddenColumn(QStringLiteral("UYEID")),
                 hiddenColumn(QStringLiteral("UUYELIKID")),
                 column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 90),
                 column(QStringLiteral("SAAT"), QStringLiteral("Giriş Saati"), QStringLiteral("HH:MM"), 70),
                 column(QStringLiteral("CIKISSAAT"), QStringLiteral("Çıkış Saati"), QStringLiteral("HH:MM"), 70),
                 column(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"), {}, 180),
                 column(QStringLiteral("KARTNO"), QStringLiteral("Kart No"), {}, 100),
                 column(QStringLiteral("ODANO"), QStringLiteral("Oda No"), {}, 60),
                 column(QStringLiteral("KNO"), QStringLiteral("K.No"), {}, 60),
                 column(QStringLiteral("BASLAMA"), QStringLiteral("Baş"), QStringLiteral("dd.MM.yyyy"), 90),
                 column(QStringLiteral("BITIS"), QStringLiteral("Bitiş"), QStringLiteral("dd.MM.yyyy"), 90),
                 column(QStringLiteral("CEP"), QStringLiteral("Cep"), {}, 100),
                 column(QStringLiteral("VIPSTATU"), QStringLiteral("Vip Statu"), {}, 80),
                 hidden("TIP", "Tip"),
                 hidden("MESAJ", "Mesaj"),
                 hidden("ANAHTARNO", "Anahtar No"),
                 hidden("MID", "Misafir ID"),
                 hidden("TEL", "Tel"),
                 hidden("DTARIHI", "D.Tarihi"),
                 hidden("EVLILIKT", "Evlilik T")};
    d.size = QSize(1100, 600);
    declare(d);
}

} // namespace morvian
