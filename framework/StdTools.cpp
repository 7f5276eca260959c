/*
 * Builds three list windows from declarations: each constructor fills a StdListDeclaration with
 * table, columns and order, hands it to declare and adds what is special to its window. The
 * settings window masks secret values and drops the settings cache on closing, the log window can
 * turn a recorded deletion back into an INSERT, and the constants window completes a row just
 * before it is posted. ShowConfigWindow stands in front of the settings window with a password
 * question and a bound filter.
 */
#include "StdTools.h"
#include "core/SqlText.h"

#include "StdGridProxy.h"
#include "WindowOpener.h"
#include "core/Money.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "core/TurkishText.h"
#include "core/TypedDate.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

// ------------------------------------------------------------------ settings

TFConfig::TFConfig(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FConfig"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Konfigürasyon Tablosu");
    d.table = QStringLiteral("CONFIG");
    d.order = QStringLiteral("SECTIONSTR, KEYNAME");
    d.columns = {
        column(QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm"), {}, 230),
        column(QStringLiteral("KEYNAME"), QStringLiteral("Anahtar"), {}, 330),
        column(QStringLiteral("VALUESTR"), QStringLiteral("Değer"), {}, 180),
        column(QStringLiteral("PROGNAME"), QStringLiteral("Program"), {}, 80),
    };
    d.listEditing = true;
    d.recordPage = true;
    d.size = QSize(980, 600);
    declare(d);
    listProxy()->masked = [this](int row, int column) {
        // Column 2 counts from 0 and is VALUESTR, the third column declared above; reordering the
        // columns means changing this number too, or the wrong one is masked. The row is checked
        // against the record count before its key and value are read.
        if (column != 2 || row < 0 || row >= tDBG->recordCount())
            return false;
        return isSecretSetting(tDBG->value(row, tDBG->fieldIndex(QStringLiteral("KEYNAME"))).toString(),
                               tDBG->value(row, tDBG->fieldIndex(QStringLiteral("VALUESTR"))).toString());
    };
    LDB = new QLabel(this);
    LDB->setObjectName(QStringLiteral("LDB"));
    KeepUntranslated(LDB);
    if (auto* bar = findChild<QWidget*>(QStringLiteral("BMBarCaption")))
        static_cast<QHBoxLayout*>(bar->layout())->insertWidget(1, LDB);
}

