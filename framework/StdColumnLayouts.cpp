/*
 * Keeps the header states of the two grids as Base64 text in an ini file. save, restore and remove
 * each work the path out again through file(), so they meet the same file only while the user and
 * the sharing setting stay the same. restore also holds the detail state in m_detailLayout, from
 * which applyPendingDetail serves a grid made later.
 */
#include "StdColumnLayouts.h"

#include "StdWindowParts.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "framework/Desk.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

namespace morvian {

namespace {

const QString kState = QStringLiteral("State");

bool settingOn(const QString& section, const QString& key, const QString& fallback)
{
    return ReadConfigStr(section, key, fallback) == QLatin1String("1");
}

} // namespace

QString StdColumnLayouts::file() const
{
    const QString name = safeName(m_window.form().objectName()) + QStringLiteral("2.tnm");
    if (!settingOn(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                   QStringLiteral("1")))
        return DataFolder::ensureFolder(QStringLiteral("Tnm")) + QLatin1Char('/') + name;
    // An empty user code becomes the folder "_", which keeps those layouts apart from the shared
    // ones directly in Tnm.
    const QString user = CurrentSession().UserCode;
    return DataFolder::ensureFolder(QStringLiteral("Tnm/") + safeName(user.isEmpty() ? QStringLiteral("_") : user))
        + QLatin1Char('/') + name;
}

void StdColumnLayouts::save()
{
    // The password is asked for only when the setting is "1"; refusing it leaves the file
    // untouched.
    if (settingOn(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
        && !AskSystemPassword())
        return;
    IniFile ini(file());
    // The result is not tested, so a first save with no file there yet is not stopped.
    ini.load();
    auto state = [](QTableView* grid) { return QString::fromLatin1(grid->horizontalHeader()->saveState().toBase64()); };
    ini.setValue(QStringLiteral("DBG"), kState, state(m_window.listGrid()));
    ini.setValue(QStringLiteral("DBD"), kState, state(m_window.detailGrid().get()));
    ini.save();
}

void StdColumnLayouts::restore()
{
    IniFile ini(file());
    if (!QFile::exists(ini.path()) || !ini.load())
        return;
    if (const auto v = ini.value(QStringLiteral("DBG"), kState))
        m_window.listGrid()->horizontalHeader()->restoreState(
            QByteArray::fromBase64(v->toLatin1()));   // errors ignored
    if (const auto v = ini.value(QStringLiteral("DBD"), kState)) {
        // The detail grid takes it when it is made.
        m_detailLayout = QByteArray::fromBase64(v->toLatin1());
        if (QTableView* grid = m_window.detailGrid().ifMade())
            grid->horizontalHeader()->restoreState(m_detailLayout);
    }
}

void StdColumnLayouts::remove() const
{
    QFile::remove(file());
}

void StdColumnLayouts::applyPendingDetail(QTableView* grid) const
{
    // An empty state means nothing was restored, and the new grid keeps its own header.
    if (!m_detailLayout.isEmpty())
        grid->horizontalHeader()->restoreState(m_detailLayout);   // errors ignored
}

} // namespace morvian
