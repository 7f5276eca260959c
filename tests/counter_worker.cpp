// Draws numbers from one counter and prints them, one per line; the
// counter test starts several of these against one database file.
#include "core/QueryOps.h"
#include "core/TFSDM.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    morvian::TFSDM fsdm;
    fsdm.explicitConnectionString = QString::fromUtf8(argv[1]);
    const QString name = QString::fromUtf8(argv[2]);
    const int count = QString::fromUtf8(argv[3]).toInt();
    for (int i = 0; i < count; ++i) {
        try {
            std::printf("%d\n", morvian::NextCounter(name));
        } catch (...) {
            return 1;
        }
    }
    return 0;
}
