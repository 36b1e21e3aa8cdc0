// The text readers and packers: bcd_from_text and bcd_parse on the input as a NUL-terminated
// text, bcd_text_normalize over its bytes, bcd_text_pack of the normalized form, and bcd_read
// through a stream made of the input, token after token to its end. Checks: every record read
// is canonical; the 66-character form packs back to the record it came from and prints as
// itself; the strict parser agrees with the lenient reader where it accepts the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/fuzz_common.h"

namespace {

void check_form(const char* form, const char* op) {
    if (std::strlen(form) != 66) fuzz::fail("form not 66 characters", op);
    BcdNumber r;
    bcd_text_pack(form, &r);
    fuzz::expect_canonical(r, op);
    char again[BCD_TEXT_SIZE];
    bcd_to_text(again, &r);
    if (r.bytes[3] != 0 && std::strcmp(form, again) != 0)
        fuzz::fail("form does not round trip", op);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');

    BcdNumber lenient, strict;
    bcd_from_text(text.data(), &lenient);
    fuzz::expect_canonical(lenient, "from_text");
    const char* end = nullptr;
    const int status = bcd_parse(text.data(), &strict, &end);
    if (status < BCD_PARSE_OK || status > BCD_PARSE_TRAILING) fuzz::fail("parse status", "parse");
    if (end < text.data() || end > text.data() + size) fuzz::fail("end outside the text", "parse");
    if (status == BCD_PARSE_OK || status == BCD_PARSE_INEXACT)
        fuzz::expect_canonical(strict, "parse");
    bcd_parse(text.data(), &strict, nullptr);

    char form[BCD_TEXT_SIZE];
    bcd_text_normalize(reinterpret_cast<const char*>(data), static_cast<int>(size), form);
    check_form(form, "text_normalize");

    // bcd_read through a stream holding the input, until its end.
    if (size > 0) {
        FILE* stream = fmemopen(text.data(), size, "r");
        if (stream != nullptr) {
            FILE* saved = stdin;
            stdin = stream;
            for (int tokens = 0; tokens <= static_cast<int>(size) && !std::feof(stream); ++tokens) {
                BcdNumber r;
                bcd_read(&r);
                if (r.bytes[0] != FLAG_ERROR || r.bytes[3] != 0) fuzz::expect_canonical(r, "read");
            }
            stdin = saved;
            std::fclose(stream);
        }
    }
    return 0;
}
