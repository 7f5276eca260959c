/*
 * Registers three console jobs and runs them. The accrual and claim jobs share runBatch, which
 * reads the month, calls the batch function it was given and prints the row counts; the
 * passivation job takes no option and works on the current day. Figures go out through result(),
 * while errors and running notes go through progress(). The return code tells success, refusal and
 * fault apart.
 */
#include "ContractJobs.h"

#include "ContractAccruals.h"
#include "ContractClaims.h"
#include "ContractSchemaObjects.h"
#include "MembershipPassivation.h"
#include "core/Clock.h"
#include "core/CommandValues.h"
#include "core/Commands.h"
#include "core/TFSDM.h"

namespace morvian {

namespace {

using Batch = ContractBatchResult (*)(TMorvianDB&, int, int);

int runBatch(CommandContext& ctx, const QString& job, Batch batch, const QString& done)
{
    const QDate month = MonthOption(ctx.option(QStringLiteral("month")));
    // A month that cannot be read ends the job before the batch is called, so nothing is written
    // for it.
    if (!month.isValid()) {
        // The typed text is inserted last: a %1 inside it would otherwise be filled by a following
        // arg() call.
        ctx.progress(QStringLiteral("%1: --month wants yyyy-MM (month 01-12, year %2-%3), not '%4'")
                         .arg(job)
                         .arg(kFirstOptionYear)
                         .arg(kLastOptionYear)
                         .arg(QuotedOption(ctx.option(QStringLiteral("month")))));
        return CommandFault;
    }
    ctx.progress(QStringLiteral("%1: creating %2...").arg(job, month.toString(QStringLiteral("yyyy-MM"))));
    const ContractBatchResult r = batch(ctx.fsdm()->DB, month.year(), month.month());
    if (!r.ok()) {
        ctx.progress(job + QStringLiteral(": ") + r.error);
        // A batch that declined the month by its own rules returns another code than one that
        // failed, so a calling script can tell them apart.
        return r.refused ? CommandRefused : CommandFault;
    }
    // The month is printed without a leading zero and the text brings its own space: March 2025
    // gives "2025-3 Tahakkuklar oluşturuldu", whereas the progress line above has "2025-03".
    ctx.result(QStringLiteral("%1-%2%3").arg(month.year()).arg(month.month()).arg(done));
    ctx.result(QStringLiteral("inserted %1").arg(r.inserted));
    ctx.result(QStringLiteral("updated %1").arg(r.updated));
    ctx.result(QStringLiteral("deleted %1").arg(r.deleted));
    ctx.result(QStringLiteral("skipped as realised %1").arg(r.skipped));
    ctx.progress(QStringLiteral("%1: %2 statements").arg(job).arg(r.statements));
    return CommandDone;
}

int runPassivate(CommandContext& ctx)
{
    // The day is read once and handed over, so activating and passivating are given the same day
    // even when the run passes midnight.
    const PassivationResult r = PassivateByEndDate(ctx.fsdm()->DB, appClock().today());
    if (!r.ok()) {
        ctx.progress(QStringLiteral("passivate: ") + r.error);
        return CommandFault;
    }
    ctx.result(QStringLiteral("activated %1").arg(r.activated));
    ctx.result(QStringLiteral("passivated %1").arg(r.passivated));
    return CommandDone;
}

CommandSpec monthJob(const QString& name, const QString& description, std::function<int(CommandContext&)> run)
{
    CommandSpec spec;
    spec.kind = CommandKind::Job;
    spec.name = name;
    spec.description = description;
    // The last argument names a value, which makes --month expect one instead of being a plain
    // switch. Whether the value is a month is checked later, in runBatch.
    spec.options = {QCommandLineOption(QStringLiteral("month"), QStringLiteral("the month to run (yyyy-MM)"),
                                       QStringLiteral("yyyy-MM"))};
    spec.run = std::move(run);
    return spec;
}

} // namespace

void RegisterContractJobs()
{
    // The trigger and views come with the jobs, so a job's database has them too.
    RegisterContractSchemaObjects();
    RegisterCommand(monthJob(QStringLiteral("accruals"), QStringLiteral("writes the month's contract accruals"),
                             [](CommandContext& c) {
                                 // A command's run function takes just the context, so the lambda
                                 // supplies the batch and its closing text.
                                 return runBatch(c, QStringLiteral("accruals"), CreateAccruals,
                                                 QStringLiteral(" Tahakkuklar oluşturuldu"));
                             }));
    RegisterCommand(monthJob(QStringLiteral("claims"), QStringLiteral("writes the month's instalment claims"),
                             [](CommandContext& c) {
                                 return runBatch(c, QStringLiteral("claims"), CreateClaims,
                                                 QStringLiteral(" Tahsilatlar oluşturuldu"));
                             }));
    // Built by hand because monthJob would give it a --month option that runPassivate does not
    // read.
    CommandSpec passivate;
    passivate.kind = CommandKind::Job;
    passivate.name = QStringLiteral("passivate");
    passivate.description = QStringLiteral("sets member cards active or passive by the end of their membership");
    passivate.run = runPassivate;
    RegisterCommand(passivate);
}

} // namespace morvian
