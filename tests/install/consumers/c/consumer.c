/* Built against the installed tree through pkg-config. */
#include <KestrumCalculatorPhysics.h>
#include <stdio.h>

int main(void) {
  const char16_t *answer = CalcPhysics(u"ohms_v 2 50");
  for (; *answer; ++answer) putchar(*answer < 0x80 ? (int)*answer : '?');
  putchar('\n');
  return 0;
}
