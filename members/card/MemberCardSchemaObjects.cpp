#include "MemberCardSchemaObjects.h"

#include "CardOnFile.h"
#include "MemberCardSchema.h"
#include "core/Dialect.h"

namespace morvian {

namespace {

const QString kCards = QStringLiteral("UYEKREDIKARTI");

// The cards on file as every list may show them: the number masked to its
// last four digits, never the sealed text, never a security code.
void installMaskedCards(TMorvianDB& c)
{
    if (!ObjectDue(c, QStringLiteral("VW_SPA_UYEKREDIKARTI"), QStringLiteral("1")) || !c.tableExists(kCards))
        return;
    InstallView(QStringLiteral("1"), QStringLiteral("VW_SPA_UYEKREDIKARTI"),
                QStringLiteral(" SELECT ID, UYEID, CASE WHEN KARTSONDORT IS NULL OR KARTSONDORT = '' THEN NULL "
                               "ELSE %1 || KARTSONDORT END AS KARTNO, KARTSONDORT, KARTSAHIBI, KARTSONKULLANMA, "
                               "CAST(NULL AS VARCHAR(10)) AS KARTCVV2, VARSAYILAN, BANKAADI, VISA_MASTER "
                               "FROM UYEKREDIKARTI ")
                    .arg(Dialect::quote(kCardMaskPrefix)),
                c);
}

// A card made the default takes the mark from the member's other cards, on
// every desk and in the same statement as its own write.
void installOneDefault(TMorvianDB& c)
{
    if (!c.tableExists(kCards))
        return;
    TriggerDef def;
    def.timing = QStringLiteral("AFTER");
    def.events = {QStringLiteral("INSERT"), QStringLiteral("UPDATE")};
    const QString clear = QStringLiteral("UPDATE UYEKREDIKARTI SET VARSAYILAN = 0 WHERE UYEID = NEW.UYEID "
                                         "AND ID <> NEW.ID AND VARSAYILAN <> 0");
    def.sqliteBody = clear + QStringLiteral(" AND NEW.VARSAYILAN = 1;");
    def.pgBody = QStringLiteral("IF NEW.VARSAYILAN = 1 THEN\n  %1;\nEND IF;\nRETURN NULL;").arg(clear);
    InstallTrigger(QStringLiteral("1"), QStringLiteral("TEKVARSAYILAN"), kCards, def, c);
}

} // namespace

QList<SchemaObject> MemberCardSchemaObjects()
{
    return {
        {QStringLiteral("VW_SPA_UYEKREDIKARTI"), installMaskedCards},
        {QStringLiteral("UYEKREDIKARTI_TEKVARSAYILAN"), installOneDefault},
        {QStringLiteral("UYEKART_KARTNO_UX"), InstallCardNumberIndex},
        {QStringLiteral("UYEKART_SEARCH"), InstallMemberSearchColumns},
    };
}

void registerMemberCardSchemaObjects()
{
    for (const SchemaObject& o : MemberCardSchemaObjects())
        RegisterSchemaObject(o.name, o.install);
}

} // namespace morvian
