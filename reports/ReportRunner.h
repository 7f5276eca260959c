#pragma once
// Running a named design: the report engine "window" of a run (its design,
// its bound data and the record number for GetRecordId), the runs of the
// menu and of windows (RunReport, RunReportWithData, RunQueryReport), the
// output question (TFRSor), the objects the module fills, the report
// rights and the design password. Windows reach the outputs through hooks
// (preview, printer, mail, designer) that the desk fills and tests replace.
#include "PageModel.h"
#include "ReportDesign.h"
#include "ReportEngine.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace morvian {

class ReportDataSource;

// The answers of the output question "TFRSor".
enum class ReportChoice { Screen, Printer, Mail, Design, Cancel };

// One e-mail of a report: the PDF to attach and where it goes.
struct ReportMail {
    QString reportName;
    QString pdfPath;
    QString recipient;
    QString subject;
    QString body;
};

struct ReportHooks {
    // The output question; default: the TFRSor window.
    std::function<ReportChoice()> askChoice;
    // Shows a prepared report; default: the preview window.
    std::function<void(const PreparedReport&)> preview;
    // Prints on the named printer (empty: ask for one); default: QPrinter.
    std::function<bool(const PreparedReport&, const QString& printer)> print;
    // Sends one report as mail. Until messaging is installed the default
    // keeps the PDF under "EXPORT" in the data folder and says where.
    std::function<bool(const ReportMail&)> mail;
    // Opens the designer on a design file with the run's data.
    std::function<void(const QString& path, class TFFastReport3* engine)> openDesigner;
};
ReportHooks& reportHooks();

// What the session keeps between the filter window, the list window and
// the engine.
struct ReportSessionTexts {
    QString currentReportName;
    QString conditionText;   // Kosullar
    QString titleText;       // Baslik
    QString chosenPrinter;
};
ReportSessionTexts& reportSession();

// The engine "window" of a run: one at a time.
class TFFastReport3 : public QObject {
    Q_OBJECT
public:
    TFFastReport3();
    ~TFFastReport3() override;
    // Creates the engine window when none exists and sets the record number.
    static TFFastReport3* PrepareForm(int recordId);
    static TFFastReport3* instance();

    int FCurrentRecordId = 0;
    ReportDesign design;
    QString designPath;
    // Bound under frDB ... frDB6 (owned by the caller unless adopted).
    void bind(const QString& name, ReportDataSource* source);
    void adopt(std::unique_ptr<ReportDataSource> source, const QString& name);
    ReportDataSource* source(const QString& name) const;
    // Loads a design; false with a message shown when it cannot be read.
    bool load(const QString& path);
    // Declares the detail queries SQLD/SQLD2 of the design (messages for
    // missing MFIELD/DFIELD; the run goes on without that detail).
    void bindDetailQueries();
    // Fills LOGO, Unvan1, Unvan2, Kosullar, Baslik, Yetkili... and the
    // session values, then lays the report out.
    PreparedReport prepare();
    // The mail set by SetMailExportInfo during the last prepare (empty: unset).
    QString mailRecipient, mailSubject, mailBody;

private:
    QHash<QString, ReportDataSource*> m_sources;
    std::vector<std::unique_ptr<ReportDataSource>> m_owned;
};

// The environment a run gets from the session and the settings.
ReportEnvironment sessionReportEnvironment(int recordId);

// Whether the user may run the report (the menu reports' list right);
// false after the refusal message.
bool CheckReportRight(const QString& fileName);
// The design password "FR Rapor Tasarım"; false after the refusal message.
bool AskDesignPassword();

// Runs a named design of the FR3 folder over a dataset (may be null).
void RunReport(const QString& fileName, ReportDataSource* dataset);
// Runs a named design over up to five datasets of a window; frDB6 is the
// branch table. mail/print preset the output.
void RunReportWithData(const QString& fileName, ReportDataSource* data1, ReportDataSource* data2 = nullptr,
                       ReportDataSource* data3 = nullptr, ReportDataSource* data4 = nullptr,
                       ReportDataSource* data5 = nullptr, bool mail = false, bool print = false);
// The suite's query reports (".RPR"): checks the right, the password and
// the file; the query report window is not installed yet, and it says so.
void RunQueryReport(const QString& fileName, const QString& version);

// Delivers prepared reports as chosen: preview, printer, mail. Messages
// for what fails.
void DeliverReport(const PreparedReport& report, ReportChoice choice, const QString& printer,
                   const QString& mailRecipient = QString());
// The PDF file under "EXPORT" a mailed report is written to.
QString ReportExportPath(const QString& reportName);

// An empty design for a new report: a page, a title and a master band over frDB.
ReportDesign NewReportDesign();

} // namespace morvian
