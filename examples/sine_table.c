/* A table of sines from C: sin(k * 15 degrees) for k = 0 ... 24, with 30 significant digits,
   through the C interface of bcd58. */
#include <bcd58/bcd.h>
#include <stdio.h>

int main(void) {
    BcdNumber step, angle, k, value;
    char text[BCD_SCI_SIZE];
    int i;
    /* 15 degrees = pi / 12 */
    BcdNumber twelve;
    bcd_from_text("12", &twelve);
    bcd_div(&K_PI, &twelve, &step);
    printf("bcd58 %s: sin(k * 15 degrees)\n", bcd_version());
    for (i = 0; i <= 24; ++i) {
        char index[8];
        snprintf(index, sizeof index, "%d", i);
        bcd_from_text(index, &k);
        bcd_mul(&k, &step, &angle);
        bcd_sin(&angle, &value);
        bcd_format_sci(text, &value, 30);
        printf("%3d  %4d  %s\n", i, 15 * i, text);
    }
    /* sin(30 degrees) is 1/2 to within a few units of the 58th digit */
    bcd_from_text("2", &k);
    bcd_mul(&k, &step, &angle);
    bcd_sin(&angle, &value);
    bcd_format_sci(text, &value, 50);
    /* Results that cannot be written are lost: say so and fail. */
    if (fflush(stdout) != 0 || ferror(stdout)) {
        perror("sine_table: write error");
        return 1;
    }
    return text[1] == '5' ? 0 : 1;
}
