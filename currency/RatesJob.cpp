/*
 * Runs the reading and writing of a day's rates as a command with no window. The day is settled
 * first, then the settings are read once and serve both the bulletin reading and the transfer, so
 * the two cannot disagree. Reasons for stopping go out as progress lines, while the written rates
 * go out as results. The return code tells a refusal by the rules from a fault.
 */
#include "RatesJob.h"

#include "BulletinReader.h"
#include "HttpClient.h"
#include "RateSettings.h"
#include "RateTransfer.h"
#include "core/Clock.h"
#include "core/CommandValues.h"
#include "core/Commands.h"
#include "core/TFSDM.h"

namespace morvian {

namespace {

int runRates(CommandContext& ctx)
{
    QDate day = appClock().today();
    if (ctx.isSet(QStringLiteral("date"))) {
        day = DateOption(ctx.option(QStringLiteral("date")));
        // An unreadable date ends the run before the settings, the network or the rate rows are
        // touched.
        if (!day.isValid()) {
            ctx.progress(QStringLiteral("rates: --date wants a whole day as yyyy-MM-dd, not '%1'")
                             .arg(QuotedOption(ctx.option(QStringLiteral("date")))));
            return CommandFault;
        }
    }
    const RateSettings settings = ReadRateSettings(ctx.fsdm()->DB);
    NetworkHttpClient http;
    ctx.progress(QStringLiteral("rates: reading the bulletin for %1").arg(day.toString(Qt::ISODate)));
    const BulletinRead read = ReadBulletin(http, settings, day, appClock().now());
    if (!read.ok()) {
        ctx.progress(QStringLiteral("rates: ") + read.message);
        // A bulletin of another day is the rules refusing; no answer or no
        // bulletin is a fault.
        return read.failure == ReadFailure::WrongDay ? CommandRefused : CommandFault;
    }
    const TransferResult written = TransferRates(ctx.fsdm()->DB, day, read.bulletin.currencies, settings);
    if (!written.ok()) {
        ctx.progress(QStringLiteral("rates: ") + written.message);
        // Rates already present count as a refusal; malformed figures and the remaining failures
        // count as a fault.
        return written.failure == TransferFailure::AlreadyThere ? CommandRefused : CommandFault;
    }
    // A transfer can succeed with an empty list, and without this check the job would report
    // success for a day left without rates.
    if (written.written.isEmpty()) {
        ctx.progress(QStringLiteral("rates: the bulletin holds no rate"));
        return CommandFault;
    }
    for (const WrittenRate& w : written.written)
        ctx.result(RateLine(day, w));
    return CommandDone;
}

} // namespace

void RegisterRatesJob()
{
    CommandSpec spec;
    spec.kind = CommandKind::Job;
    spec.name = QStringLiteral("rates");
    spec.description = QStringLiteral("reads the central bank's bulletin of a day and writes its rates");
    spec.options = {QCommandLineOption(QStringLiteral("date"),
                                       QStringLiteral("the day the rates are for (default today)"),
                                       QStringLiteral("yyyy-MM-dd"))};
    spec.run = runRates;
    RegisterCommand(spec);
}

} // namespace morvian
