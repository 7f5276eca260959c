// One desk's start on a data folder, as far as the folder goes: the settings
// file, the key file and a sealed secret. The files test starts two of these
// at once on one fresh folder. Prints the engine choice it read.
#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "framework/Desk.h"

#include <QCoreApplication>
#include <cstdio>

using namespace morvian;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString tag = QString::fromLocal8Bit(argv[2]);
    DataFolder::resolve(QString::fromLocal8Bit(argv[1]));
    TFSDM fsdm;
    CurrentDesk currentDesk(fsdm);
    try {
        fsdm.LoadConnectionParams();
        if (!WriteDatabaseIni(QStringLiteral("Masa ") + tag, QStringLiteral("Şifre"),
                              Secrets::seal(QStringLiteral("gizli ") + tag)))
            return 1;
        // Keys read for the first time are written by each desk.
        for (int i = 0; i < 20; ++i)
            ReadDatabaseIniStr(QStringLiteral("Masa ") + tag, QStringLiteral("Anahtar %1").arg(i), QString::number(i));
    } catch (...) {
        return 1;
    }
    std::printf("%s %s\n", fsdm.params.serverMode ? "server" : "embedded",
                fsdm.params.databaseName.toLocal8Bit().constData());
    return 0;
}
