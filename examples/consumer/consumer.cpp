// The value type of an installed bcd58: one line of arithmetic, printed to ten decimals.
#include <bcd58/decimal.hpp>
#include <iomanip>
#include <iostream>

int main() {
    using namespace bcd58::literals;
    const bcd58::Decimal x = sqrt(2_d) * pow(bcd58::pi(), 2_d);
    std::cout << "bcd58 " << bcd_version() << ": " << std::fixed << std::setprecision(10) << x
              << '\n';
    return x.to_fixed(10) == "+13.9577283993" ? 0 : 1;
}
