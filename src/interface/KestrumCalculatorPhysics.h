/* Kestrum Calculator Physics: a physics-formula engine for calculator hosts.
 *
 * One call evaluates one command, a formula word followed by its values
 * separated by spaces or tabs ("ohms_v 2 50"), and answers one line of text:
 * the labelled result ("Voltage = 100.000000 V"), the formula's usage text, or
 * a fixed message. Both texts are null-terminated UTF-16.
 *
 * The returned pointer refers to storage owned by the library, one per calling
 * thread; it stays valid until the same thread calls CalcPhysics again.
 * Calls from different threads may run at the same time.
 */
#ifndef KESTRUM_CALCULATOR_PHYSICS_H
#define KESTRUM_CALCULATOR_PHYSICS_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define KESTRUM_EXPORT __attribute__((visibility("default")))
#else
#define KESTRUM_EXPORT
#endif

KESTRUM_EXPORT const char16_t *CalcPhysics(const char16_t *command);

#ifdef __cplusplus
}
#endif

#endif