// A sealed value is secret whatever its key. Otherwise the key only has to contain one of the
// words. Turkish capitals turn i into İ and ı into I, so şifre gives ŞİFRE, sifre gives SİFRE and
// sıfre gives SIFRE, hence the three spellings.
bool TFConfig::isSecretSetting(const QString& key, const QString& value)
{
    if (Secrets::isSealed(value))
        return true;
    const QString k = turkishUpper(key);
    for (const char* word : {"ŞİFRE", "SİFRE", "SIFRE", "PASSWORD", "PSWD", "PAROLA"})
        if (k.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

void TFConfig::AfterShowList()
{
    if (TMorvianDB* db = tDBG->connection())
        LDB->setText(QStringLiteral("  [") + db->databaseName() + QLatin1Char(']'));
}

void TFConfig::closeEvent(QCloseEvent* e)
{
    // The base class decides first whether the window may close; if it refuses, the window stays
    // open and the cache is left alone.
    TFStdDev::closeEvent(e);
    if (e->isAccepted())
        ConfigCacheClear();
}

void ShowConfigWindow(bool thisWorkstation)
{
    if (!AskSystemPassword())
        return;
    // Values are bound, not written into the condition. For a computer named KASA the second
    // pattern is KASA%, which takes in every section beginning with that name.
    BoundFilter filter(QStringLiteral("PROGNAME = ?"), {session().ModuleName});
    if (thisWorkstation)
        filter = filter.andAlso(BoundFilter(QStringLiteral("SECTIONSTR LIKE ?"), {session().ComputerName + QLatin1Char('%')}));
    QPointer<TFConfig> w;
    OpenStdWindow(w, 0, filter, true);
    ConfigCacheClear();
}

// ------------------------------------------------------------------ audit list

TFLog::TFLog(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FLog"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Log Listesi");
    d.table = QStringLiteral("LOGLISTESI");
    d.order = QStringLiteral("LOGID DESC");
    d.allowedUpdateKinds = 0;
    d.columns = {
        column(QStringLiteral("LOGID"), QStringLiteral("No"), {}, 60),
        column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 85),
        column(QStringLiteral("SAAT"), QStringLiteral("Saat"), {}, 70),
        column(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"), {}, 130),
        column(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), {}, 70),
        column(QStringLiteral("TABLOADI"), QStringLiteral("Tablo"), {}, 110),
        column(QStringLiteral("ICERIK1"), QStringLiteral("İçerik"), {}, 260),
        column(QStringLiteral("KAYITNO"), QStringLiteral("Kayıt No"), {}, 80),
        column(QStringLiteral("DEGISIKLIK"), QStringLiteral("Değişiklik"), {}, 220),
    };
    // Runs after the columns are filled and before declare receives them. Every column becomes
    // read only, and the two number columns stay off the record page.
    for (StdColumn& c : d.columns) {
        c.readOnly = true;
        c.onRecordPage = c.field != QLatin1String("LOGID") && c.field != QLatin1String("KAYITNO");
    }
    d.dateColumn = QStringLiteral("TARIH");
    d.size = QSize(1100, 620);
    // A view: its fields are declared here, for the filters and formats.
    d.fields = {QStringLiteral("LOGLISTESI"),
                {schema::intF(QStringLiteral("LOGID")), schema::dateF(QStringLiteral("TARIH")),
                 schema::textF(QStringLiteral("SAAT"), 11), schema::textF(QStringLiteral("KULLANICI"), 50),
                 schema::textF(QStringLiteral("ISLEM"), 50), schema::textF(QStringLiteral("TABLOADI"), 50),
                 schema::memoF(QStringLiteral("ICERIK1")), schema::textF(QStringLiteral("KAYITNO"), 25),
                 schema::textF(QStringLiteral("DEGISIKLIK"), 100)},
                {}};
    declare(d);
    QMenu* menu = StdMenu->addMenu(QStringLiteral("İş&lemler"));
    QAction* restore = menu->addAction(QStringLiteral("Silinen Kayıdı Geri Al"));
    restore->setObjectName(QStringLiteral("mnuGeriAl"));
    connect(restore, &QAction::triggered, this, [this] {
        // Qt does not support exceptions leaving a slot. AbortFlow ends RestoreDeleted early with
        // one, so it has to be caught here.
        try {
            RestoreDeleted();
        } catch (const AbortFlowException&) {
        }
    });
    StdMenu->show();
}

