/*
 * Handles one card read from the command line. The options are checked before the database is
 * touched, then the number is resolved to a member, the member's tiles are read and decided, and,
 * unless only a check was asked for, one tile is chosen and handed to RecordDoorPass. That
 * function reads the state again in its own transaction, so its answer can differ from the tiles
 * read here. Tile lines and the final word go out through result, explanations and errors through
 * progress.
 */
#include "DoorCommand.h"

#include "DoorSchemaObjects.h"
#include "DoorService.h"
#include "members/card/MemberSearch.h"
#include "core/Clock.h"
#include "core/CommandValues.h"
#include "core/Commands.h"
#include "core/Dictionary.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/TFSDM.h"

namespace morvian {

namespace {

// The width of UYEKART.KARTNO.
constexpr int kLongestCardNumber = 50;

// The text comes last because it may hold spaces, while the three fields before it do not. The
// last three values go through a single arg call, so a percent sign with a digit inside the text
// is not taken for a placeholder.
QString tileLine(int contractId, bool allowed, DoorReason reason, const QString& text)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(contractId)
        .arg(allowed ? QStringLiteral("allow") : QStringLiteral("deny"), DoorReasonCode(reason), translateMessage(text));
}

QString tileLine(const DoorTile& t) { return tileLine(t.contractId, t.allowed, t.reason, t.text); }

void printTiles(CommandContext& ctx, const DoorState& s)
{
    for (const DoorTile& t : s.tiles)
        ctx.result(tileLine(t));
}

// Nobody signs in to the command: its texts are in the program's default
// language, as a desk's session without a choice of its own.
void useDefaultLanguage(TFSDM& desk)
{
    // Trimmed and compared without regard to case, so " en " counts as EN. Any other value leaves
    // the desk as it is.
    if (ReadConfigStr(desk.DB, QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR"))
            .trimmed()
            .compare(QLatin1String("EN"), Qt::CaseInsensitive)
        != 0)
        return;
    desk.session.SessionLanguage = QStringLiteral("en");
    desk.session.IsForeignLanguage = true;
    desk.DB.eUserLang = QStringLiteral("EN");
    LoadLabelDictionary();
}

int runDoor(CommandContext& ctx)
{
    const QString card = ctx.option(QStringLiteral("card")).trimmed();
    const bool check = ctx.isSet(QStringLiteral("check"));
    if (card.isEmpty()) {
        ctx.progress(QStringLiteral("door: --card NUMBER is needed"));
        return CommandFault;
    }
    // No card number is longer than its column; a longer text (a reader
    // sending a whole track, or garbage) is not echoed into the logs.
    if (card.size() > kLongestCardNumber) {
        ctx.progress(QStringLiteral("door: --card is longer than a card number (%1 characters, at most %2)")
                         .arg(card.size())
                         .arg(kLongestCardNumber));
        return CommandFault;
    }
    // This moment only decides the tiles. The pass further down is stamped with a fresh reading of
    // the clock.
    QDateTime at = appClock().now();
    if (ctx.isSet(QStringLiteral("at"))) {
        if (!check) {
            ctx.progress(QStringLiteral("door: --at goes only with --check; a pass is always recorded now"));
            return CommandFault;
        }
        at = MomentOption(ctx.option(QStringLiteral("at")));
        if (!at.isValid()) {
            ctx.progress(QStringLiteral("door: --at wants \"yyyy-MM-dd HH:mm\", not '%1'")
                             .arg(QuotedOption(ctx.option(QStringLiteral("at")))));
            return CommandFault;
        }
    }
    int contract = 0;
    if (ctx.isSet(QStringLiteral("contract"))) {
        bool ok = false;
        contract = ctx.option(QStringLiteral("contract")).toInt(&ok);
        // Text that is not a number converts to 0, and 0 further down means that no contract was
        // named. Stopping here keeps a mistyped id from falling through to the automatic choice.
        if (!ok || contract <= 0) {
            ctx.progress(QStringLiteral("door: --contract wants a contract id, not '%1'").arg(ctx.option(QStringLiteral("contract"))));
            return CommandFault;
        }
    }
    TMorvianDB& db = ctx.fsdm()->DB;
    // The tiles' texts are translated while the tiles are being decided, so the language has to be
    // set before ReadDoorState runs.
    useDefaultLanguage(*ctx.fsdm());
    const QVariant member = MemberIdOfCardNumber(db, card);
    if (member.isNull()) {
        ctx.progress(QStringLiteral("door: no member card has the number %1").arg(card));
        return CommandFault;
    }
    const DoorState s = ReadDoorState(db, member.toInt(), at);
    if (!s.ok()) {
        ctx.progress(QStringLiteral("door: ") + s.error);
        return CommandFault;
    }
    ctx.progress(QStringLiteral("door: %1, %2 tile(s)").arg(s.member.name()).arg(s.tiles.size()));
    if (check) {
        printTiles(ctx, s);
        if (contract > 0) {
            // With a contract named, only its own tile counts. An id that is not among the tiles
            // gives -1 and refuses; the range test stands first so that the list is not indexed
            // with it.
            const int i = s.tileOf(contract);
            return i >= 0 && s.tiles[i].allowed ? CommandDone : CommandRefused;
        }
        return s.allowedCount() > 0 ? CommandDone : CommandRefused;
    }
    if (contract == 0) {
        if (s.allowedCount() == 0) {
            // Every tile refuses: each refusal is kept, as a clerk's click
            // on a refused tile keeps it.
            for (const DoorTile& t : s.tiles)
                if (!t.inside())
                    if (const SqlError e = LogDoorRefusal(db, s.member, t); e.isError()) {
                        ctx.progress(QStringLiteral("door: ") + e.message);
                        return CommandFault;
                    }
            printTiles(ctx, s);
            ctx.progress(QStringLiteral("door: no tile allows a pass"));
            return CommandRefused;
        }
        // An exit counts as an allowed tile too: a member inside on one contract who may also
        // enter on another has two, and the command does not guess between leaving and entering.
        if (s.allowedCount() > 1) {
            printTiles(ctx, s);
            ctx.progress(QStringLiteral("door: several tiles allow a pass; name one with --contract"));
            return CommandRefused;
        }
        // Exactly one tile allows at this point, so the loop can settle on one contract only.
        for (const DoorTile& t : s.tiles)
            if (t.allowed)
                contract = t.contractId;
    } else if (s.tileOf(contract) < 0) {
        printTiles(ctx, s);
        ctx.progress(QStringLiteral("door: contract %1 is not valid today for this member").arg(contract));
        return CommandRefused;
    }
    // The index cannot be -1 here, since the contract was either taken from the tiles or found
    // among them. A named tile that refuses still goes on to RecordDoorPass, which logs the
    // refusal and returns its reason.
    const DoorTile& tile = s.tiles[s.tileOf(contract)];
    DoorPassRequest request;
    request.uyeId = s.member.uyeId;
    request.contractId = contract;
    // The direction is stated instead of left open. If the member's visit was opened or closed
    // since the tiles were read, the pass is refused as changed and does not turn into its
    // opposite.
    request.direction = tile.inside() ? DoorDirection::Exit : DoorDirection::Entry;
    request.key = ctx.option(QStringLiteral("key"));
    // Giving a guard, even one of 0, switches the repeat check on; RecordDoorPass then uses at
    // least one second.
    request.repeatGuardSeconds = DoorRepeatGuardSeconds(db);
    const DoorPass pass = RecordDoorPass(db, request, appClock().now());
    // The tile passed on shows what came of it: a refusal of the pass (a
    // repeated read, a tile changed meanwhile) in place of its first look.
    for (const DoorTile& t : s.tiles)
        ctx.result(t.contractId == contract && pass.kind == DoorPassKind::Refused
                       ? tileLine(t.contractId, false, pass.reason, pass.message)
                       : tileLine(t));
    switch (pass.kind) {
    case DoorPassKind::Entered:
        ctx.result(QStringLiteral("entered"));
        return CommandDone;
    case DoorPassKind::Left:
        ctx.result(QStringLiteral("left"));
        return CommandDone;
    case DoorPassKind::Refused:
        ctx.progress(QStringLiteral("door: %1 %2").arg(DoorReasonCode(pass.reason), translateMessage(pass.message)));
        return CommandRefused;
    // A fault leaves the switch for the shared ending. Its message comes from the database layer,
    // so it is printed without translation.
    case DoorPassKind::Fault:
        break;
    }
    ctx.progress(QStringLiteral("door: ") + pass.message);
    return CommandFault;
}

} // namespace

void RegisterDoorCommand()
{
    // The door's view comes with the command, so its database has it too.
    RegisterDoorSchemaObjects();
    CommandSpec spec;
    spec.kind = CommandKind::Word;
    spec.name = QStringLiteral("door");
    spec.description = QStringLiteral("a card at the door: the tiles, then the entry or exit");
    // An option with a value name takes an argument; "check" has none and is a plain switch.
    spec.options = {
        QCommandLineOption(QStringLiteral("card"), QStringLiteral("the member's card number"), QStringLiteral("NUMBER")),
        QCommandLineOption(QStringLiteral("key"), QStringLiteral("the locker key handed out at the entry"), QStringLiteral("KEY")),
        QCommandLineOption(QStringLiteral("contract"), QStringLiteral("the contract to pass on"), QStringLiteral("ID")),
        QCommandLineOption(QStringLiteral("check"), QStringLiteral("only decide; record nothing")),
        QCommandLineOption(QStringLiteral("at"), QStringLiteral("with --check: decide for this moment"),
                           QStringLiteral("yyyy-MM-dd HH:mm")),
    };
    spec.run = runDoor;
    RegisterCommand(spec);
}

} // namespace morvian
