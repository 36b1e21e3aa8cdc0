// The public C header of bcd58 as installed: include/bcd58/bcd.h. In the source tree this file
// forwards to bcd/bcd.h, so that users' and in-tree code can both write "bcd58/bcd.h".
#include "bcd/bcd.h"