// Rebuilds the deleted row from the text of the log entry, read line by line as a column name, a
// colon and a value. Each usable line adds one name and one value, and the two lists, kept equal
// in length and order, become a single INSERT with bound values.
void TFLog::RestoreDeleted()
{
    if (tDBG->recNo() < 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    if (!AskSystemPassword())
        return;
    if (tDBG->value(QStringLiteral("ISLEM")).toString().trimmed() != QLatin1String("SIL"))
        AbortFlow(QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir."));
    const QString table = tDBG->value(QStringLiteral("TABLOADI")).toString().trimmed();
    TMorvianDB& db = *tDBG->connection();
    // The table name becomes part of the SQL text, where it cannot be bound, so only a plain
    // identifier of an existing table goes on.
    if (!Dialect::isPlainIdentifier(table) || !db.tableExists(table))
        AbortFlow(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ") + table);
    // The table's own declaration tells the kinds; the catalog the columns.
    const QHash<QString, int> columns = TableColumns(table, db);
    const schema::TableDecl* decl = schema::findDeclaredTable(table);
    QStringList names;
    QVariantList values;
    for (const QString& line : tDBG->value(QStringLiteral("ICERIK1")).toString().split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        // Only the first colon divides: "SAAT: 10:30" gives SAAT and 10:30. A line with no colon,
        // or with nothing before it, is passed over.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).trimmed().toUpper();
        const QString value = line.mid(colon + 1).trimmed();
        // Left out are columns the table does not have, empty values and repeated names; of two
        // lines for one column the first usable one counts.
        if (!columns.contains(name) || value.isEmpty() || names.contains(name))
            continue;
        const schema::FieldDecl* f = decl ? decl->field(name) : nullptr;
        // The engine fills identity and computed columns itself, so they are not part of the
        // INSERT.
        if (f && (f->identity || !f->generatedSql.isEmpty()))
            continue;
        QVariant v = value;
        // Without a declaration for the column, the value is bound as the text it is.
        if (f) {
            switch (f->kind) {
            case schema::FieldKind::Integer:
            case schema::FieldKind::SmallInt:
            case schema::FieldKind::BigInt:
                v = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? 1
                    : value.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0
                    ? 0
                    : QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toLongLong();
                break;
            case schema::FieldKind::Float: v = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); break;
            case schema::FieldKind::Money:
                // Read as decimal digits ("1.234,56" too), never through a float.
                if (const std::optional<Money> amount = Money::parse(value))
                    v = amount->toDbValue();
                else
                    v = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                break;
            case schema::FieldKind::DateTime: {
                const QDateTime dt = ParseTypedDate(value);
                // This continue belongs to the loop over the lines, not to the switch: a date that
                // cannot be read leaves its column out, and the rest of the row is still restored.
                if (!dt.isValid())
                    continue;
                v = Dialect::toDb(dt);
                break;
            }
            default: break;
            }
        }
        names << name;
        values << v;
    }
    if (names.isEmpty())
        AbortFlow(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ") + table);
    QStringList quoted;
    for (const QString& n : names)
        quoted << db.dialect().id(n);
    const SqlResult r = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(db.dialect().id(table), quoted.join(QStringLiteral(", ")),
                                         placeholders(names.size())),
                                values);
    if (r.ok())
        ShowMsg(QStringLiteral("Silinen kayıt tabloya tekrar eklendi."));
    else
        ShowMsg(translateMessage(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ")) + r.error.message);
}

// ------------------------------------------------------------------ constants

TFSabitler::TFSabitler(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSabitler"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Sabitler");
    d.table = QStringLiteral("OPTIONS");
    d.connection = FSDM ? &FSDM->DBSetup : nullptr;
    d.filter = QStringLiteral("DELETED = 0");
    d.order = QStringLiteral("SECTION, NAME");
    d.columns = {
        column(QStringLiteral("NAME"), QStringLiteral("Adı"), {}, 260),
        column(QStringLiteral("VALUE"), QStringLiteral("Değer"), {}, 160),
        column(QStringLiteral("SECTION"), QStringLiteral("Bölüm"), {}, 200),
    };
    // This line and the next mean SECTION, so it has to stay last in the list above. It is not
    // typed in; BeforeListPost sets it.
    d.columns.last().onRecordPage = false;
    d.columns.last().readOnly = true;
    d.size = QSize(700, 520);
    declare(d);
}

void TFSabitler::BeforeListPost(TDDSet& ds)
{
    const QString section = session().ConstantSection.toUpper();
    // A section in the session replaces the row's own. Without one, a row that already has a
    // section keeps it.
    if (!section.isEmpty() || ds.value(QStringLiteral("SECTION")).isNull())
        ds.setValue(QStringLiteral("SECTION"), section);
    ds.setValue(QStringLiteral("ACTIVE"), 1);
    // The list is filtered on DELETED = 0, so a new row must carry that value to appear in it.
    ds.setValue(QStringLiteral("DELETED"), 0);
    const QDateTime now = appClock().now();
    ds.setValue(QStringLiteral("CREATED"), now);
    // A constant left without a value, or with only spaces, takes its name as the value.
    if (ds.value(QStringLiteral("VALUE")).toString().trimmed().isEmpty())
        ds.setValue(QStringLiteral("VALUE"), ds.value(QStringLiteral("NAME")));
    if (ds.state() == DataSetState::Edit)
        ds.setValue(QStringLiteral("MODIFIED"), now);
}

} // namespace morvian
