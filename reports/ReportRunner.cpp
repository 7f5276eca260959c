/*
 * Runs a named report design from the right check to the chosen output and keeps the state such a
 * run shares. A run checks the right, takes or creates an engine, binds datasets, loads the
 * design, may ask for the output, and passes the result of prepare() to DeliverReport. The design
 * must be loaded before prepare() and bindDetailQueries(), which both read it. Mail delivery looks
 * the engine up again through instance(), so the engine has to outlive the delivery. RunEnd clears
 * the session texts on every way out of RunReport and RunReportWithData.
 */
#include "ReportRunner.h"

#include "ReportData.h"
#include "ReportFolders.h"
#include "ReportOutput.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Session.h"

#include <QFileInfo>
#include <QImage>

namespace morvian {

namespace {

// A QPointer becomes null by itself when the engine is deleted, so instance() cannot return a
// dangling pointer after a run.
QPointer<TFFastReport3>& current()
{
    static QPointer<TFFastReport3> p;
    return p;
}

Session& session() { return CurrentSession(); }

// The first row's value of a column, empty when the source has no such column.
QString firstValue(ReportDataSource* src, const QString& column)
{
    // The rewind makes this independent of where an earlier reader stopped. A null or empty source
    // also gives an empty string, so callers can pass the result of source() unchecked.
    if (!src || !src->rewind() || src->columnIndex(column) < 0 || !src->next())
        return QString();
    return src->value(src->columnIndex(column)).toString().trimmed();
}

// Frees the engine window and clears the session's texts however the run ends.
struct RunEnd {
    // Set only when the run owns the engine. The destructor body runs before members are
    // destroyed, so the texts are cleared first and the engine is freed last.
    std::unique_ptr<TFFastReport3> engine;
    // RunReportWithData sets this, so a chosen printer lasts for one such run; RunReport leaves
    // the choice in place.
    bool clearPrinter = false;
    ~RunEnd()
    {
        reportSession().conditionText.clear();
        reportSession().titleText.clear();
        if (clearPrinter)
            reportSession().chosenPrinter.clear();
    }
};

ReportChoice askChoice()
{
    // Without a hook the answer is Screen, so the run goes on instead of being cancelled.
    return reportHooks().askChoice ? reportHooks().askChoice() : ReportChoice::Screen;
}

void openDesigner(const QString& path, TFFastReport3* engine)
{
    CloseWait();
    if (reportHooks().openDesigner)
        reportHooks().openDesigner(path, engine);
}

// A design is made for a missing file and opened in the designer.
void createAndDesign(const QString& fileName, TFFastReport3* engine, bool withMessage)
{
    // The password comes before the save, so a refused user leaves no new file behind.
    if (!AskDesignPassword())
        return;
    const QString path = fr3Folder() + QLatin1Char('/') + safeName(fileName);
    QString error;
    if (!NewReportDesign().save(path, &error)) {
        ShowMsg(error);
        return;
    }
    // The saved file is read back so that the engine's design and designPath match the file the
    // designer is given.
    if (!engine->load(path))
        return;
    if (withMessage)
        ShowMsg(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    openDesigner(path, engine);
}

} // namespace

// One shared set of hooks for the whole program. A slot may be empty, so callers here test it
// before calling.
ReportHooks& reportHooks()
{
    static ReportHooks hooks;
    return hooks;
}

ReportSessionTexts& reportSession()
{
    static ReportSessionTexts texts;
    return texts;
}

// ---- TFFastReport3

TFFastReport3::TFFastReport3()
{
    setObjectName(QStringLiteral("FFastReport3"));
    // The newest engine becomes the current one, which is how DeliverReport finds the engine of
    // the running report.
    current() = this;
}

// Nothing has to reset current() here, because its QPointer notices the deletion.
TFFastReport3::~TFFastReport3() = default;

TFFastReport3* TFFastReport3::PrepareForm(int recordId)
{
    if (!current()) {
        // Freed by the run that follows (RunReportWithData).
        auto* engine = new TFFastReport3();
        // Marks the engine as made for a coming run; RunReportWithData reads this property to
        // decide whether to take ownership.
        engine->setProperty("preparedForm", true);
    }
    current()->FCurrentRecordId = recordId;
    return current();
}

TFFastReport3* TFFastReport3::instance()
{
    return current();
}

// Binding null removes the name, so source() then returns null for it. A second bind under the
// same name replaces the first.
void TFFastReport3::bind(const QString& name, ReportDataSource* source)
{
    if (source)
        m_sources.insert(name, source);
    else
        m_sources.remove(name);
}

void TFFastReport3::adopt(std::unique_ptr<ReportDataSource> source, const QString& name)
{
    // The raw pointer is bound before the move empties the unique_ptr. Adopted sources stay in
    // m_owned until the engine dies, even if their name is bound to something else later.
    bind(name, source.get());
    m_owned.push_back(std::move(source));
}

ReportDataSource* TFFastReport3::source(const QString& name) const
{
    return m_sources.value(name);
}

bool TFFastReport3::load(const QString& path)
{
    QString error;
    // Reading into a local design keeps the previous design and path intact when the file cannot
    // be read.
    ReportDesign d;
    if (!ReportDesign::load(path, d, &error)) {
        ShowMsg(error);
        return false;
    }
    design = d;
    designPath = path;
    return true;
}

// Needs a loaded design, since the SQL and the field names come from its variables. Each usable
// query becomes an adopted source, SQLD as frDB2 and SQLD2 as frDB3, and replaces whatever was
// bound there.
void TFFastReport3::bindDetailQueries()
{
    struct Detail {
        const char* sql;
        const char* master;
        const char* detail;
        const char* boundAs;
    };
    static const Detail kDetails[] = {{"SQLD", "MFIELD", "DFIELD", "frDB2"}, {"SQLD2", "MFIELD2", "DFIELD2", "frDB3"}};
    for (const Detail& d : kDetails) {
        const QString sql = design.variables.value(QLatin1String(d.sql)).trimmed();
        if (sql.isEmpty())
            continue;
        QString master = design.variables.value(QLatin1String(d.master)).trimmed();
        QString detail = design.variables.value(QLatin1String(d.detail)).trimmed();
        // The second detail query may share the first one's fields.
        if (master.isEmpty())
            master = design.variables.value(QStringLiteral("MFIELD")).trimmed();
        if (detail.isEmpty())
            detail = design.variables.value(QStringLiteral("DFIELD")).trimmed();
        // A flag rather than an early exit, so that a design lacking both fields gets both
        // messages.
        bool usable = true;
        if (master.isEmpty()) {
            ShowMsg(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
            usable = false;
        }
        if (detail.isEmpty()) {
            ShowMsg(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
            usable = false;
        }
        QStringList masters, details;
        // Master and detail fields are paired by position, so the counts must match: two master
        // fields with one detail field are refused.
        if (usable && (!parseFieldList(master, masters) || !parseFieldList(detail, details)
                       || masters.size() != details.size())) {
            ShowMsg(QStringLiteral("Detay SQL alanları geçersiz: ") + master + QStringLiteral(" / ") + detail);
            usable = false;
        }
        if (!usable || !FSDM)
            continue;
        adopt(std::make_unique<DetailQuerySource>(FSDM->DB, sql, masters, details), QLatin1String(d.boundAs));
    }
}

ReportEnvironment sessionReportEnvironment(int recordId)
{
    const Session& s = session();
    ReportEnvironment env;
    env.userCode = s.UserCode;
    env.userId = s.UserID;
    // The branch held by the open data module wins over the session's; the session's is used when
    // there is no module or its branch is empty.
    env.branchId = FSDM && !FSDM->DB.eSUBEID.isEmpty() ? FSDM->DB.eSUBEID : s.BranchId;
    env.recordId = recordId;
    env.now = appClock().now();
    env.pictureFolder = DataFolder::home();
    // The lookup ignores case, so a file stored as logo.jpg is found as well.
    const QString logo = DataFolder::findCaseInsensitive(DataFolder::ensureFolder(QStringLiteral("LOGO")),
                                                         QStringLiteral("LOGO.JPG"));
    if (QFileInfo::exists(logo)) {
        // One image serves all five object names. A file that exists but cannot be decoded adds no
        // picture.
        const QImage image(logo);
        if (!image.isNull())
            for (const char* name : {"Picture1", "PictureLogo", "PictureLogo2", "Logo", "LOGO"})
                env.pictures.insert(QLatin1String(name), image);
    }
    env.filledTexts.insert(QStringLiteral("Unvan1"), QString());
    env.filledTexts.insert(QStringLiteral("Unvan2"), s.ReportStandardTitle2);
    // Condition and title are entered only when set. RunEnd clears them after the run, so they
    // must be set again before the next one.
    if (!reportSession().conditionText.isEmpty())
        env.filledTexts.insert(QStringLiteral("Kosullar"), reportSession().conditionText);
    if (!reportSession().titleText.isEmpty())
        env.filledTexts.insert(QStringLiteral("Baslik"), reportSession().titleText);
    if (!s.UserName.isEmpty())
        for (const char* name : {"YetkiliAdi", "Yetkili", "Yetkili2"})
            env.filledTexts.insert(QLatin1String(name), s.UserName);
    // The branch bands are hidden only when the setting is exactly "1"; a missing setting counts
    // as "0".
    if (ReadConfigStr(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"),
                      QStringLiteral("0"))
        == QLatin1String("1"))
        env.hiddenBands = {QStringLiteral("SubeHeader"), QStringLiteral("SubeMaster"), QStringLiteral("SubeFooter")};
    return env;
}

PreparedReport TFFastReport3::prepare()
{
    ReportEnvironment env = sessionReportEnvironment(FCurrentRecordId);
    // frDB6 is the branch table, the session's branch first: a design that
    // prints the club's name and logo from it shows its own branch.
    if (!source(QStringLiteral("frDB6")) && FSDM && FSDM->DB.isOpen()) {
        // toInt() yields 0 for text that is no number, so the flag is needed to pass -1 instead.
        // With branch 3 among 1 to 4 the rows come as 3, 1, 2, 4.
        bool numeric = false;
        const int branch = env.branchId.toInt(&numeric);
        SqlResult branches = FSDM->DB.exec(
            QStringLiteral("SELECT * FROM SUBELER ORDER BY CASE WHEN SUBEID = ? THEN 0 ELSE 1 END, SUBEID"),
            {numeric ? branch : -1});
        // A failed query leaves frDB6 unbound and the report goes on. Once adopted, the source is
        // reused by later prepare() calls on this engine.
        if (branches.ok())
            adopt(std::make_unique<ResultDataSource>(std::move(branches)), QStringLiteral("frDB6"));
    }
    // Cleared before the layout so that mail details from an earlier prepare() cannot reach this
    // report's mail.
    mailRecipient.clear();
    mailSubject.clear();
    mailBody.clear();
    env.setMailInfo = [this](const QString& to, const QString& subject, const QString& body) {
        mailRecipient = to;
        mailSubject = subject;
        mailBody = body;
    };
    ReportEngine engine(design, env);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it)
        engine.bind(it.key(), it.value());
    // The name carries the design's file name with its extension; the design title stands in when
    // no file was loaded.
    const QString name = QFileInfo(designPath).fileName();
    PreparedReport report = engine.prepare(name.isEmpty() ? design.title : name);
    return report;
}

// ---- rights and password

bool CheckReportRight(const QString& fileName)
{
    // Unless the setting is "1" every user may run every report, and the group's list right is not
    // looked at.
    if (ReadConfigStr(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                      QStringLiteral("0"))
        != QLatin1String("1"))
        return true;
    if (HasListRight(session().GroupCode, fileName))
        return true;
    ShowMsg(FormatMessage(QStringLiteral("%s raporunu almaya yetkili degilsiniz."), {fileName}));
    return false;
}

bool AskDesignPassword()
{
    if (AskNamedPassword(QStringLiteral("FR Rapor Tasarım")))
        return true;
    ShowMsg(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    return false;
}

// ---- output

QString ReportExportPath(const QString& reportName)
{
    // Colons are not allowed in Windows file names, so 14:05:09 becomes 14_05_09.
    const QString time = appClock().now().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
    return DataFolder::ensureFolder(QStringLiteral("EXPORT")) + QLatin1Char('/') + safeName(reportName)
           + QLatin1Char('_') + time + QStringLiteral(".pdf");
}

// Call it while the engine of the run is alive: the mail branch takes recipient, subject and body
// from the engine's last prepare().
void DeliverReport(const PreparedReport& report, ReportChoice choice, const QString& printer, const QString& mailRecipient)
{
    // Layout notes are shown first, whichever output was chosen.
    if (!report.notes.isEmpty())
        ShowWarning(report.notes.join(QLatin1Char('\n')));
    switch (choice) {
    case ReportChoice::Screen:
        if (reportHooks().preview)
            reportHooks().preview(report);
        return;
    case ReportChoice::Printer: {
        QString error;
        // Only the built-in printReport fills error, so a print hook that returns false produces
        // no message here.
        const bool ok = reportHooks().print ? reportHooks().print(report, printer) : printReport(report, printer, &error);
        if (!ok && !error.isEmpty())
            ShowMsg(error);
        return;
    }
    case ReportChoice::Mail: {
        TFFastReport3* engine = TFFastReport3::instance();
        ReportMail mail;
        mail.reportName = report.name;
        // completeBaseName() drops the last extension, so a report named Sales.fr3 is exported as
        // Sales_14_05_09.pdf.
        mail.pdfPath = ReportExportPath(QFileInfo(report.name).completeBaseName());
        // The address SetMailExportInfo set, else the caller's (the EMAIL field).
        mail.recipient = engine && !engine->mailRecipient.isEmpty() && engine->mailRecipient != QLatin1String(".")
                             ? engine->mailRecipient
                             : mailRecipient;
        // Last resort: the first row's EMAIL in frDB, then in frDB2. Rewinding these sources is
        // harmless now because the report is already laid out.
        if (mail.recipient.isEmpty() && engine) {
            mail.recipient = firstValue(engine->source(QStringLiteral("frDB")), QStringLiteral("EMAIL"));
            if (mail.recipient.isEmpty())
                mail.recipient = firstValue(engine->source(QStringLiteral("frDB2")), QStringLiteral("EMAIL"));
        }
        mail.subject = engine && !engine->mailSubject.isEmpty() && engine->mailSubject != QLatin1String(".")
                           ? engine->mailSubject
                           : QStringLiteral("Morvian ") + report.name + QStringLiteral(" Çıktısı");
        // Subject order: the one set by the report, then the configured standard subject, then the
        // default built from the report name.
        const QString standard = ReadConfigStr(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"));
        if (!standard.isEmpty() && !(engine && !engine->mailSubject.isEmpty() && engine->mailSubject != QLatin1String(".")))
            mail.subject = standard;
        if (engine && engine->mailBody != QLatin1String("."))
            mail.body = engine->mailBody;
        QString error;
        // The PDF has to exist before the hook is called, since the mail carries only its path.
        if (!writeReportPdf(report, mail.pdfPath, &error)) {
            ShowMsg(error);
            return;
        }
        if (reportHooks().mail) {
            reportHooks().mail(mail);
            return;
        }
        ShowMsg(FormatMessage(QStringLiteral("E-posta gönderimi bu kurulumda henüz yok; rapor şu dosyaya kaydedildi: %s"),
                              {mail.pdfPath}));
        return;
    }
    // The runs handle these two answers themselves before preparing, so nothing is left to
    // deliver.
    case ReportChoice::Design:
    case ReportChoice::Cancel:
        return;
    }
}

// The title object is named Baslik so that the session's title text is filled into it. The master
// band reads frDB, the name RunReport binds its dataset to, and has no objects until the designer
// adds them.
ReportDesign NewReportDesign()
{
    ReportDesign d;
    ReportBand title;
    title.type = BandType::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 10;
    ReportObject t;
    t.name = QStringLiteral("Baslik");
    t.w = 120;
    t.h = 8;
    t.fontSize = 12;
    t.bold = true;
    title.objects << t;
    ReportBand master;
    master.type = BandType::MasterData;
    master.name = QStringLiteral("MasterData1");
    master.dataSource = QStringLiteral("frDB");
    master.height = 5;
    d.bands << title << master;
    return d;
}

// ---- the runs

void RunReport(const QString& fileName, ReportDataSource* dataset)
{
    // Declared before the right check, so even a refused run clears the session texts.
    RunEnd end;
    if (!CheckReportRight(fileName))
        return;
    end.engine = std::make_unique<TFFastReport3>();
    TFFastReport3* engine = end.engine.get();
    // Bound before the file check so that a newly created design opens in the designer with its
    // data.
    engine->bind(QStringLiteral("frDB"), dataset);
    const QString path = prepareDesignFile(fileName);
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        if (Confirm(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")))
            createAndDesign(fileName, engine, true);
        // Creating a design ends the run; the report has to be started again to be shown.
        return;
    }
    if (!engine->load(path))
        return;
    engine->bindDetailQueries();
    reportSession().currentReportName = QFileInfo(path).fileName();
    // Users below level 6 are not asked and go straight to the preview.
    if (session().UserLevel >= 6) {
        switch (askChoice()) {
        case ReportChoice::Cancel:
            return;
        case ReportChoice::Design:
            if (AskDesignPassword())
                openDesigner(path, engine);
            return;
        default:
            break;   // every other answer goes to the preview
        }
    }
    DeliverReport(engine->prepare(), ReportChoice::Screen, QString());
}

void RunReportWithData(const QString& fileName, ReportDataSource* data1, ReportDataSource* data2,
                       ReportDataSource* data3, ReportDataSource* data4, ReportDataSource* data5, bool mail, bool print)
{
    RunEnd end;
    end.clearPrinter = true;
    if (!CheckReportRight(fileName))
        return;
    // Three cases: no engine, so the run makes its own; a prepared one, which it takes over; any
    // other, which it uses but leaves to its owner.
    TFFastReport3* engine = TFFastReport3::instance();
    if (!engine) {
        end.engine = std::make_unique<TFFastReport3>();
        engine = end.engine.get();
    } else if (engine->property("preparedForm").toBool()) {
        end.engine.reset(engine);   // made by PrepareForm for this run: freed at its end
    }
    ReportDataSource* data[] = {data1, data2, data3, data4, data5};
    // Null datasets are skipped rather than bound, because binding null would remove a source
    // already bound to an existing engine.
    for (int i = 0; i < 5; ++i)
        if (data[i])
            engine->bind(reportSourceNames()[i], data[i]);
    const QString path = prepareDesignFile(fileName);
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        createAndDesign(fileName, engine, false);
        return;
    }
    if (!engine->load(path))
        return;
    reportSession().currentReportName = QFileInfo(path).fileName();
    // Mail wins when both flags are set.
    ReportChoice choice = mail ? ReportChoice::Mail : print ? ReportChoice::Printer : ReportChoice::Screen;
    // A print preset suppresses the question; a mail preset does not, and the answer then replaces
    // it.
    if (!print && session().UserLevel > 5) {
        choice = askChoice();
        if (choice == ReportChoice::Cancel)
            return;
        if (choice == ReportChoice::Design) {
            if (AskDesignPassword())
                openDesigner(path, engine);
            return;
        }
    }
    // The printer is read here, before RunEnd clears it at the end of the run.
    DeliverReport(engine->prepare(), choice, reportSession().chosenPrinter);
}

void RunQueryReport(const QString& fileName, const QString& version)
{
    Q_UNUSED(version) // no remote update service: local files, no versions recorded
    if (!CheckReportRight(fileName))
        return;
    // No RunEnd is used in this function, so the session texts stay as they are.
    if (!AskNamedPassword(QStringLiteral("Raporlama Şifresi")))
        return;
    const QString name = safeName(fileName);
    const QString path = DataFolder::findCaseInsensitive(rprFolder(), name);
    // The name is tested too, because an empty one could otherwise resolve to the folder itself,
    // which exists.
    if (name.isEmpty() || !QFileInfo::exists(path)) {
        ShowMsg(FormatMessage(QStringLiteral("%s Dosyası Bulunamadı"), {path}));
        return;
    }
    ShowMsg(QStringLiteral("Sorgu raporları bu kurulumda henüz yok; sorgu penceresi kurulunca çalışacak."));
}

} // namespace morvian
