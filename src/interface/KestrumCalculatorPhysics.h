/* Kestrum Calculator Physics: a physics-formula engine for calculator hosts.
 *
 * One call evaluates one command, a formula word followed by its values
 * separated by spaces or tabs ("ohms_v 2 50"), and answers one line of text:
 * the labelled result ("Voltage = 100.000000 V"), the formula's usage text, or
 * a fixed message. Both texts are null-terminated UTF-16: char16_t, or wchar_t
 * on Windows.
 *
 * The returned pointer refers to storage owned by the library, one per calling
 * thread; it stays valid until the same thread calls CalcPhysics again.
 * Calls from different threads may run at the same time.
 */
#ifndef KESTRUM_CALCULATOR_PHYSICS_H
#define KESTRUM_CALCULATOR_PHYSICS_H

#if defined(_WIN32)
#include <stddef.h>
#elif !defined(__cplusplus)
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
/* On Windows wchar_t is UTF-16, the system's wide text, so the entry takes and
 * returns it: CalcPhysics(L"ohms_v 2 50"). KestrumCalculatorPhysics.dll exports
 * it undecorated (see its .def file), called as __cdecl whatever a host's
 * default calling convention. */
const wchar_t *__cdecl CalcPhysics(const wchar_t *command);
#elif defined(__GNUC__)
__attribute__((visibility("default"))) const char16_t *CalcPhysics(const char16_t *command);
#else
const char16_t *CalcPhysics(const char16_t *command);
#endif

#ifdef __cplusplus
}
#endif

#endif
