// The version of the library, as built.
#include "bcd/bcd.h"

const char* bcd_version(void) {
    return BCD58_VERSION_STRING;
}
