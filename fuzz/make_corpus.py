#!/usr/bin/env python3
"""Writes the seed corpus of calc_physics_fuzzer: one UTF-16LE command per file.

Run from anywhere; it replaces the files in fuzz/corpus/calc_physics_fuzzer/.
"""
from pathlib import Path

FORMULAS = [
    "velocity 100 5", "acceleration 20 4", "force_ma 10 9.81", "kinetic_energy 2 3",
    "potential_energy 2 10", "momentum 3 4", "work 10 5", "power_work 100 4", "period_freq 50",
    "centripetal_force 2 3 1.5", "angular_velocity 6.28 2", "torque 10 0.5", "moment_inertia 2 0.5",
    "harmonic_period 1 4", "ideal_gas 1 273.15 0.0224", "heat_capacity 1000 2 5",
    "thermal_expansion 1 1.2e-5 100", "carnot_eff 500 300", "stefan_boltzmann 5778 1",
    "heat_conduction 200 1 50 0.1", "wave_speed 440 0.78", "doppler 440 -30 0", "snells_law 1 30 1.33",
    "lens_eq 0.1 0.5", "magnification 0.2 0.5", "diffraction 5e-7 2e-6 1", "ohms_v 2 50", "ohms_i 12 4",
    "ohms_r 12 3", "power_elec 230 2", "coulombs_law 1e-6 2e-6 0.05", "electric_field 0.01 2e-6",
    "cap_energy 1e-6 12", "magnetic_force 1.6e-19 1e6 0.5", "inductance_emf 0.5 2 0.1", "ac_impedance 3 4",
    "photon_energy 5e14", "de_broglie 9.109e-31 1e6", "mass_energy 1", "photoelectric 3.2e-19 5e-19",
    "compton 1e-12 90", "bohr_radius 2", "rydberg 2 3", "radioactive_decay 100 0.1 5",
    "bernoulli 101325 3 2 1000", "reynolds 1000 2 0.5 0.001", "buoyant_force 1000 0.002", "flow_rate 0.5 3",
    "pressure_depth 1025 10", "escape_vel 5.972e24 6.371e6", "orbital_vel 5.972e24 6.771e6",
    "kepler_third 31557600 1.496e11", "schwarzschild 1.989e30", "hubble 3.086e24",
]

EDGES = {
    "empty": "",
    "spaces": "   ",
    "tabs-and-spaces": "\t \t ",
    "tabs-between": "velocity\t\t100 5",
    "no-values": "velocity",
    "too-few": "velocity 100",
    "too-many": "velocity 100 5 7",
    "eleven-values": "velocity 1 2 3 4 5 6 7 8 9 10 11",
    "capitalised": "Velocity 100 5",
    "long-name": "x" * 40 + " 1",
    "name-past-63": "y" * 70,
    "newline-after-value": "hubble 5\n",
    "newline-in-name": "hubble\n 5",
    "carriage-return": "ohms_v 2 50\r",
    "length-255": "velocity 100 5" + " " * 241,
    "length-256": "velocity 100 5" + " " * 242,
    "length-255-with-pair": "velocity 100 5" + " " * 240 + "\U0001F600",
    "pair-as-value": "velocity 100 5 \U0001F600",
    "lone-high-surrogate": "\ud800velocity 100 5",
    "lone-low-surrogate": "velocity \udc00 5",
    "pair-in-name": "velo\U0001F600city 100 5",
    "accented-name": "v\u00e9locity 1 2",
    "superscript-value": "velocity 1\u00b2 2",
    "euro-name": "\u20ac 1",
    "cjk-name": "\u901f\u5ea6 1 2",
    "no-break-space": "velocity 100 5\u00a0",
    "help": "help",
    "help-word": "help velocity",
    "help-longest-line": "help bernoulli",
    "help-unknown": "help nosuch",
    "help-two-words": "help a b",
    "help-spaced": "  help  ",
    "help-newline": "help\n",
    "infinite-result": "period_freq 0",
    "overflow": "force_ma 1e200 1e200",
    "wide-fixed": "work 1e60 1",
    "out-of-range-value": "velocity 1e400 1",
    "negative-infinity": "velocity -1e308 1e-10",
    "nan": "velocity 0 0",
    "carnot-both-wide": "carnot_eff 1e-300 1e300",
    "thirty-digits": "velocity 123456789012345678901234567890 1",
    "embedded-nul": "velocity 100 5\0garbage",
    "suffix-letters": "ohms_v 2A 50",
    "not-a-number": "ohms_v abc 50",
    "exponents": "velocity 1e3 -2.5e-1",
    "leading-point": "velocity .5 .25",
    "comma-decimal": "velocity 1,5 2",
    "signs": "velocity +1 -1",
    "hexadecimal": "velocity 0x10 2",
    "inf-and-nan-words": "velocity inf nan",
}


def main() -> None:
    folder = Path(__file__).resolve().parent / "corpus" / "calc_physics_fuzzer"
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.utf16"):
        old.unlink()
    seeds = {"formula-" + command.split()[0]: command for command in FORMULAS}
    seeds.update({"edge-" + name: text for name, text in EDGES.items()})
    for name, text in seeds.items():
        (folder / f"{name}.utf16").write_bytes(text.encode("utf-16-le", "surrogatepass"))
    # An odd length: the last byte is no code unit.
    (folder / "edge-odd-length.utf16").write_bytes("velocity 100 5".encode("utf-16-le") + b"\x35")


if __name__ == "__main__":
    main()
