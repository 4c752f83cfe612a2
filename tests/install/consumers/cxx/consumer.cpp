// Built against the installed tree through find_package.
#include <KestrumCalculatorPhysics.h>

#include <iostream>
#include <string>
#include <string_view>

int main() {
  std::string text;
  for (char16_t unit : std::u16string_view(CalcPhysics(u"ohms_v 2 50")))
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  std::cout << text << '\n';
}
