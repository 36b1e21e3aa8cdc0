// Money: prices, quantities and a tax rate as exact decimals, a sum that is exact to the cent,
// and amounts rounded half away from zero to two decimals for the invoice.
#include <bcd58/decimal.hpp>
#include <cstdio>
#include <iomanip>
#include <iostream>

int main() {
    using bcd58::Decimal;
    using namespace bcd58::literals;

    struct Item {
        const char* name;
        Decimal price;
        int quantity;
    } items[] = {
        {"coffee", "3.35"_d, 3},
        {"croissant", "1.10"_d, 7},
        {"water", "0.99"_d, 12},
    };
    const Decimal tax_rate = "0.077"_d;

    Decimal net = 0;
    std::cout << std::fixed << std::setprecision(2);
    for (const Item& item : items) {
        const Decimal amount = item.price * item.quantity;
        net += amount;
        std::cout << std::left << std::setw(10) << item.name << std::right << std::setw(3)
                  << item.quantity << " x " << std::setw(6) << item.price << " = " << std::setw(8)
                  << amount << '\n';
    }
    const Decimal tax = net * tax_rate;
    const Decimal total = net + tax;  // shown rounded half away from zero to the cent
    std::cout << "net " << std::setw(27) << net << '\n'
              << "tax 7.7% " << std::setw(22) << tax << "  (exactly " << tax.to_fixed(5) << ")\n"
              << "total " << std::setw(25) << total << '\n';
    // Binary floating point cannot hold 0.1, a decimal can: ten dimes are exactly one.
    Decimal dimes = 0;
    for (int i = 0; i < 10; ++i) dimes += "0.10"_d;
    std::cout << "ten dimes " << dimes << (dimes == 1 ? " (exactly one)" : " (not one)") << '\n';
    // Results that cannot be written are lost: say so and fail.
    std::cout.flush();
    if (!std::cout) {
        std::perror("money: write error");
        return 1;
    }
    return dimes == 1 && net.to_fixed(2) == "+29.63" && total.to_fixed(2) == "+31.91" ? 0 : 1;
}
