#pragma once
// The writable data folder: settings file, database files, logs, designs and
// user folders. Chosen by --home, else MORVIAN_HOME, else a per-user default.
#include <QString>
#include <QStringList>

namespace morvian {

class DataFolder {
public:
    // Resolves the folder from the command line value (may be empty) and
    // the environment, creates it when missing and makes it current. The
    // folder is private to the desk's account: from here on the process
    // creates folders 0700 and files 0600 (umask 077), and an existing
    // folder that other accounts could read is tightened (see below).
    static QString resolve(const QString& commandLineHome);
    // The folder resolve would choose, without touching it.
    static QString chosen(const QString& commandLineHome);
    // Why the folder cannot be the data folder, empty when it can: a file
    // is no folder; a folder that holds other things and no Database.ini
    // is someone's own folder (a home folder given by mistake), taken only
    // when the caller was told it is to become a data folder (isNew).
    static QString refusalFor(const QString& dir, bool isNew);
    // Whether a name directly under the data folder is one of the
    // program's own (its settings, key, folders and their temporary files).
    static bool isOwnName(const QString& name);
    // Folders and files created by the process from now on: 0700 and 0600.
    static void restrictNewFiles();
    // When the folder lets other accounts in, takes group and other rights
    // from it and from the program's own files and folders in it (and
    // everything below those; symbolic links are not followed), never from
    // anything else a user keeps there, and notes that in the error log.
    // Returns the number of entries changed.
    static int tightenModes();
    // One line of Errors/ErrorLog.Txt under the day, the time and the user;
    // the caller masks what must not be written.
    static void appendErrorLog(const QString& text, const QString& user);
    static QString defaultHome();

    static void setHome(const QString& dir);
    static QString home();          // absolute, without trailing separator
    // A path under the data folder; parts are joined with '/'. Each part is a
    // folder or file name of ours (constant) or passed through safeName first.
    static QString path(const QStringList& parts);
    static QString path(const QString& relative);
    // Creates a sub folder when missing and returns its path.
    static QString ensureFolder(const QString& relative);
    // Finds an existing file or folder whose name matches regardless of case;
    // returns the path as it exists, or the path as given when nothing matches.
    static QString findCaseInsensitive(const QString& dir, const QString& name);
};

// A file name taken from input or data: no separators, no "..", no control
// characters. Returns an empty text when nothing usable remains.
QString safeName(const QString& name);

} // namespace morvian
