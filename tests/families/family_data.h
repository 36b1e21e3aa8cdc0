// The data files of the family tests (written by tools/make_references.py): one case a line,
// fields separated by '|', lines starting with '#' are comments.
#ifndef BCD58_TESTS_FAMILY_DATA_H
#define BCD58_TESTS_FAMILY_DATA_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bcd/bcd.h"
#include "families/family_functions.h"

#ifndef BCD58_DATA
#error "BCD58_DATA names the folder of the data files"
#endif

// The fields of every non-comment line of tests/data/<file>; empty when the file is missing.
inline std::vector<std::vector<std::string>> read_family_data(const char* file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(BCD58_DATA) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '|')) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// f applied to the records of the argument texts (one or two of them).
inline BcdNumber apply_family(const FamilyFunction& f, const std::string& a,
                              const std::string& b = "") {
    BcdNumber x, y, r;
    bcd_from_text(a.c_str(), &x);
    if (f.binary) {
        bcd_from_text(b.c_str(), &y);
        f.binary(&x, &y, &r);
    } else {
        f.unary(&x, &r);
    }
    return r;
}

#endif
