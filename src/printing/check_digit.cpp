#include "check_digit.h"

QString CheckSumModulo10(const QString& digits) {
    const qsizetype length = digits.size();
    int sum = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = digits[i];
        // Only ASCII digits: other scripts' digits are no part of a bar code.
        if (c < u'0' || c > u'9')
            throw std::invalid_argument(QStringLiteral("'%1' non è un numero intero valido").arg(digits).toStdString());
        sum += (c.unicode() - u'0') * ((length - i) % 2 ? 3 : 1);
    }
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return digits + QChar(u'0' + check);
}
