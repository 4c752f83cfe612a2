// Waves and optics: wave speed, Doppler shift, refraction, thin lenses,
// magnification and grating diffraction. Angles are taken and given in degrees.
#pragma once

#include "evaluator/formula_entry.h"
#include "formulas/constants.h"
#include "formulas/quantities.h"
#include "formulas/elementary_functions.h"

namespace kestrum::waves_optics {

namespace q = kestrum::quantity;

// Works for any wave, as the speed is a result here and not a constant: 50 Hz at 2 m gives 100
// m/s.
inline double wave_speed(double frequency, double wavelength) { return frequency * wavelength; }
// Propagation at the speed of light; both velocities are added to it.
inline double doppler(double source_freq, double source_vel, double observer_vel) {
  // A positive observer velocity raises the frequency and a positive source velocity lowers it.
  // Equal velocities make the ratio exactly 1, so the source frequency comes back unchanged.
  return ((observer_vel + SPEED_OF_LIGHT) / (source_vel + SPEED_OF_LIGHT)) * source_freq;
}
inline double snells_law(double n1, double angle_degrees, double n2) {
  // Sine and arcsine work in radians, so the angle is converted on the way in and the result on
  // the way out.
  const double theta = angle_degrees * DEG_TO_RAD;
  // Going from index 1.5 to 1 at 60 degrees, the argument is about 1.3. That is total internal
  // reflection: no refracted angle exists, and the value lies outside the arcsine's domain of -1
  // to 1.
  return maths::Asin((maths::Sin(theta) * n1) / n2) * RAD_TO_DEG;
}
// Focal length 2 and object distance 3 give 1/2 - 1/3 = 1/6, so the image is at 6. An object at
// the focal length makes the difference zero and the distance infinite; one closer in gives a
// negative distance, a virtual image.
inline double lens_eq(double focal_length, double object_distance) {
  return 1.0 / ((1.0 / focal_length) - (1.0 / object_distance));
}
// The minus sign marks an inverted image: image distance 6 and object distance 3 give -2, inverted
// and twice the size. A negative image distance from lens_eq turns the result positive, an upright
// image.
inline double magnification(double image_distance, double object_distance) {
  return -(image_distance / object_distance);
}
// A wavelength of 5e-7 with spacing 1e-6 and order 1 gives an arcsine of 0.5, or 30 degrees. Order
// 3 would need the arcsine of 1.5, so that order does not exist for this grating.
inline double diffraction(double wavelength, double grating_spacing, double order) {
  return maths::Asin((wavelength * order) / grating_spacing) * RAD_TO_DEG;
}

// Both values of lens_eq and of magnification are distances, so matching units would not reveal a
// swapped pair.
inline constexpr FormulaEntry kRows[] = {
    Formula<wave_speed>("wave_speed", "frequency wavelength", "Wave Speed = %.6f m/s",
                        "Wave Speed", "Wave Speed (v = f?)",
                        {{q::frequency, q::wavelength}, q::velocity}),
    Formula<doppler>("doppler", "source_freq source_vel observer_vel", "Observed Frequency = %.6f Hz",
                     "Doppler Effect", "Doppler Effect",
                     {{q::frequency, q::velocity, q::velocity}, q::frequency}),
    Formula<snells_law>("snells_law", "n1 angle_degrees n2", "Refracted Angle = %.6f degrees",
                        "Snell's Law", "Snell's Law of Refraction",
                        {{q::refractive_index, q::angle_in_degrees, q::refractive_index}, q::angle_in_degrees}),
    Formula<lens_eq>("lens_eq", "focal_length object_distance", "Image Distance = %.6f m",
                     "Lens Equation", "Thin Lens Equation",
                     {{q::distance, q::distance}, q::distance}),
    Formula<magnification>("magnification", "image_distance object_distance", "Magnification = %.6f",
                           "Magnification", "Magnification",
                           {{q::distance, q::distance}, q::number}),
    Formula<diffraction>("diffraction", "wavelength grating_spacing order", "Diffraction Angle = %.6f degrees",
                         "Diffraction", "Diffraction Grating",
                         {{q::wavelength, q::length, q::diffraction_order}, q::angle_in_degrees}),
};

}  // namespace kestrum::waves_optics
