/* The C interface of an installed bcd58. */
#include <bcd58/bcd.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    BcdNumber two, root;
    char text[BCD_TEXT_SIZE];
    if (bcd_parse("2", &two, NULL) != BCD_PARSE_OK) return 1;
    bcd_sqrt(&two, &root);
    bcd_to_text(text, &root);
    printf("bcd58 %s: %s\n", bcd_version(), text);
    /* The 23 characters compared are the sign, "1." and 20 decimals; later digits of the root
       cannot change the exit status. */
    return strncmp(text, "+1.41421356237309504880", 23) == 0 ? 0 : 1;
}
