#pragma once

#include <QString>

// The statements on services (prezziar) that the member and deadline
// windows run after a service picker.

// The services a picker handed back as a clause ("where id = 3 or id =8").
QString ChosenServicesSql(const QString& selection);
// One service by key.
QString ServiceSql(qint64 serviceId);
// The services of a member (their keys).
QString MemberServiceIdsSql(qint64 memberId);
