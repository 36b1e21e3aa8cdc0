// Compound interest to 58 digits with bcd58::Decimal: 1000 at 5% a year, compounded monthly
// for 30 years, printed in full, to the cent, and compared with the closed form.
#include <bcd58/decimal.hpp>
#include <cstdio>
#include <iomanip>
#include <iostream>

int main() {
    using bcd58::Decimal;
    using namespace bcd58::literals;

    const Decimal principal = 1000, rate = "0.05"_d;
    const int periods = 12 * 30;
    const Decimal factor = 1 + rate / 12;

    Decimal capital = principal;
    for (int month = 0; month < periods; ++month) capital *= factor;

    std::cout << "capital after 30 years:  " << capital << '\n';
    std::cout << "to the cent:             " << std::fixed << std::setprecision(2) << capital
              << '\n';
    // The same by the closed form: pow forms the power by binary powering, a dozen products
    // carried beyond 58 digits and rounded once instead of 360 rounded products, so the last
    // digits may differ.
    const Decimal closed = principal * pow(factor, Decimal(periods));
    std::cout << "closed form to the cent: " << closed << '\n';
    std::cout << std::scientific << std::setprecision(20)
              << "difference:              " << capital - closed << '\n';
    // Results that cannot be written are lost: say so and fail.
    std::cout.flush();
    if (!std::cout) {
        std::perror("compound_interest: write error");
        return 1;
    }
    return capital.to_fixed(2) == closed.to_fixed(2) ? 0 : 1;
}
