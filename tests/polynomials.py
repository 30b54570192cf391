"""Polynomials as lists of their coefficients from the highest power down, for the binary
tests that check the program's mathematics by their own route."""
import decimal
from fractions import Fraction

import sympy


def times(a, b):
    product = [0] * (len(a) + len(b) - 1)
    for i, u in enumerate(a):
        for j, v in enumerate(b):
            product[i + j] += u * v
    return product


def value_at(p, x):
    """p(x), exactly, by Horner's rule on fractions."""
    v = Fraction(0)
    for c in p:
        v = v * x + c
    return v


def rounded_digits(value):
    """The value (a SymPy number) to 6 significant digits, halves to even: its significand
    (of 6 digits) and power of 10."""
    d = decimal.Decimal(str(sympy.N(value, 60)))
    exponent = d.adjusted() - 5
    significand = int(d.scaleb(-exponent).to_integral_value(decimal.ROUND_HALF_EVEN))
    if abs(significand) == 10 ** 6:
        exponent += 1
        significand //= 10
    return significand, exponent
