// Draws numbers from one counter and prints them, one per line; the
// counter test starts several of these against one database.
//   counter_worker CONNECTION NAME COUNT            NextCounter, COUNT times
//   counter_worker CONNECTION TABLE COUNT group N   COUNT rows inserted into
//       TABLE (integer key GRUPID, text ADI) through a cached group that
//       posts every N rows; prints the keys the rows received.
#include "core/Messages.h"
#include "core/Prompt.h"
#include "framework/Desk.h"
#include "core/TDDSet.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// What the worker would have shown goes to standard error, so that the
// test can say why a worker failed.
class StderrPrompt : public morvian::Prompt {
public:
    morvian::PromptAnswer message(const morvian::MessageRequest& r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return morvian::PromptAnswer::Ok;
    }
    bool askText(const QString&, const QString&, QString&, bool) override { return false; }
    void showWait(const QString&) override {}
    void setWaitText(const QString&) override {}
    void closeWait() override {}
};

int insertInGroups(const QString& table, int count, int every)
{
    using namespace morvian;
    TDDTransaction group;
    TDDSet ds(nullptr, &FSDM->DB);
    ds.eTableName = table;
    TField key;
    key.name = QStringLiteral("GRUPID");
    key.kind = schema::FieldKind::Integer;
    ds.declareField(key);
    TField adi;
    adi.name = QStringLiteral("ADI");
    adi.size = 20;
    ds.declareField(adi);
    group.AddDataSet(&ds);
    if (!ds.open())
        return 1;
    QList<int> keys;
    for (int i = 0; i < count; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("desk %1").arg(QCoreApplication::applicationPid()));
        ds.post();
        keys << ds.value(QStringLiteral("GRUPID")).toInt();
        if ((i + 1) % every == 0 || i + 1 == count) {
            group.Post();
            for (int k : keys)
                std::printf("%d\n", k);
            keys.clear();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    morvian::setPrompt(std::make_shared<StderrPrompt>());
    if (argc < 4)
        return 2;
    morvian::TFSDM fsdm;
    morvian::CurrentDesk currentDesk(fsdm);
    fsdm.explicitConnectionString = QString::fromUtf8(argv[1]);
    const QString name = QString::fromUtf8(argv[2]);
    const int count = QString::fromUtf8(argv[3]).toInt();
    try {
        if (argc >= 6 && qstrcmp(argv[4], "group") == 0)
            return insertInGroups(name, count, qMax(1, QString::fromUtf8(argv[5]).toInt()));
        for (int i = 0; i < count; ++i)
            std::printf("%d\n", morvian::NextCounter(name));
    } catch (...) {
        return 1;
    }
    return 0;
}
