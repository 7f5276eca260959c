#pragma once
// Where report designs live and how the desk manages them: the design
// folder ("FR3", with its language copies), the query report folder
// ("RPR"), each standard window's own folder ("RPRTSR/<window>"), designs
// the program ships (copied in when missing, never overwritten), copying,
// renaming and deleting into "SIL", and the remembered printers.
#include <QString>
#include <QStringList>

namespace morvian {

// The folder word with the session's language ("FR3", "FR3_en").
QString reportFolderWord(const QString& base);
// The design folder of the session, created when missing, with the
// shipped designs copied in.
QString fr3Folder();
QString rprFolder();
// A standard window's own report folder, relative to the data folder and
// as a path; created with the shipped list design in it.
QString windowReportFolderRelative(const QString& windowName);
QString windowReportFolder(const QString& windowName);
// The path of a design in the session's design folder; in a foreign
// session a missing file is first copied from the English or base folder.
// Empty with a message shown when a copy fails.
QString prepareDesignFile(const QString& fileName);
// Copies the shipped designs into a folder where missing; returns how many.
// foreign: a language's folder, which takes the English copies where the
// program ships them.
int installShippedDesigns(const QString& folder, const QStringList& only = {}, bool foreign = false);
QStringList shippedDesignNames();
// The design files of a folder (files only, sorted regardless of case).
QStringList reportFiles(const QString& folder);

// A name typed for a report: a plain file name inside its folder. Empty
// (with the refusal in reason) when it has a path separator or "..".
QString checkedReportName(const QString& typed, QString* reason = nullptr);
// " Kopya n" with the first free n; the new file name, empty on failure.
QString copyReport(const QString& folder, const QString& file, QString* error = nullptr);
// Renames within the folder; the typed name keeps the old extension when
// it has none. The new name, empty on failure (error says why).
QString renameReport(const QString& folder, const QString& file, const QString& typed, QString* error = nullptr);
// Moves into "SIL" under the folder as "<file> Sil-n", n the first free
// number; the new path, empty on failure.
QString deleteReport(const QString& folder, const QString& file, QString* error = nullptr);

// The standard printer: per report when "Rapor Seç"/"Form Adı bazinda
// Yazici Sabitlensin" is on, else one per workstation.
QString rememberedPrinter(const QString& folderRelative, const QString& file);
void rememberPrinter(const QString& folderRelative, const QString& file, const QString& printer);

} // namespace morvian
