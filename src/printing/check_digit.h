#pragma once

#include <QString>
#include <stdexcept>

// The digits followed by their modulo-10 check digit, as bar codes of
// articles carry it: from the right the digits weigh 3, 1, 3, 1...; the
// check digit brings the weighted sum to a multiple of 10. "123" -> "1236".
// Anything but the digits 0-9 throws std::invalid_argument.
QString CheckSumModulo10(const QString& digits);
