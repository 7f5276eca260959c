#pragma once
// What a report run knows of the desk it runs for: the user and branch its
// expressions read, the objects the module fills by name, the bands left
// out, where pictures are read, and where an e-mail export's details go.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>

namespace morvian {

struct ReportEnvironment {
    QString userCode;        // the variable USER
    int userId = 0;          // AktifUserID
    QString branchId;        // AktifSubeID
    int recordId = 0;        // GetRecordId
    QDateTime now;           // [Date], [Time]; from the desk's clock
    // Objects the module fills by name: texts (Unvan1, Unvan2, Kosullar,
    // Baslik, Yetkili...) and pictures (LOGO, Picture1...).
    QHash<QString, QString> filledTexts;
    QHash<QString, QImage> pictures;
    // Bands left out by name (SubeHeader, SubeMaster, SubeFooter under their setting).
    QSet<QString> hiddenBands;
    // Relative picture files are read below this folder.
    QString pictureFolder;
    // SetMailExportInfo(recipient, subject, text, unused).
    std::function<void(const QString&, const QString&, const QString&)> setMailInfo;
};

} // namespace morvian
