/*
 * Works out which folder a report design belongs in, creates it under the data folder and fills it
 * with shipped designs not there yet. The share folder's files are preferred to those built into
 * the program, and files already in place are left alone, so the desk's edits survive. The session
 * language picks the folder word, which in turn decides whether English copies are used. Copying,
 * renaming and deleting work on file names inside one folder and report failure by an empty
 * string.
 */
#include "ReportFolders.h"

#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/SharedFiles.h"
#include "framework/Desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Outside any namespace, as the resource's registration function is.
static void initDesignResources()
{
    Q_INIT_RESOURCE(designs);
}

namespace morvian {

namespace {

const QString kShippedPrefix = QStringLiteral(":/reports/designs");

// Has to run before the built-in designs are read. shippedDesignNames sees to it, and
// installShippedDesigns calls that before it asks for a source path.
void ensureResources()
{
    static bool done = false;
    if (!done) {
        initDesignResources();
        done = true;
    }
}

QString folderOf(const QString& relative)
{
    return DataFolder::ensureFolder(relative);
}

bool copyInto(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    // Copies from the resources are read-only; the desk may edit its designs.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

QString reportFolderWord(const QString& base)
{
    const Session& s = CurrentSession();
    // Turkish or no language keeps the bare word; EN gives FR3_en. Callers compare the result with
    // FR3 to tell a foreign session.
    if (!s.IsForeignLanguage || s.SessionLanguage.isEmpty() || s.SessionLanguage == QLatin1String("tr"))
        return base;
    return base + QLatin1Char('_') + safeName(s.SessionLanguage.toLower());
}

// The share folder's designs first (an installed package may carry newer
// ones), then those built into the program. A foreign-language folder takes
// the English copy of a design that has one.
static QString shippedDesignSource(const QString& name, bool foreign)
{
    // Any foreign language gets the English files, German too. The order is share FR3_en, built-in
    // en, share FR3, built-in base, so a built-in English copy wins over a base design on the
    // share.
    if (foreign) {
        const QString shared = SharedFilePath(QStringLiteral("FR3_en"), name);
        if (!shared.isEmpty())
            return shared;
        const QString built = kShippedPrefix + QStringLiteral("/en/") + name;
        if (QFileInfo::exists(built))
            return built;
    }
    const QString shared = SharedFilePath(QStringLiteral("FR3"), name);
    return shared.isEmpty() ? kShippedPrefix + QLatin1Char('/') + name : shared;
}

QStringList shippedDesignNames()
{
    ensureResources();
    // QDir::Files leaves out the en subfolder, so base designs are listed; one that exists in
    // English alone is not offered.
    QStringList names = QDir(kShippedPrefix).entryList(QDir::Files, QDir::Name);
    for (const QString& name : SharedFileNames(QStringLiteral("FR3")))
        if (name.endsWith(QLatin1String(".FR3"), Qt::CaseInsensitive) && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

int installShippedDesigns(const QString& folder, const QStringList& only, bool foreign)
{
    int n = 0;
    for (const QString& name : shippedDesignNames()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        // The search ignores case, so a file named fatura.fr3 keeps Fatura.FR3 from being copied
        // in beside it.
        const QString existing = DataFolder::findCaseInsensitive(folder, name);
        if (QFileInfo::exists(existing))
            continue;
        if (copyInto(shippedDesignSource(name, foreign), folder + QLatin1Char('/') + name))
            ++n;
    }
    return n;
}

QString fr3Folder()
{
    const QString word = reportFolderWord(QStringLiteral("FR3"));
    const QString folder = folderOf(word);
    // Runs on each call, so a shipped design that was renamed or deleted comes back the next time
    // the folder is asked for.
    installShippedDesigns(folder, {}, word != QLatin1String("FR3"));
    return folder;
}

QString rprFolder()
{
    return folderOf(reportFolderWord(QStringLiteral("RPR")));
}

QString windowReportFolderRelative(const QString& windowName)
{
    return QStringLiteral("RPRTSR/") + safeName(windowName);
}

QString windowReportFolder(const QString& windowName)
{
    const QString folder = folderOf(windowReportFolderRelative(windowName));
    installShippedDesigns(folder, {QStringLiteral("Standart Liste.FR3")});
    return folder;
}

QString prepareDesignFile(const QString& fileName)
{
    const QString name = safeName(fileName);
    if (name.isEmpty())
        return QString();
    const QString folder = fr3Folder();
    const QString path = DataFolder::findCaseInsensitive(folder, name);
    if (QFileInfo::exists(path))
        return path;
    const Session& s = CurrentSession();
    if (reportFolderWord(QStringLiteral("FR3")) != QLatin1String("FR3")) {
        // A language's folder takes its missing designs from the English
        // folder (other languages), else from the base folder.
        QStringList sources;
        // An English session already looks in FR3_en, so it goes straight to FR3; a German one
        // tries FR3_en and then FR3.
        if (s.SessionLanguage.toLower() != QLatin1String("en"))
            sources << DataFolder::path(QStringLiteral("FR3_en"));
        sources << DataFolder::path(QStringLiteral("FR3"));
        for (const QString& src : sources) {
            const QString from = DataFolder::findCaseInsensitive(src, name);
            if (!QFileInfo::exists(from))
                continue;
            if (!copyInto(from, folder + QLatin1Char('/') + name)) {
                ShowMsg(FormatMessage(QStringLiteral("%s dosyası kopyalanamadı."), {from}));
                return QString();
            }
            return folder + QLatin1Char('/') + name;
        }
    }
    // The file is missing here: the path tells where it was expected, and the caller has to test
    // that it exists.
    return path;
}

QStringList reportFiles(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return files;
}

QString checkedReportName(const QString& typed, QString* reason)
{
    // A name that safeName would change is refused rather than quietly repaired; only outer spaces
    // are dropped.
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')) || t.contains(QLatin1String(".."))
        || safeName(t) != t) {
        if (reason)
            *reason = QStringLiteral("Rapor adı bir dosya adı olmalıdır (klasör ayracı ve \"..\" olamaz): ") + typed;
        return QString();
    }
    return t;
}

QString copyReport(const QString& folder, const QString& file, QString* error)
{
    const QFileInfo fi(file);
    // completeBaseName cuts at the last point only, so A.B.FR3 becomes A.B Kopya 1.FR3, or Kopya 2
    // if that name is taken.
    const QString base = fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString name = base + QStringLiteral(" Kopya ") + QString::number(n) + ext;
        if (QFileInfo::exists(folder + QLatin1Char('/') + name))
            continue;
        if (!QFile::copy(folder + QLatin1Char('/') + file, folder + QLatin1Char('/') + name)) {
            if (error)
                *error = FormatMessage(QStringLiteral("%s dosyası kopyalanamadı."), {file});
            return QString();
        }
        return name;
    }
    return QString();
}

QString renameReport(const QString& folder, const QString& file, const QString& typed, QString* error)
{
    QString name = checkedReportName(typed, error);
    if (name.isEmpty())
        return QString();
    const QString ext = QFileInfo(file).suffix();
    // Typing Yeni for Fatura.FR3 gives Yeni.FR3. The extension goes on before the tests below, so
    // they see the final name.
    if (QFileInfo(name).suffix().isEmpty() && !ext.isEmpty())
        name += QLatin1Char('.') + ext;
    // An unchanged name counts as done; the next test would otherwise find the file itself and
    // report the name as taken.
    if (name == file)
        return name;
    if (QFileInfo::exists(folder + QLatin1Char('/') + name)) {
        if (error)
            *error = FormatMessage(QStringLiteral("%s adında bir rapor zaten var."), {name});
        return QString();
    }
    if (!QFile::rename(folder + QLatin1Char('/') + file, folder + QLatin1Char('/') + name)) {
        if (error)
            *error = FormatMessage(QStringLiteral("%s dosyasının adı değiştirilemedi."), {file});
        return QString();
    }
    return name;
}

QString deleteReport(const QString& folder, const QString& file, QString* error)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("SIL"));
    for (int n = 1; n < 100000; ++n) {
        // Nothing is erased: Fatura.FR3 moves to SIL/Fatura.FR3 Sil-1, and the number climbs so
        // that earlier deletions of the same name are kept.
        const QString target = dir.filePath(QStringLiteral("SIL/") + file + QStringLiteral(" Sil-") + QString::number(n));
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::rename(dir.filePath(file), target)) {
            if (error)
                *error = FormatMessage(QStringLiteral("%s dosyası silinemedi."), {file});
            return QString();
        }
        return target;
    }
    return QString();
}

namespace {

QString printerKey(const QString& folderRelative, const QString& file)
{
    // With the setting at 1 the key reads like PC1 FR3 Fatura.FR3 Std Yazıcı, otherwise PC1 Std
    // Yazıcı for every report. Reading and writing both build it here and must agree. Switching
    // the setting changes the key, so a printer stored under the other form is not looked up until
    // it is switched back.
    if (ReadConfigStr(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"), QStringLiteral("0"))
        == QLatin1String("1"))
        return ComputerName() + QLatin1Char(' ') + folderRelative + QLatin1Char(' ') + file + QStringLiteral(" Std Yazıcı");
    return ComputerName() + QStringLiteral(" Std Yazıcı");
}

} // namespace

QString rememberedPrinter(const QString& folderRelative, const QString& file)
{
    return ReadMachineConfigStr(QStringLiteral("StdPrinter"), printerKey(folderRelative, file));
}

void rememberPrinter(const QString& folderRelative, const QString& file, const QString& printer)
{
    WriteMachineConfig(QStringLiteral("StdPrinter"), printerKey(folderRelative, file), printer);
}

} // namespace morvian
