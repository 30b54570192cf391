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


def rounded_digits(value, count=6):
    """The value (a SymPy number) to `count` significant digits, halves to even: its
    significand (of `count` digits) and power of 10."""
    with decimal.localcontext() as context:
        context.prec = count + 80
        d = decimal.Decimal(str(sympy.N(value, count + 60)))
        exponent = d.adjusted() - (count - 1)
        significand = int(d.scaleb(-exponent).to_integral_value(decimal.ROUND_HALF_EVEN))
    if abs(significand) == 10 ** count:
        exponent += 1
        significand //= 10
    return significand, exponent


def rounding_cell(significand, exponent, count):
    """The reals that round to significand 10^exponent at `count` digits, as the ends of a
    closed interval of Fractions: half a unit each side, below 10^(count-1) 10^exponent half
    a unit of the decade below."""
    unit = Fraction(10) ** exponent
    magnitude = abs(significand)
    low = magnitude * unit - (unit / 20 if magnitude == 10 ** (count - 1) else unit / 2)
    high = magnitude * unit + unit / 2
    return (low, high) if significand > 0 else (-high, -low)


def narrowed(p, low, high, width):
    """The interval (low, high) of Fractions, across which p changes sign, bisected exactly
    until it is no wider than `width`."""
    below = value_at(p, low) < 0
    while high - low > width:
        middle = (low + high) / 2
        if (value_at(p, middle) < 0) == below:
            low = middle
        else:
            high = middle
    return low, high


def nearest_double(p, low, high):
    """The double nearest to the one zero of p in the interval (low, high) of Fractions, across
    which p changes sign, irrational: the interval bisected until its two ends round to the
    same double (float() of a Fraction rounds correctly)."""
    while float(low) != float(high):
        low, high = narrowed(p, low, high, (high - low) / 2 ** 8)
    return float(low)
