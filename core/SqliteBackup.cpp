/*
 * Copies a live SQLite database into a new file through the engine's backup interface. It takes
 * the native handle from the Qt connection, opens the target with SQLite directly and steps
 * through the pages, waiting when the source is busy and changing to one single step when writers
 * keep restarting the copy. After a failed copy the partial file is removed.
 */
#include "SqliteBackup.h"

#include "TMorvianDB.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

namespace morvian {

namespace {
constexpr int kPagesPerStep = 256;
constexpr int kRestartsBeforeOneStep = 3;
constexpr int kBusyRetries = 400;   // about 20 s of waiting on busy writers
}

BackupResult BackupSqliteDatabase(TMorvianDB& db, const QString& outFile,
                                  const std::function<void(int, int)>& progress)
{
    BackupResult r;
    r.file = QFileInfo(outFile).absoluteFilePath();
    if (!db.open()) {
        r.error = db.lastError().message;
        return r;
    }
    sqlite3* source = nullptr;
    const QVariant handle = db.qdb().driver()->handle();
    // The type name is checked before the cast, because another driver's handle would be read as a
    // wrong pointer.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        source = *static_cast<sqlite3* const*>(handle.data());
    if (!source) {
        r.error = QStringLiteral("not a SQLite database: ") + db.databaseName();
        return r;
    }
    if (QFileInfo::exists(r.file)) {
        r.error = QStringLiteral("the file exists already: ") + r.file;
        return r;
    }
    QDir().mkpath(QFileInfo(r.file).absolutePath());
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(r.file).constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the message and
        // still has to be closed.
        r.error = QString::fromUtf8(target ? sqlite3_errmsg(target) : "cannot open the copy");
        sqlite3_close(target);
        return r;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        r.error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        QFile::remove(r.file);
        return r;
    }
    int rc = SQLITE_OK;
    int waits = 0;
    // A write by another desk between two steps starts the copy over; a
    // database written all the time is then copied in one step, which
    // reads one snapshot while the writers go on (the file is in WAL mode).
    int restarts = 0;
    int lastRemaining = -1;
    do {
        rc = sqlite3_backup_step(backup, restarts > kRestartsBeforeOneStep ? -1 : kPagesPerStep);
        const int total = sqlite3_backup_pagecount(backup);
        const int remaining = sqlite3_backup_remaining(backup);
        // Remaining pages normally fall, say from 744 to 488; a rise back to 744 means the copy
        // began again. From the fourth rise on, the step size is -1, all pages at once.
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE))
            progress(total - remaining, total);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Waits add up over the whole copy and are not reset by a good step: 400 times 50 ms
            // is 20 s.
            if (++waits > kBusyRetries)
                break;
            QThread::msleep(50);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    r.pages = sqlite3_backup_pagecount(backup);
    // Must come before closing the target, which SQLite refuses while a backup on it is
    // unfinished.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        r.error = QString::fromUtf8(sqlite3_errstr(rc));
    const int closed = sqlite3_close(target);
    if (r.ok() && closed != SQLITE_OK)
        r.error = QStringLiteral("the copy could not be closed");
    if (!r.ok())
        QFile::remove(r.file);
    return r;
}

} // namespace morvian
