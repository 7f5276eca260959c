#pragma once
// Process-wide session values read by many windows.
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace morvian {

struct Session {
    // Module constants
    QString ModuleName = QStringLiteral("Fitness");
    int ModuleCode = 4096;
    QString DesktopDatabaseName = QStringLiteral("RawFitness.MDB");
    QString InstanceWord = QStringLiteral("MORVIANSQL");
    QString ReportFolderWords[3] = {QStringLiteral("RPR"), QStringLiteral("FR3"), QStringLiteral("FRF")};
    QString FormColumnText = QStringLiteral(" FORM ");

    // Machine and user
    QString WindowsUserName;
    QString HostName;
    QString HostAddress;
    QString ComputerName;
    QString UserCode;
    QString GroupCode;
    int UserID = 0;
    QString UserName;        // USER.ADI
    QString UserRole;        // USER.GOREVI
    // USER.MASRAFMERKEZLERI: the cost centres the user books to, as stored.
    QString CostCentres;
    // USER.MUHONAY: the user's approval in the accounting module.
    int MUHONAY = 0;
    QDateTime SignedInAt;    // invalid while nobody is signed in
    QString BranchId;        // the user's SUBEID as text; empty until login
    QString BranchCode;      // SUBELER.SUBEKODU of that branch
    QString BranchName;      // SUBELER.SUBEADI
    int UserLevel = 0;
    QString SessionLanguage = QStringLiteral("tr");
    bool IsForeignLanguage = false;
    QString UserFolder;
    QString MenuFile;
    QString BranchCondition;
    // Branch codes, comma-enclosed (",A,C,"): the branches the user may see
    // (the user's SKODU; empty: all) and the list a branch box starts with.
    QString BranchCodes;
    QString DefaultBranchList;
    QVariant PickedValue;
    // The section of the constant list a drop-down opened last.
    QString ConstantSection;
    QDate ProgramDate;
    bool ProgramDateFlag = true;

    // Money and formats
    QString CurrencyString = QStringLiteral("TL");
    QString LocalCurrencyCode = QStringLiteral("TL");
    QString MainCurrencyCode = QStringLiteral("TL");
    Rate MainCurrencyRate = Rate::fromUnits(Money::Scale);   // today's rate of MainCurrencyCode
    int LocalDecimals = 2;
    int AmountDecimals = 2;
    QString AmountMask = QStringLiteral("###,###.00");
    QString AmountMaskPlain = QStringLiteral("######.##");
    QString DebitMark = QStringLiteral("B");
    QString CreditMark = QStringLiteral("A");

    // Switches
    QString StdListRecordCount = QStringLiteral("1000");
    QString NoRightMessage;
    bool LogEnabled = true;
    bool CaptionSaveMode = false;
    bool MdiDefault = true;
    bool ShowSettingTrace = false;
    bool SlowSqlLogOn = false;
    int SlowSqlLimit = 3;
    bool ForeignKeyFixWindow = false;
    bool ReportShowSqlWithFilters = false;
    bool ReportScreenLocked = true;
    QString ReportStandardTitle2;
    int EInvoiceMode = 0;
    int ListOutputKind = 0;
    bool ExcelBackgroundColours = true;
    bool BoldGridRows = false;
    bool BoldGridContent = false;
    bool BalanceByDifference = false;
    bool TurkishTextsLoaded = false;

    // Look
    QString SkinName;
    bool NativeStyle = false;
};

class TMorvianDB;

// The session a connection works for; a default session for a connection
// of no desk.
const Session& SessionOf(const TMorvianDB& db);

} // namespace morvian
