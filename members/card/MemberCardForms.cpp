/*
 * Describes the member card's fields as ordered tables of column name, label, editor kind and
 * choices, and turns such a table into labelled, data-bound editors on a grid. Four accessors hand
 * out the tables, each built on its first call and shared unchanged afterwards. AddCardFields
 * walks one table in order, has makeEditor create the widget, places it beside its label and binds
 * it to the column. Adding or moving an entry therefore changes the form without touching layout
 * code.
 */
#include "MemberCardForms.h"
#include "framework/DateBoxes.h"

#include "framework/DDSetBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace morvian {

namespace {

// Parallel lists: the text at an index goes with the value at the same index, so "Evet" pairs with
// "E" and "Hayır" with "H". cardAddressFields copies them on its first call, which must come after
// these globals are constructed, so not from another file's static initializer.
const QStringList yesNoTexts = {QStringLiteral("Evet"), QStringLiteral("Hayır")};
const QVariantList yesNoValues = {QStringLiteral("E"), QStringLiteral("H")};

// The widget belongs to parent through Qt's ownership and comes back without a name or a binding;
// AddCardFields supplies both.
QWidget* makeEditor(const CardField& f, QWidget* parent)
{
    switch (f.editor) {
    case CardEditor::Memo: {
        auto* m = new QPlainTextEdit(parent);
        m->setFixedHeight(52);
        // By default Tab would type a tab character into the memo and keep the keyboard from
        // moving on to the next field.
        m->setTabChangesFocus(true);
        return m;
    }
    case CardEditor::Date: {
        auto* d = new DateBox(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    }
    case CardEditor::Check: return new QCheckBox(parent);
    case CardEditor::Choice:
    case CardEditor::EditableChoice: {
        auto* c = new QComboBox(parent);
        c->setEditable(f.editor == CardEditor::EditableChoice);
        // MESLEK and AKTIFIS list no texts, so their boxes leave here without items. KANGRUBU
        // passes eight texts and an empty value list.
        if (!f.texts.isEmpty())
            DDSetBinding::setValueList(c, f.texts, f.values);
        return c;
    }
    case CardEditor::Line: break;
    }
    return new QLineEdit(parent);
}

} // namespace

const QList<CardField>& cardHeadingFields()
{
    // Built once, so callers may keep the reference. An entry that stops after its label gets a
    // Line editor and empty lists from CardField's defaults.
    static const QList<CardField> f = {
        {"KARTNO", "Kart No"},
        {"UYENO", "Üye No"},
        {"ADI", "Adı"},
        {"SOYADI", "Soyadı"},
        {"AKTIF", "Durumu", CardEditor::Choice, {QStringLiteral("Aktif"), QStringLiteral("Pasif")},
         {QStringLiteral("A"), QStringLiteral("P")}},
        {"ANAHTARNO", "Anahtar No"},
        {"VIP", "VIP", CardEditor::Check},
        {"VIPNOTU", "VIP Notu"},
        {"BLACKLIST", "Kara Liste", CardEditor::Check},
        {"BLNEDENI", "Kara Liste Nedeni"},
        {"GIRISMESAJ", "Giriş Mesajı"},
        {"ACIKLAMA", "Açıklama"},
    };
    return f;
}

const QList<CardField>& cardIdentityFields()
{
    // Choice codes have meaning only within their own field: "E" is Erkek in CINSIYETI, Evli in
    // MHALI and Ehliyet in KIMLIKTURU.
    static const QList<CardField> f = {
        {"TCKIMLIKNO", "T.C. Kimlik No"},
        {"DTARIHI", "Doğum Tarihi", CardEditor::Date},
        {"DYERI", "Doğum Yeri"},
        {"CINSIYETI", "Cinsiyeti", CardEditor::Choice, {QStringLiteral("Erkek"), QStringLiteral("Kadın")},
         {QStringLiteral("E"), QStringLiteral("K")}},
        {"BABAADI", "Baba Adı"},
        {"ANNEADI", "Anne Adı"},
        {"MHALI", "Medeni Hali", CardEditor::Choice, {QStringLiteral("Evli"), QStringLiteral("Bekar")},
         {QStringLiteral("E"), QStringLiteral("B")}},
        {"KANGRUBU", "Kan Grubu", CardEditor::EditableChoice,
         {QStringLiteral("0 Rh+"), QStringLiteral("0 Rh-"), QStringLiteral("A Rh+"), QStringLiteral("A Rh-"),
          QStringLiteral("B Rh+"), QStringLiteral("B Rh-"), QStringLiteral("AB Rh+"), QStringLiteral("AB Rh-")}},
        {"UYRUKKODU", "Uyruk Kodu"},
        {"KIMLIKTURU", "Kimlik Türü", CardEditor::Choice,
         {QStringLiteral("Nüfus Cüzdanı"), QStringLiteral("Pasaport"), QStringLiteral("Ehliyet"), QStringLiteral("Diğer")},
         {QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("D")}},
        {"SERINO", "Seri No"},
        {"CUZDANNO", "Cüzdan No"},
        {"EHLIYET", "Ehliyet"},
        {"PASAPORT", "Pasaport"},
        {"KILI", "Nüfusa Kayıtlı İl"},
        {"KILCE", "İlçe"},
        {"KMAHALLEKOY", "Mahalle/Köy"},
        {"KCILTNO", "Cilt No"},
        {"KAILESIRANO", "Aile Sıra No"},
        {"KSIRANO", "Sıra No"},
        {"KVERILDIGIYER", "Verildiği Yer"},
        {"KVERILISNEDENI", "Veriliş Nedeni"},
        {"KKAYITNO", "Kayıt No"},
        {"KVERILISTARIHI", "Veriliş Tarihi", CardEditor::Date},
        {"ONCEKISOYADI", "Önceki Soyadı"},
        {"UYEKISITIPI", "Kişi Tipi"},
        {"MESLEK", "Meslek", CardEditor::EditableChoice},
        {"AKTIFIS", "Aktif İş", CardEditor::EditableChoice},
        {"ESININADI", "Eşinin Adı"},
        {"EVLILIKT", "Evlilik Tarihi", CardEditor::Date},
        {"CCKADI1", "1. Çocuğun Adı"},
        {"CCKADI2", "2. Çocuğun Adı"},
        {"ILKUYELIK", "İlk Üyelik Tarihi", CardEditor::Date},
        {"NOTLAR", "Notlar", CardEditor::Memo},
    };
    return f;
}

const QList<CardField>& cardAddressFields()
{
    // The memos EVADRES, ISADRES and FATADRES each start a row of their own, so moving one changes
    // how the fields around it pair up.
    static const QList<CardField> f = {
        {"EVADRES", "Ev Adresi", CardEditor::Memo},
        {"EVPKODU", "Posta Kodu"},
        {"EVILCE", "İlçe"},
        {"EVIL", "İl"},
        {"EVULKE", "Ülke"},
        {"EVTEL", "Ev Tel"},
        {"TEL", "Telefon"},
        {"CEP", "Cep Tel"},
        {"EMAIL", "E-Mail"},
        {"CALFIRMA", "Çalıştığı Firma"},
        {"ISADRES", "İş Adresi", CardEditor::Memo},
        {"ISPKODU", "İş Posta Kodu"},
        {"ISILCE", "İş İlçe"},
        {"ISIL", "İş İl"},
        {"ISTEL1", "İş Tel 1"},
        {"ISTEL2", "İş Tel 2"},
        {"FATUNVAN", "Fatura Ünvanı"},
        {"FATADRES", "Fatura Adresi", CardEditor::Memo},
        {"FATVD", "Vergi Dairesi"},
        {"FATVDNO", "Vergi Dairesi No"},
        {"VERGIKNO", "Vergi Kimlik No"},
        {"REF1", "1. Referans"},
        {"REF1TEL", "1. Referans Tel"},
        {"REF2", "2. Referans"},
        {"REF2TEL", "2. Referans Tel"},
        {"EMAILAT", "Otomatik E-Maillere Dahil", CardEditor::Choice, yesNoTexts, yesNoValues},
        {"SMSCEK", "Otomatik SMSlere Dahil", CardEditor::Choice, yesNoTexts, yesNoValues},
        {"MEKTUPAT", "Otomatik Mektuplara Dahil", CardEditor::Choice, yesNoTexts, yesNoValues},
    };
    return f;
}

const QList<CardField>& cardMembershipFields()
{
    // The two times use plain line editors; the dates get a Date editor.
    static const QList<CardField> f = {
        {"UYEBAS", "Üyelik Başlangıç", CardEditor::Date},
        {"UYEBITIS", "Üyelik Bitiş", CardEditor::Date},
        {"BASSAAT", "Başlama Saati"},
        {"BITISSAAT", "Bitiş Saati"},
        {"SOZLESMETARIHI", "Sözleşme Tarihi", CardEditor::Date},
        {"ODANO", "Oda No"},
        {"ACENTA", "Acenta"},
        {"CIN", "Giriş Tarihi", CardEditor::Date},
        {"COUT", "Çıkış Tarihi", CardEditor::Date},
    };
    return f;
}

// Fills each row from left to right; columns must be at least 1, or the count never reaches it and
// the row does not wrap. With columns 2 and firstRow 0, the fields Line, Memo, Line land on rows
// 0, 1 and 2, and the result is 3.
int AddCardFields(QGridLayout* grid, QWidget* parent, DDSetBinding* binding, const QList<CardField>& fields,
                  int columns, int firstRow)
{
    int row = firstRow;
    int col = 0;
    for (const CardField& f : fields) {
        const QString name = QString::fromLatin1(f.field);
        QWidget* editor = makeEditor(f, parent);
        editor->setObjectName(QStringLiteral("ed") + name);
        auto* label = new QLabel(QString::fromUtf8(f.label) + QLatin1Char(':'), parent);
        label->setObjectName(QStringLiteral("lbl") + name);
        label->setBuddy(editor);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A memo takes the whole row.
        const bool wide = f.editor == CardEditor::Memo;
        // Closes a row that is already started, leaving its remaining cells empty, so the memo
        // begins at the left edge.
        if (wide && col != 0) {
            ++row;
            col = 0;
        }
        grid->addWidget(label, row, col * 2);
        // A pair takes two grid columns. With columns 3 a memo spans 5 of the 6, all but the one
        // holding its label.
        grid->addWidget(editor, row, col * 2 + 1, 1, wide ? columns * 2 - 1 : 1);
        binding->bind(editor, name);
        // A memo short-circuits the test, so col is not advanced and simply returns to 0 on the
        // next row.
        if (wide || ++col == columns) {
            col = 0;
            ++row;
        }
    }
    // A partly filled last row counts as used, so the caller's next widgets cannot land in it.
    return col == 0 ? row : row + 1;
}

} // namespace morvian
