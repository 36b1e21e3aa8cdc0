// Evaluates the function families for tools/make_references.py: each input line
// "name argument [argument]" gives one output line, the 66-character text form of the result
// and its flag byte in hex ("+1.000...E+0000 00"); an unknown name gives "?".
#include <cstdio>
#include <cstring>

#include "families/family_functions.h"

int main() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        char name[32], a[200], b[200];
        int n = std::sscanf(line, "%31s %199s %199s", name, a, b);
        const FamilyFunction* f = n >= 2 ? family_function(name) : nullptr;
        if (!f || (f->binary && n < 3)) {
            std::puts("?");
            continue;
        }
        BcdNumber x, y, r;
        bcd_from_text(a, &x);
        if (f->binary) {
            bcd_from_text(b, &y);
            f->binary(&x, &y, &r);
        } else {
            f->unary(&x, &r);
        }
        char text[BCD_TEXT_SIZE + 8];
        bcd_to_text(text, &r);
        std::printf("%s %02X\n", text, r.bytes[0]);
    }
    // A reader of the output must not take lost results for an answer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("bcd58_family_eval: write error");
        return 1;
    }
    return 0;
}
