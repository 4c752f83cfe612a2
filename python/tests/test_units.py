"""Units: each row's quantities and SI units, commands read with units as the
tool reads them, and pint quantities in and out (where pint is installed)."""

import math

import pytest

import kestrum_physics as kp


def test_rows_carry_each_values_quantity_and_unit():
    by_word = {row.word: row for row in kp.formulas()}
    assert by_word["ohms_v"].units == ("A", "\u03a9") and by_word["ohms_v"].result_unit == "V"
    assert by_word["ohms_v"].quantities == ("current", "resistance")
    assert by_word["heat_capacity"].quantities[2] == "temperature difference"
    assert by_word["snells_law"].units == ("1", "\u00b0", "1")
    for row in kp.formulas():
        assert len(row.units) == len(row.values) == len(row.quantities), row.word


@pytest.mark.parametrize("with_units, in_si", [
    ("ohms_v 2mA 50k\u03a9", "ohms_v 0.002 50000"),
    ("kinetic_energy 1.2t 0.1km/s", "kinetic_energy 1200 100"),
    ("ideal_gas 1mol 300K 22.4L", "ideal_gas 1 300 0.0224"),
    ("ohms_v 2 50", "ohms_v 2 50"),
])
def test_calc_with_units_answers_as_the_command_in_si(with_units, in_si):
    assert kp.calc(with_units, units=True) == kp.calc(in_si)


def test_calc_with_units_converts_and_refuses():
    assert kp.calc("ohms_v 2mA 50\u03a9 in mV", units=True) == "Voltage = 100.000000 mV"
    assert kp.calc("ohms_v 2kg 50", units=True) == "ohms_v: 2kg is not a current (A)"
    assert kp.calc("ohms_v 2mA 50kohms", units=True) == "50kohms: unknown unit 'kohms'; did you mean 'kohm'?"
    assert kp.calc("nosuch 2mA", units=True) == kp.calc("nosuch 2mA")
    # without units, as always: the number before the unit
    assert kp.calc("ohms_v 2mA 50") == "Voltage = 100.000000 V"


def test_pint_quantities_in_and_out():
    pint = pytest.importorskip("pint")
    ureg = pint.UnitRegistry()
    voltage = kp.evaluate("ohms_v", ureg.Quantity(2, "mA"), ureg.Quantity(50, "kohm"))
    assert voltage.to("V").magnitude == pytest.approx(100)
    assert str(voltage.units) == "volt"
    # a plain number among quantities is the SI value
    assert kp.evaluate("ohms_v", ureg.Quantity(2, "A"), 50).magnitude == 100
    # degrees stay degrees, though pint counts an angle as a plain number
    angle = kp.evaluate("snells_law", 1, ureg.Quantity(30, "degree"), 1)
    assert angle.to("degree").magnitude == pytest.approx(30)
    efficiency, percentage = kp.evaluate("carnot_eff", ureg.Quantity(500, "K"), ureg.Quantity(300, "K"))
    assert efficiency.magnitude == pytest.approx(0.4)
    assert getattr(percentage, "magnitude", percentage) == pytest.approx(40)
    with pytest.raises(pint.DimensionalityError):
        kp.evaluate("ohms_v", ureg.Quantity(2, "kg"), 50)
    columns = kp.evaluate_many("velocity", ureg.Quantity([1.0, 2.0], "km"), ureg.Quantity(1, "h"))
    assert [v for v in columns.to("m/s").magnitude] == pytest.approx([1000 / 3600, 2000 / 3600])
    # without quantities, floats as before
    assert kp.evaluate("ohms_v", 2, 50) == 100.0 and not math.isnan(kp.evaluate("ohms_v", 2.0, 50.0))
