/*
 * Builds select statements on the services table and on a member's service links, each by
 * appending a key or a clause to fixed text.
 */
#include "service_statements.h"

// selection is appended unchanged, so it must bring its own where; an empty one selects every
// service.
QString ChosenServicesSql(const QString& selection) { return QStringLiteral("SELECT * FROM prezziar ") + selection; }

QString ServiceSql(qint64 serviceId) { return QStringLiteral("SELECT * FROM prezziar where Id=") + QString::number(serviceId); }

QString MemberServiceIdsSql(qint64 memberId) {
    return QStringLiteral("select Prezziar_ID from AssociatiServizi where Associato_ID = ") + QString::number(memberId);
}
