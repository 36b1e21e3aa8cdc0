// The console dialogue in process on arbitrary standard input: the prompts, the listing and at
// most six evaluations, with standard output and standard error caught in memory. Checks: the
// dialogue ends with status 0 (its output never fails here) and every result line it prints is
// a 66-character form.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "eval/eval.h"
#include "frontend/dialogue.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(user_variables, 0, sizeof user_variables);
    builtin_constants[0].value = K_ZERO;
    std::stringbuf in(std::string(reinterpret_cast<const char*>(data), size));
    std::stringbuf out, err;
    std::streambuf* saved_in = std::cin.rdbuf(&in);
    std::streambuf* saved_out = std::cout.rdbuf(&out);
    std::streambuf* saved_err = std::cerr.rdbuf(&err);
    const int status = run_dialogue();
    std::cin.rdbuf(saved_in);
    std::cout.rdbuf(saved_out);
    std::cerr.rdbuf(saved_err);
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
    if (status != 0) fuzz::fail("dialogue status not 0", "dialogue");
    // Every "Enter expression: " prompt that is followed by a value has the 66-character form.
    const std::string o = out.str();
    const std::string prompt = "Enter expression: ";
    for (size_t at = o.find(prompt); at != std::string::npos; at = o.find(prompt, at + 1)) {
        size_t line = at + prompt.size();
        if (line >= o.size()) break;
        if (o.compare(line, prompt.size(), prompt) == 0) continue;
        const size_t nl = o.find('\n', line);
        if (nl == std::string::npos || nl - line != 66 || (o[line] != '+' && o[line] != '-'))
            fuzz::fail("result line not in the 66-character form", "dialogue");
    }
    return 0;
}
