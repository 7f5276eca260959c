// Member cards: the card-number rules (empty and new-card forms, a number on
// another card refused, the own number accepted), the unique card-number
// index (a second card with the number fails on post with the card's
// message; two desks saving the same number at once: one wins), duplicates
// of older databases settled by the schema upkeep, the search keys the
// database keeps, Turkish name search and the plans that answer it from an
// index. Both engines.
#include "core/ConnectionString.h"
#include "core/Prompt.h"
#include "core/Schema.h"
#include "core/SchemaMaintenance.h"
#include "core/Settings.h"
#include "core/TDDSet.h"
#include "members/card/CardNumberIndex.h"
#include "members/card/CardNumberRules.h"
#include "members/card/MemberCardSchemaObjects.h"
#include "members/card/MemberSearch.h"
#include "members/card/MemberSearchColumns.h"
#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace morvian;
using namespace morvian::test;

namespace {

using Ids = QList<int>;

// Cards written with their own ids stay clear of the ids the dataset draws
// from the counter (1, 2, ...).
constexpr int kFirstId = 1000;
// The named cards of the search cases are 1 to 11 in the tables, stored
// from kNamed + 1.
constexpr int kNamed = 5000;
Ids named(const Ids& ids)
{
    Ids out;
    for (int id : ids)
        out << kNamed + id;
    return out;
}

} // namespace

class TestMemberSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    TMorvianDB& db() { return t->db(); }
    void exec(const QString& sql, const QVariantList& binds = {})
    {
        const SqlResult r = db().exec(sql, binds);
        QVERIFY2(r.ok(), qPrintable(sql + QStringLiteral(": ") + r.error.message));
    }
    void clearCards() { exec(QStringLiteral("DELETE FROM UYEKART")); }
    void addCard(int id, const QString& first, const QString& last, const QVariant& number = {})
    {
        exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (?, ?, ?, ?)"),
             {id, first, last, number});
    }
    QString numberOf(int id)
    {
        return db().exec(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID = ?"), {id}).first().toString();
    }
    bool hasIndex(const QString& name)
    {
        for (const QVariantList& row : db().exec(db().dialect().tableIndexesSql(), {QStringLiteral("UYEKART")}).rows)
            if (row.value(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    Ids found(const BoundFilter& f)
    {
        const SqlResult r = db().exec(QStringLiteral("SELECT UYEID FROM UYEKART WHERE %1 ORDER BY UYEID")
                                          .arg(f.isEmpty() ? QStringLiteral("1=1") : f.condition),
                                      f.params);
        Ids out;
        if (!r.ok())
            qWarning() << r.error.message;
        for (const QVariantList& row : r.rows)
            out << row.value(0).toInt();
        return out;
    }
    // The card dataset as the card window sets it up for the number rules.
    std::unique_ptr<TDDSet> cardSet(TMorvianDB& on)
    {
        auto card = std::make_unique<TDDSet>(nullptr, &on);
        card->eTableName = QStringLiteral("UYEKART");
        card->declareFields(*schema::findDeclaredTable(QStringLiteral("UYEKART")));
        card->eFilter = QStringLiteral("UYEID=?");
        card->eFilterParams = {-1};
        card->BeforePost = ApplyCardNumberBeforePost;
        card->OnPostError = CardNumberPostError;
        return card;
    }
    // Appends a card through the dataset; true when the post went through.
    bool postNewCard(TDDSet& card, const QString& first, const QVariant& number)
    {
        if (!card.isActive() && !card.open())
            return false;
        card.append();
        card.setValue(QStringLiteral("ADI"), first);
        card.setValue(QStringLiteral("SOYADI"), QStringLiteral("Sahibi"));
        card.setValue(QStringLiteral("KARTNO"), number);
        try {
            card.post();
            return true;
        } catch (const AbortFlowException&) {
            return false;
        }
    }
    QString lastMessage() const { return t->prompt().messages.isEmpty() ? QString() : t->prompt().messages.last().text; }
    // The number's owner, as a second desk reads it.
    static bool conflictOn(const QString& connection, const QString& number, int id, QString& why)
    {
        TMorvianDB desk(QStringLiteral("second_desk"));
        desk.setConnectionString(connection);
        const SqlResult r = desk.exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (?, ?, ?, ?)"),
                                      {id, QStringLiteral("İkinci"), QStringLiteral("Masa"), number});
        why = r.ok() ? QStringLiteral("the second desk's save went through") : r.error.message;
        return !r.ok() && IsCardNumberConflict(desk, r.error, number, id);
    }

private slots:
    void initTestCase()
    {
        registerMemberCardSchemaObjects();
        t = std::make_unique<TestDatabase>();
        QVERIFY(t->started());
        QVERIFY(hasIndex(QString::fromLatin1(CardNumberIndexName())));
        QVERIFY(!hasIndex(QStringLiteral("UYEKART_KARTNO_IX")));
    }
    void cleanupTestCase() { t.reset(); }

    void cardNumberRules_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("saved");
        // Stored: card 1000 "A100", card 1001 "ş1001:", card 1012 "ş1012:" is absent.
        QTest::newRow("empty gets id + 100000") << 1005 << QVariant() << false << "101005";
        QTest::newRow("blank gets id + 100000") << 1005 << QVariant(QStringLiteral("  ")) << false << "101005";
        QTest::newRow("new-card form holds the id") << 1012 << QVariant(NewCardNumber(1012)) << false << "ş1012:";
        QTest::newRow("another card's number refused") << 1005 << QVariant(QStringLiteral("A100")) << true << "A100";
        QTest::newRow("another card's new-card form refused") << 1005 << QVariant(QStringLiteral("ş1001:")) << true
                                                              << "ş1001:";
        QTest::newRow("own number again accepted") << 1000 << QVariant(QStringLiteral("A100")) << false << "A100";
        QTest::newRow("a card without an id yet") << -1 << QVariant(QStringLiteral("A100")) << true << "A100";
    }
    void cardNumberRules()
    {
        QFETCH(int, id);
        QFETCH(QVariant, typed);
        QFETCH(bool, refused);
        QFETCH(QString, saved);
        clearCards();
        addCard(1000, QStringLiteral("Kart"), QStringLiteral("Bir"), QStringLiteral("A100"));
        addCard(1001, QStringLiteral("Kart"), QStringLiteral("İki"), NewCardNumber(1001));
        QCOMPARE(NewCardNumber(7), QStringLiteral("ş7:"));
        QCOMPARE(EmptyCardNumber(7), QStringLiteral("100007"));
        const QVariant uyeId = id < 0 ? QVariant() : QVariant(id);
        QCOMPARE(CardNumberTaken(db(), typed.toString(), uyeId), refused);
        QCOMPARE(CardNumberRefusal(db(), typed.toString(), uyeId),
                 refused ? QStringLiteral("Bu Kartno Kullanılmaktadır") : QString());
        if (id >= 0)
            QCOMPARE(CardNumberToSave(typed, id), saved);
    }

    // A card saved through the dataset: no number gives the empty-number
    // form; a number another card holds fails on post with the card's
    // message, as a desk that lost the race to another desk sees it.
    void uniqueIndexOnPost()
    {
        clearCards();
        auto card = cardSet(db());
        QVERIFY(postNewCard(*card, QStringLiteral("Numarasız"), QVariant()));
        const int id = card->value(QStringLiteral("UYEID")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(numberOf(id), EmptyCardNumber(id));
        QVERIFY(postNewCard(*card, QStringLiteral("İlk"), QStringLiteral("K-55")));
        const int messages = t->prompt().messages.size();
        // The check on entry would have refused it; the index refuses it
        // even when no check ran.
        QVERIFY(!postNewCard(*card, QStringLiteral("İkinci"), QStringLiteral("K-55")));
        QCOMPARE(t->prompt().messages.size(), messages + 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("Bu Kartno Kullanılmaktadır")), qPrintable(lastMessage()));
        QCOMPARE(card->lastError().kind, SqlErrorClass::Unique);
        card->cancel();
        QCOMPARE(db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE KARTNO = ?"), {QStringLiteral("K-55")})
                     .first()
                     .toInt(),
                 1);
        // Another unique index refusing the row is not the card number's.
        const SqlResult sameId = db().exec(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) VALUES (?, ?, ?, ?)"),
                                           {id, QStringLiteral("Aynı"), QStringLiteral("Kimlik"), QStringLiteral("K-56")});
        QCOMPARE(sameId.error.kind, SqlErrorClass::Unique);
        QVERIFY(!IsCardNumberConflict(db(), sameId.error, QStringLiteral("K-56"), id + 1));
    }

    // Two desks save a card with the same number at the same moment: the
    // second waits on the first's uncommitted row (PostgreSQL) and, once the
    // first commits, gets the card's message; on SQLite writers take turns,
    // so the second simply comes after the first.
    void twoDesksSameNumber()
    {
        clearCards();
        const QString number = QStringLiteral("YARIŞ-1");
        if (!isPostgresRun()) {
            addCard(kFirstId, QStringLiteral("Birinci"), QStringLiteral("Masa"), number);
            QString why;
            QVERIFY2(conflictOn(t->connectionString(), number, kFirstId + 1, why), qPrintable(why));
            return;
        }
        QVERIFY(db().beginTransaction());
        const int firstDesk = db().exec(QStringLiteral("SELECT pg_backend_pid()")).first().toInt();
        addCard(kFirstId, QStringLiteral("Birinci"), QStringLiteral("Masa"), number);
        std::atomic<bool> done{false};
        bool conflict = false;
        QString why;
        std::thread second([&] {
            conflict = conflictOn(t->connectionString(), number, kFirstId + 1, why);
            done = true;
        });
        // The second desk is held by the first desk's row until it commits.
        TMorvianDB watcher(QStringLiteral("watcher"));
        watcher.setConnectionString(t->connectionString());
        bool waiting = false;
        for (int i = 0; i < 200 && !waiting && !done; ++i) {
            QThread::msleep(25);
            waiting = watcher.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ? = ANY(pg_blocking_pids(pid))"),
                                   {firstDesk})
                          .first()
                          .toInt()
                > 0;
        }
        QVERIFY(db().commit());
        second.join();
        QVERIFY2(waiting, "the second desk did not wait for the first");
        QVERIFY2(conflict, qPrintable(why));
        QCOMPARE(numberOf(kFirstId), number);
        QCOMPARE(db().exec(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).first().toInt(), 1);
    }

    // An older database holding duplicate numbers: the upkeep keeps the
    // first card's number, gives the later ones a free number of their own,
    // logs each change and then makes the unique index.
    void duplicatesSettledByUpkeep()
    {
        clearCards();
        exec(QStringLiteral("DROP INDEX ") + QString::fromLatin1(CardNumberIndexName()));
        exec(QStringLiteral("CREATE INDEX UYEKART_KARTNO_IX ON UYEKART (KARTNO)"));
        addCard(1001, QStringLiteral("Eski"), QStringLiteral("Bir"), QStringLiteral("D1"));
        addCard(1002, QStringLiteral("Eski"), QStringLiteral("İki"), QStringLiteral("D1"));
        addCard(1003, QStringLiteral("Eski"), QStringLiteral("Üç"), QStringLiteral("D1"));
        // Holds the empty-number form the second card would get.
        addCard(1004, QStringLiteral("Eski"), QStringLiteral("Dört"), EmptyCardNumber(1002));
        addCard(1005, QStringLiteral("Eski"), QStringLiteral("Beş"), QStringLiteral("X"));
        addCard(1006, QStringLiteral("Eski"), QStringLiteral("Altı"), QStringLiteral("X"));
        addCard(1007, QStringLiteral("Eski"), QStringLiteral("Yedi"), QVariant());
        addCard(1008, QStringLiteral("Eski"), QStringLiteral("Sekiz"), QVariant());
        const int logBefore = db().exec(QStringLiteral("SELECT COALESCE(MAX(LOGID), 0) FROM LOG")).first().toInt();
        // As the general maintenance does: every flag due again.
        WriteConfig(db(), QStringLiteral("Guncelleme"), ObjectFlagKey(QStringLiteral("UYEKART_KARTNO_UX"), QStringLiteral("1")),
                    QStringLiteral("0"));
        InstallSchemaObjects(db());
        QVERIFY(hasIndex(QString::fromLatin1(CardNumberIndexName())));
        QVERIFY(!hasIndex(QStringLiteral("UYEKART_KARTNO_IX")));
        const QList<QPair<int, QString>> expected = {{1001, "D1"},
                                                     {1002, NewCardNumber(1002)},
                                                     {1003, EmptyCardNumber(1003)},
                                                     {1004, EmptyCardNumber(1002)},
                                                     {1005, "X"},
                                                     {1006, EmptyCardNumber(1006)},
                                                     {1007, QString()},
                                                     {1008, QString()}};
        for (const auto& e : expected)
            QCOMPARE(numberOf(e.first), e.second);
        const SqlResult log = db().exec(QStringLiteral("SELECT KAYITNO, DEGISIKLIK, %1 FROM LOG WHERE LOGID > ? "
                                                       "ORDER BY KAYITNO")
                                            .arg(db().dialect().id(QStringLiteral("TABLE"))),
                                        {logBefore});
        QCOMPARE(log.rows.size(), 3);
        QCOMPARE(log.value(0, 2).toString(), QStringLiteral("UYEKART"));
        QCOMPARE(log.value(0, 0).toString(), QStringLiteral("1002"));
        QCOMPARE(log.value(0, 1).toString(), QStringLiteral("BP : KARTNO:D1->ş1002: / "));
        QCOMPARE(log.value(1, 1).toString(), QStringLiteral("BP : KARTNO:D1->101003 / "));
        QCOMPARE(log.value(2, 1).toString(), QStringLiteral("BP : KARTNO:X->101006 / "));
        // From now on the index refuses a duplicate.
        const SqlResult again = db().exec(QStringLiteral("UPDATE UYEKART SET KARTNO = ? WHERE UYEID = ?"),
                                          {QStringLiteral("D1"), 1005});
        QCOMPARE(again.error.kind, SqlErrorClass::Unique);
        QVERIFY(IsCardNumberConflict(db(), again.error, QStringLiteral("D1"), 1005));
    }

    void turkishSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("ı/I: ışık finds IŞIK, Işık, ışıkçı") << "ışık" << Ids{1, 2, 11};
        QTest::newRow("I/ı: IŞIK finds the same") << "IŞIK" << Ids{1, 2, 11};
        QTest::newRow("i/İ: işik finds İŞİK only") << "işik" << Ids{3};
        QTest::newRow("İ/i: İŞİK finds İŞİK only") << "İŞİK" << Ids{3};
        QTest::newRow("ISIK finds no Ş, no İ") << "ISIK" << Ids{};
        QTest::newRow("dotted i is not dotless I") << "işık" << Ids{};
        QTest::newRow("is: İsmail and ismet, not Irmak") << "is" << Ids{4, 5};
        QTest::newRow("ır: Irmak") << "ır" << Ids{6};
        QTest::newRow("Ş: şah") << "şah" << Ids{4};
        QTest::newRow("Ş upper: ŞAHİN") << "ŞAHİN" << Ids{4};
        QTest::newRow("Ç: çel") << "çel" << Ids{5};
        QTest::newRow("Ç upper, Ğ: ÇAĞ") << "ÇAĞ" << Ids{9};
        QTest::newRow("Ğ: doğ") << "doğ" << Ids{6};
        QTest::newRow("Ö: öz") << "öz" << Ids{8};
        QTest::newRow("Ö upper: ÖMER") << "ÖMER" << Ids{7};
        QTest::newRow("Ü: ün") << "ün" << Ids{9};
        QTest::newRow("Ü first name: ümit") << "ümit" << Ids{8};
        QTest::newRow("surname prefix: güne") << "güne" << Ids{7};
        QTest::newRow("first name prefix: ayş") << "ayş" << Ids{1, 10};
        QTest::newRow("first last: ayşe ışık") << "ayşe ışık" << Ids{1};
        QTest::newRow("first last, surname prefix: mehmet ış") << "mehmet ış" << Ids{2};
        QTest::newRow("two first names: ayşe gül kıl") << "ayşe gül kıl" << Ids{10};
        QTest::newRow("blanks as typed") << "  AYŞE   Işık " << Ids{1};
        QTest::newRow("nothing after the prefix") << "ışıkçılar" << Ids{};
        QTest::newRow("empty: every card") << "" << Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
    void turkishSearch()
    {
        QFETCH(QString, typed);
        QFETCH(Ids, expected);
        seedNames();
        QCOMPARE(found(MemberNameFilter(db().dialect(), typed)), named(expected));
    }

    // The keys follow the names, and a key written by hand is put right.
    void keysFollowUpdates()
    {
        seedNames();
        exec(QStringLiteral("UPDATE UYEKART SET SOYADI = ? WHERE UYEID = ?"), {QStringLiteral("Öztürk"), kNamed + 2});
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("öztü"))), named({2, 8}));
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("mehmet öz"))), named({2}));
        exec(QStringLiteral("UPDATE UYEKART SET SOYADI_SEARCH = ?, ADISOYADI_SEARCH = ? WHERE UYEID = ?"),
             {QStringLiteral("YANLIŞ"), QStringLiteral("YANLIŞ"), kNamed + 8});
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("yanlış"))), Ids{});
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("öztürk"))), named({2, 8}));
        // The dataset writes cards too: its rows get their keys.
        auto card = cardSet(db());
        QVERIFY(postNewCard(*card, QStringLiteral("Şükrü"), QVariant()));
        const int id = card->value(QStringLiteral("UYEID")).toInt();
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("şükrü sah"))), Ids{id});
    }

    // Keys of cards written before the trigger are filled by the upkeep.
    void upkeepFillsOlderRows()
    {
        seedNames();
        exec(QStringLiteral("UPDATE UYEKART SET SOYADI_SEARCH = NULL, ADISOYADI_SEARCH = NULL"));
        // The statement above names the keys, so the trigger put them back;
        // rows from before the trigger have none: take the keys away with it
        // dropped, as on a database the program has not yet upgraded.
        QVERIFY(!found(MemberNameFilter(db().dialect(), QStringLiteral("ışık"))).isEmpty());
        if (db().engine() == Engine::Postgres)
            exec(QStringLiteral("DROP TRIGGER UYEKART_SEARCH ON UYEKART"));
        else
            for (const char* name : {"UYEKART_SEARCH_INS", "UYEKART_SEARCH_UPD"})
                exec(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(name));
        exec(QStringLiteral("UPDATE UYEKART SET SOYADI_SEARCH = NULL, ADISOYADI_SEARCH = NULL"));
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("ışık"))), Ids{});
        for (const QString& flag : {TriggerFlagKey(QStringLiteral("UYEKART"), QStringLiteral("SEARCH"), QStringLiteral("1")),
                                    ObjectFlagKey(QStringLiteral("UYEKART_SEARCH"), QStringLiteral("1"))})
            WriteConfig(db(), QStringLiteral("Guncelleme"), flag, QStringLiteral("0"));
        InstallSchemaObjects(db());
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("ışık"))), named({1, 2, 11}));
        addCard(kNamed + 12, QStringLiteral("Yeni"), QStringLiteral("Işıklı"));
        QCOMPARE(found(MemberNameFilter(db().dialect(), QStringLiteral("ışık"))), named({1, 2, 11, 12}));
    }

    // On SQLite only connections of ours know TRUPPER: a row written by any
    // other program is refused rather than stored without its keys. On
    // PostgreSQL the server keeps the keys for every writer.
    void foreignWriter()
    {
        clearCards();
        const QString name = QStringLiteral("foreign_writer");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(isPostgresRun() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                           name);
            if (isPostgresRun()) {
                const ConnectionString cs = ConnectionString::parse(t->connectionString());
                other.setHostName(cs.value(QStringLiteral("host")));
                other.setPort(cs.value(QStringLiteral("port")).toInt());
                other.setDatabaseName(cs.value(QStringLiteral("dbname")));
                other.setUserName(cs.value(QStringLiteral("user")));
                other.setPassword(cs.value(QStringLiteral("password")));
            } else {
                other.setDatabaseName(ConnectionString::parse(t->connectionString()).value(QStringLiteral("file")));
            }
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery q(other);
            if (isPostgresRun())
                QVERIFY(q.exec(QStringLiteral("SET search_path TO ")
                               + ConnectionString::parse(t->connectionString()).value(QStringLiteral("schema"))));
            // SQLite already refuses the statement when it prepares it,
            // since that compiles the trigger.
            bool written = q.prepare(QStringLiteral("INSERT INTO UYEKART (UYEID, ADI, SOYADI) VALUES (?, ?, ?)"));
            if (written) {
                q.addBindValue(kFirstId);
                q.addBindValue(QStringLiteral("Yabancı"));
                q.addBindValue(QStringLiteral("Işık"));
                written = q.exec();
            }
            QVERIFY2(written == isPostgresRun(), qPrintable(q.lastError().text()));
            if (!written)
                QVERIFY2(q.lastError().text().contains(QLatin1String("TRUPPER")), qPrintable(q.lastError().text()));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        const SqlResult r = db().exec(QStringLiteral("SELECT SOYADI_SEARCH FROM UYEKART WHERE UYEID = ?"), {kFirstId});
        QCOMPARE(r.rows.size(), isPostgresRun() ? 1 : 0);
        if (isPostgresRun())
            QCOMPARE(r.first().toString(), QStringLiteral("IŞIK"));
    }

    void prefixSuccessor_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("successor");
        QTest::newRow("last letter moves on") << "IŞIK" << "IŞIL";
        QTest::newRow("Ş to the next code point") << "Ş" << QString(QChar(0x015F));
        QTest::newRow("before the surrogates") << QString(QChar(0xD7FF)) << QString(QChar(0xE000));
        QTest::newRow("highest code point dropped") << QStringLiteral("A") + QString::fromUcs4(U"\U0010FFFF", 1) << "B";
        QTest::newRow("nothing after the highest") << QString::fromUcs4(U"\U0010FFFF", 1) << QString();
    }
    void prefixSuccessor()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, successor);
        QCOMPARE(PrefixSuccessor(prefix), successor);
    }

    // The card-number look-up and the name search are answered from their
    // indexes on both engines.
    void plansUseIndexes()
    {
        clearCards();
        // Enough cards for a planner to prefer an index on its own.
        exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
                            "INSERT INTO UYEKART (UYEID, ADI, SOYADI, KARTNO) SELECT I, 'Ad' || CAST(I AS VARCHAR(10)), 'Soyad' || CAST(I AS VARCHAR(10)), "
                            "'N' || CAST(I AS VARCHAR(10)) FROM N"));
        exec(QStringLiteral("ANALYZE"));
        QCOMPARE(MemberIdOfCardNumber(db(), QStringLiteral("N1234")).toInt(), 1234);
        QVERIFY(MemberIdOfCardNumber(db(), QStringLiteral("N99999")).isNull());
        const BoundFilter f = MemberNameFilter(db().dialect(), QStringLiteral("soyad12"));
        QCOMPARE(found(f).size(), 111);
        // EXPLAIN takes no bound values on PostgreSQL (it cannot be
        // prepared), so the plan is asked for with the test's own constants.
        QString search = QStringLiteral("SELECT UYEID FROM UYEKART WHERE ") + f.condition;
        for (const QVariant& v : f.params)
            search.replace(search.indexOf(QLatin1Char('?')), 1, Dialect::quote(v.toString()));
        const QString lookup = QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO = 'N1234'");
        QString plans;
        if (isPostgresRun()) {
            exec(QStringLiteral("SET enable_seqscan = off"));
            for (const QString& sql : {search, lookup})
                for (const QVariantList& row : db().exec(QStringLiteral("EXPLAIN ") + sql).rows)
                    plans += row.value(0).toString() + QLatin1Char('\n');
            exec(QStringLiteral("SET enable_seqscan = on"));
        } else {
            for (const QString& sql : {search, lookup})
                for (const QVariantList& row : db().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).rows)
                    plans += row.value(3).toString() + QLatin1Char('\n');
        }
        plans = plans.toUpper();
        for (const char* index : {"UYEKART_SOYADI_SEARCH_IX", "UYEKART_ADISOYADI_SEARCH_IX", "UYEKART_KARTNO_UX"})
            QVERIFY2(plans.contains(QLatin1String(index)), qPrintable(plans));
        QVERIFY2(!plans.contains(QLatin1String("SEQ SCAN")) && !plans.contains(QLatin1String("SCAN UYEKART\n")),
                 qPrintable(plans));
    }

private:
    void seedNames()
    {
        clearCards();
        const QList<QPair<QString, QString>> names = {
            {"Ayşe", "IŞIK"},     {"Mehmet", "Işık"}, {"Ali", "İŞİK"},   {"İsmail", "Şahin"},
            {"ismet", "Çelik"},   {"Irmak", "Doğan"}, {"Ömer", "Güneş"}, {"Ümit", "Öztürk"},
            {"Çağla", "Ünal"},    {"Ayşe Gül", "Kılıç"}, {"Işıl", "ışıkçı"}};
        for (int i = 0; i < names.size(); ++i)
            addCard(kNamed + i + 1, names[i].first, names[i].second);
    }
};

QTEST_MAIN(TestMemberSearch)
#include "test_member_search.moc"
