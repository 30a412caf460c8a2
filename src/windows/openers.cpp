#include "openers.h"

Openers& openers() {
    static Openers table;
    return table;
}
