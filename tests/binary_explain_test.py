"""scomponi --explain and --json through pipes: the textbook's exercises byte for byte in both
character sets, and on generated polynomials the JSON object checked by its own shape and by
an independent route: each step's factors multiplied back, the factorisation against SymPy's
factor_list, the real solutions against SymPy's real_roots. Then the refusal object and the
exit statuses, with the factoriser or without it (SCOMPONI_FACTORISER=none).

    binary_explain_test.py BINARY   (run by a Python that has SymPy)
    binary_explain_test.py --windows WINE scomponi.exe   (the Windows build, under Wine)"""

import json
import os
import random
import re
import subprocess
import sys
import unittest
from fractions import Fraction

import sympy
from sympy.parsing.sympy_parser import convert_xor, implicit_multiplication, parse_expr, standard_transformations

from polynomials import narrowed, nearest_double, rounded_digits, rounding_cell, times, value_at
from texts import ENDED, INVALID, command_from_arguments, in_utf8, prompts, typed

COMMAND, WINDOWS = command_from_arguments(sys.argv)
TIMEOUT = 120 if WINDOWS else 20
FACTORISER = os.environ.get("SCOMPONI_FACTORISER", "built-in")
X = sympy.Symbol("x")

METHODS = {"raccoglimento totale", "differenza di quadrati", "somma di cubi", "differenza di cubi",
           "quadrato di binomio", "trinomio notevole", "trinomio di secondo grado", "cubo di binomio",
           "raccoglimento parziale", "regola di Ruffini", "fattorizzazione completa", "somma di quadrati",
           "equazione pura", "equazione binomia", "equazione biquadratica", "equazione trinomia",
           "completamento del quadrato", "quadrato di trinomio"}


def run(*arguments, data=b"", locale="C"):
    # A new session has no controlling terminal, as in CI.
    return subprocess.run(COMMAND + list(arguments), input=data, capture_output=True, timeout=TIMEOUT,
                          start_new_session=True, env={**os.environ, "LC_ALL": locale})


def text_mode(expected):
    return expected.replace(b"\n", b"\r\n") if WINDOWS else expected


# The exercises of a textbook's chapter, one or more for each method, as the program writes
# them under the C locale.
# The search of a quartic that no candidate ends and no school method splits: then the
# factoriser, or the factor left whole.
QUARTIC = "x^4 + 4x^2 + x + 6"
QUARTIC_SEARCH = b"""Equazione: x^4 + 4x^2 + x + 6 = 0

Regola di Ruffini su P(x) = x^4 + 4x^2 + x + 6:
Candidati (zeri razionali: p divide il termine noto, q il coefficiente direttivo): 8 interi.

DIV(6) = { 1 -1 2 -2 3 -3 6 -6 }

P(1) = 12
P(-1) = 10
P(2) = 40
P(-2) = 36
P(3) = 126
P(-3) = 120
P(6) = 1452
P(-6) = 1440
Nessun candidato \xe8 uno zero: P(x) non ha zeri razionali.

Fattorizzazione completa:
"""

TEXTBOOK = {
    "2x^3 - x^2 + 2x - 1": b"""Equazione: 2x^3 - x^2 + 2x - 1 = 0

Raccoglimento parziale:
2x^3 - x^2 + 2x - 1 = x^2(2x - 1) + (2x - 1) = (2x - 1)(x^2 + 1)

Somma di quadrati, x^2 + 1 non scomponibile sugli interi:
x^2 = -1: nessuna soluzione reale, un quadrato non \xe8 negativo

Scomposizione: (2x - 1)(x^2 + 1) = 0

Soluzioni (legge di annullamento del prodotto):
2x - 1 = 0: x = 1/2
x^2 + 1 = 0: nessuna soluzione reale

Soluzione reale: x = 1/2
S = {1/2}
""",
    "6x^3 - 2x^2": b"""Equazione: 6x^3 - 2x^2 = 0

Raccoglimento totale:
6x^3 - 2x^2 = 2x^2(3x - 1)

Scomposizione: 2x^2(3x - 1) = 0

Soluzioni (legge di annullamento del prodotto):
x^2 = 0: x = 0 (doppia)
3x - 1 = 0: x = 1/3

Soluzioni reali in ordine crescente: x1 = 0 (doppia), x2 = 1/3
S = {0; 1/3}
""",
    "x^3 - x": b"""Equazione: x^3 - x = 0

Raccoglimento totale:
x^3 - x = x(x^2 - 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:
x^2 - 1 = (x - 1)(x + 1)

Scomposizione: (x + 1)x(x - 1) = 0

Soluzioni (legge di annullamento del prodotto):
x + 1 = 0: x = -1
x = 0
x - 1 = 0: x = 1

Soluzioni reali in ordine crescente: x1 = -1, x2 = 0, x3 = 1
S = {-1; 0; 1}
""",
    "2x^2 - 8": b"""Equazione: 2x^2 - 8 = 0

Raccoglimento totale:
2x^2 - 8 = 2(x^2 - 4)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 2:
x^2 - 4 = (x - 2)(x + 2)

Scomposizione: 2(x + 2)(x - 2) = 0

Soluzioni (legge di annullamento del prodotto):
x + 2 = 0: x = -2
x - 2 = 0: x = 2

Soluzioni reali in ordine crescente: x1 = -2, x2 = 2
S = {-2; 2}
""",
    # A monomial is its own factorisation: no step.
    "3x^5": b"""Equazione: 3x^5 = 0

Scomposizione: 3x^5 = 0

Soluzioni (legge di annullamento del prodotto):
x^5 = 0: x = 0 (molteplicit\xe0 5)

Soluzione reale: x = 0 (molteplicit\xe0 5)
S = {0}
""",
    "-2x^2": b"""Equazione: -2x^2 = 0

Scomposizione: -2x^2 = 0

Soluzioni (legge di annullamento del prodotto):
x^2 = 0: x = 0 (doppia)

Soluzione reale: x = 0 (doppia)
S = {0}
""",
    "x^5 - x": b"""Equazione: x^5 - x = 0

Raccoglimento totale:
x^5 - x = x(x^4 - 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x^2 e B = 1:
x^4 - 1 = (x^2 - 1)(x^2 + 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:
x^2 - 1 = (x - 1)(x + 1)

Somma di quadrati, x^2 + 1 non scomponibile sugli interi:
x^2 = -1: nessuna soluzione reale, un quadrato non \xe8 negativo

Scomposizione: (x + 1)x(x - 1)(x^2 + 1) = 0

Soluzioni (legge di annullamento del prodotto):
x + 1 = 0: x = -1
x = 0
x - 1 = 0: x = 1
x^2 + 1 = 0: nessuna soluzione reale

Soluzioni reali in ordine crescente: x1 = -1, x2 = 0, x3 = 1
S = {-1; 0; 1}
""",
    "-x^4 + 2x^2 - 1": b"""Equazione: -x^4 + 2x^2 - 1 = 0

Raccoglimento totale:
-x^4 + 2x^2 - 1 = -(x^4 - 2x^2 + 1)

Quadrato di binomio, A^2 + 2AB + B^2 = (A + B)^2, con A = x^2 e B = -1:
x^4 - 2x^2 + 1 = (x^2 - 1)^2

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:
x^2 - 1 = (x - 1)(x + 1)

Scomposizione: -(x + 1)^2(x - 1)^2 = 0

Soluzioni (legge di annullamento del prodotto):
(x + 1)^2 = 0: x = -1 (doppia)
(x - 1)^2 = 0: x = 1 (doppia)

Soluzioni reali in ordine crescente: x1 = -1 (doppia), x2 = 1 (doppia)
S = {-1; 1}
""",
    "8x^3 + 27": b"""Equazione: 8x^3 + 27 = 0

Somma di cubi, A^3 + B^3 = (A + B)(A^2 - AB + B^2), con A = 2x e B = 3:
8x^3 + 27 = (2x + 3)(4x^2 - 6x + 9)

4x^2 - 6x + 9 non \xe8 scomponibile: discriminante negativo (-108).
Formula ridotta: Delta/4 = (b/2)^2 - ac = -27 < 0, nessuna soluzione reale.

Scomposizione: (2x + 3)(4x^2 - 6x + 9) = 0

Soluzioni (legge di annullamento del prodotto):
2x + 3 = 0: x = -3/2
4x^2 - 6x + 9 = 0: nessuna soluzione reale

Soluzione reale: x = -3/2
S = {-3/2}
""",
    "x^6 - 1": b"""Equazione: x^6 - 1 = 0

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x^3 e B = 1:
x^6 - 1 = (x^3 - 1)(x^3 + 1)

Differenza di cubi, A^3 - B^3 = (A - B)(A^2 + AB + B^2), con A = x e B = 1:
x^3 - 1 = (x - 1)(x^2 + x + 1)

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Somma di cubi, A^3 + B^3 = (A + B)(A^2 - AB + B^2), con A = x e B = 1:
x^3 + 1 = (x + 1)(x^2 - x + 1)

x^2 - x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x + 1)(x - 1)(x^2 - x + 1)(x^2 + x + 1) = 0

Soluzioni (legge di annullamento del prodotto):
x + 1 = 0: x = -1
x - 1 = 0: x = 1
x^2 - x + 1 = 0: nessuna soluzione reale
x^2 + x + 1 = 0: nessuna soluzione reale

Soluzioni reali in ordine crescente: x1 = -1, x2 = 1
S = {-1; 1}
""",
    "4x^4 + 12x^2 + 9": b"""Equazione: 4x^4 + 12x^2 + 9 = 0

Quadrato di binomio, A^2 + 2AB + B^2 = (A + B)^2, con A = 2x^2 e B = 3:
4x^4 + 12x^2 + 9 = (2x^2 + 3)^2

Somma di quadrati, 2x^2 + 3 non scomponibile sugli interi:
x^2 = -3/2: nessuna soluzione reale, un quadrato non \xe8 negativo

Scomposizione: (2x^2 + 3)^2 = 0

Soluzioni (legge di annullamento del prodotto):
(2x^2 + 3)^2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^2 + 7x + 12": b"""Equazione: x^2 + 7x + 12 = 0

Trinomio notevole: somma 7 e prodotto 12, i numeri 3 e 4:
x^2 + 7x + 12 = (x + 3)(x + 4)

Scomposizione: (x + 4)(x + 3) = 0

Soluzioni (legge di annullamento del prodotto):
x + 4 = 0: x = -4
x + 3 = 0: x = -3

Soluzioni reali in ordine crescente: x1 = -4, x2 = -3
S = {-4; -3}
""",
    "x^4 - 5x^2 + 4": b"""Equazione: x^4 - 5x^2 + 4 = 0

Trinomio notevole in t = x^2, t^2 - 5t + 4: somma -5 e prodotto 4, i numeri -4 e -1:
x^4 - 5x^2 + 4 = (x^2 - 4)(x^2 - 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 2:
x^2 - 4 = (x - 2)(x + 2)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:
x^2 - 1 = (x - 1)(x + 1)

Scomposizione: (x + 2)(x + 1)(x - 1)(x - 2) = 0

Soluzioni (legge di annullamento del prodotto):
x + 2 = 0: x = -2
x + 1 = 0: x = -1
x - 1 = 0: x = 1
x - 2 = 0: x = 2

Soluzioni reali in ordine crescente: x1 = -2, x2 = -1, x3 = 1, x4 = 2
S = {-2; -1; 1; 2}
""",
    "6x^2 - x - 2": b"""Equazione: 6x^2 - x - 2 = 0

Trinomio di secondo grado: Delta = b^2 - 4ac = 49 = 7^2, x = (1 +- 7)/12, zeri -1/2 e 2/3:
6x^2 - x - 2 = (2x + 1)(3x - 2)

Scomposizione: (2x + 1)(3x - 2) = 0

Soluzioni (legge di annullamento del prodotto):
2x + 1 = 0: x = -1/2
3x - 2 = 0: x = 2/3

Soluzioni reali in ordine crescente: x1 = -1/2, x2 = 2/3
S = {-1/2; 2/3}
""",
    "4x^4 - 5x^2 + 1": b"""Equazione: 4x^4 - 5x^2 + 1 = 0

Trinomio di secondo grado in t = x^2, 4t^2 - 5t + 1: Delta = b^2 - 4ac = 9 = 3^2, t = (5 +- 3)/8, zeri 1/4 e 1:
4x^4 - 5x^2 + 1 = (4x^2 - 1)(x^2 - 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = 2x e B = 1:
4x^2 - 1 = (2x - 1)(2x + 1)

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:
x^2 - 1 = (x - 1)(x + 1)

Scomposizione: (x + 1)(2x + 1)(2x - 1)(x - 1) = 0

Soluzioni (legge di annullamento del prodotto):
x + 1 = 0: x = -1
2x + 1 = 0: x = -1/2
2x - 1 = 0: x = 1/2
x - 1 = 0: x = 1

Soluzioni reali in ordine crescente: x1 = -1, x2 = -1/2, x3 = 1/2, x4 = 1
S = {-1; -1/2; 1/2; 1}
""",
    "x^3 - 3x^2 + 3x - 1": b"""Equazione: x^3 - 3x^2 + 3x - 1 = 0

Cubo di binomio, A^3 + 3A^2B + 3AB^2 + B^3 = (A + B)^3, con A = x e B = -1:
x^3 - 3x^2 + 3x - 1 = (x - 1)^3

Scomposizione: (x - 1)^3 = 0

Soluzioni (legge di annullamento del prodotto):
(x - 1)^3 = 0: x = 1 (tripla)

Soluzione reale: x = 1 (tripla)
S = {1}
""",
    "2x^3 + 3x^2 + 3x + 1": b"""Equazione: 2x^3 + 3x^2 + 3x + 1 = 0

Regola di Ruffini su P(x) = 2x^3 + 3x^2 + 3x + 1:
Candidati (zeri razionali: p divide il termine noto, q il coefficiente direttivo): 2 interi e 2 frazioni.

DIV(1) = { 1 -1 }

DIV(1)/DIV(2) = { 1/2 -1/2 }

P(1) = 9
P(-1) = -1
P(1/2) = 7/2
P(-1/2) = 0
x = -1/2 \xe8 uno zero: P(x) \xe8 divisibile per (x + 1/2).

     | 2  3  3 |  1
-1/2 |   -1 -1 | -1
-----+---------+---
     | 2  2  2 |  0

2x^3 + 3x^2 + 3x + 1 = (x + 1/2)(2x^2 + 2x + 2) = (2x + 1)(x^2 + x + 1)

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (2x + 1)(x^2 + x + 1) = 0

Soluzioni (legge di annullamento del prodotto):
2x + 1 = 0: x = -1/2
x^2 + x + 1 = 0: nessuna soluzione reale

Soluzione reale: x = -1/2
S = {-1/2}
""",
    "x^4 - 4x^3 + 6x^2 - 4x + 1": b"""Equazione: x^4 - 4x^3 + 6x^2 - 4x + 1 = 0

Quadrato di trinomio, A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2, con A = x^2, B = -2x e C = 1:
x^4 - 4x^3 + 6x^2 - 4x + 1 = (x^2 - 2x + 1)^2

Quadrato di binomio, A^2 + 2AB + B^2 = (A + B)^2, con A = x e B = -1:
x^2 - 2x + 1 = (x - 1)^2

Scomposizione: (x - 1)^4 = 0

Soluzioni (legge di annullamento del prodotto):
(x - 1)^4 = 0: x = 1 (molteplicit\xe0 4)

Soluzione reale: x = 1 (molteplicit\xe0 4)
S = {1}
""",
    "x^3 - 59x^2 - 59x - 60": b"""Equazione: x^3 - 59x^2 - 59x - 60 = 0

Regola di Ruffini su P(x) = x^3 - 59x^2 - 59x - 60:
Candidati (zeri razionali: p divide il termine noto, q il coefficiente direttivo): 24 interi.

DIV(-60) = { 1 -1 2 -2 3 -3 4 -4 5 -5 6 -6 10 -10 12 -12 15 -15 20 -20 30 -30 60 -60 }

P(1) = -177
P(-1) = -61
P(2) = -406
P(-2) = -186
P(3) = -741
P(-3) = -441
P(4) = -1176
P(-4) = -832
P(5) = -1705
P(-5) = -1365
P(6) = -2322
P(-6) = -2046
P(10) = -5550
P(-10) = -6370
P(12) = -7536
P(-12) = -9576
P(15) = -10845
P(-15) = -15825
P(20) = -16840
P(-20) = -30480
... e altri 2 candidati, con resto diverso da 0
P(60) = 0
x = 60 \xe8 uno zero: P(x) \xe8 divisibile per (x - 60).

   | 1 -59 -59 | -60
60 |    60  60 |  60
---+-----------+----
   | 1   1   1 |   0

x^3 - 59x^2 - 59x - 60 = (x - 60)(x^2 + x + 1)

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x - 60)(x^2 + x + 1) = 0

Soluzioni (legge di annullamento del prodotto):
x - 60 = 0: x = 60
x^2 + x + 1 = 0: nessuna soluzione reale

Soluzione reale: x = 60
S = {60}
""",
    "x^2 - 2x - 1": b"""Equazione: x^2 - 2x - 1 = 0

x^2 - 2x - 1 non \xe8 scomponibile: discriminante positivo ma non quadrato (8).
Formula ridotta: Delta/4 = (b/2)^2 - ac = 2 > 0, x = 1 +- sqrt(2)

Scomposizione: x^2 - 2x - 1 = 0

Soluzioni (legge di annullamento del prodotto):
x^2 - 2x - 1 = 0: x = 1 - sqrt(2), x = 1 + sqrt(2)

Soluzioni reali in ordine crescente: x1 = 1 - sqrt(2), x2 = 1 + sqrt(2)
S = {1 - sqrt(2); 1 + sqrt(2)}
""",
    "2x - 3": b"""Equazione: 2x - 3 = 0

Scomposizione: 2x - 3 = 0

Soluzioni (legge di annullamento del prodotto):
2x - 3 = 0: x = 3/2

Soluzione reale: x = 3/2
S = {3/2}
""",
    "(x^2 - 4)(x + 1)": b"""Equazione: (x^2 - 4)(x + 1) = 0
Il primo membro \xe8 un prodotto: scompongo ciascun fattore.

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 2:
x^2 - 4 = (x - 2)(x + 2)

Scomposizione: (x + 2)(x + 1)(x - 2) = 0

Soluzioni (legge di annullamento del prodotto):
x + 2 = 0: x = -2
x + 1 = 0: x = -1
x - 2 = 0: x = 2

Soluzioni reali in ordine crescente: x1 = -2, x2 = -1, x3 = 2
S = {-2; -1; 2}
""",
    "x(x - 1)(2x + 3)": b"""Equazione: x(x - 1)(2x + 3) = 0
Il primo membro \xe8 un prodotto: scompongo ciascun fattore.

Scomposizione: (2x + 3)x(x - 1) = 0

Soluzioni (legge di annullamento del prodotto):
2x + 3 = 0: x = -3/2
x = 0
x - 1 = 0: x = 1

Soluzioni reali in ordine crescente: x1 = -3/2, x2 = 0, x3 = 1
S = {-3/2; 0; 1}
""",
    "(2x - 4)^2(x^2 + 1)": b"""Equazione: (2x - 4)^2(x^2 + 1) = 0
Il primo membro \xe8 un prodotto: scompongo ciascun fattore.

Raccoglimento totale:
2x - 4 = 2(x - 2)

Somma di quadrati, x^2 + 1 non scomponibile sugli interi:
x^2 = -1: nessuna soluzione reale, un quadrato non \xe8 negativo

Scomposizione: 4(x - 2)^2(x^2 + 1) = 0

Soluzioni (legge di annullamento del prodotto):
(x - 2)^2 = 0: x = 2 (doppia)
x^2 + 1 = 0: nessuna soluzione reale

Soluzione reale: x = 2 (doppia)
S = {2}
""",
    "x^2 + 3x - 9": b"""Equazione: x^2 + 3x - 9 = 0

x^2 + 3x - 9 non \xe8 scomponibile: discriminante positivo ma non quadrato (45).
Formula risolutiva: Delta = b^2 - 4ac = 45 > 0, x = (-3 +- sqrt(45))/2 = (-3 +- 3sqrt(5))/2

Scomposizione: x^2 + 3x - 9 = 0

Soluzioni (legge di annullamento del prodotto):
x^2 + 3x - 9 = 0: x = (-3 - 3sqrt(5))/2, x = (-3 + 3sqrt(5))/2

Soluzioni reali in ordine crescente: x1 = (-3 - 3sqrt(5))/2, x2 = (-3 + 3sqrt(5))/2
S = {(-3 - 3sqrt(5))/2; (-3 + 3sqrt(5))/2}
""",
    "3x^2 - 4x + 1": b"""Equazione: 3x^2 - 4x + 1 = 0

Trinomio di secondo grado: Delta/4 = (b/2)^2 - ac = 1 = 1^2, x = (2 +- 1)/3, zeri 1/3 e 1:
3x^2 - 4x + 1 = (3x - 1)(x - 1)

Scomposizione: (3x - 1)(x - 1) = 0

Soluzioni (legge di annullamento del prodotto):
3x - 1 = 0: x = 1/3
x - 1 = 0: x = 1

Soluzioni reali in ordine crescente: x1 = 1/3, x2 = 1
S = {1/3; 1}
""",
    "(x - 2)(x^2 + 2x + 4)(x - 1)(x^2 + x + 1)": b"""Equazione: (x - 2)(x^2 + 2x + 4)(x - 1)(x^2 + x + 1) = 0
Il primo membro \xe8 un prodotto: scompongo ciascun fattore.

x^2 + 2x + 4 non \xe8 scomponibile: discriminante negativo (-12).
Formula ridotta: Delta/4 = (b/2)^2 - ac = -3 < 0, nessuna soluzione reale.

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x - 1)(x - 2)(x^2 + x + 1)(x^2 + 2x + 4) = 0

Soluzioni (legge di annullamento del prodotto):
x - 1 = 0: x = 1
x - 2 = 0: x = 2
x^2 + x + 1 = 0: nessuna soluzione reale
x^2 + 2x + 4 = 0: nessuna soluzione reale

Soluzioni reali in ordine crescente: x1 = 1, x2 = 2
S = {1; 2}
""",
    "x^3 - 2": b"""Equazione: x^3 - 2 = 0

Equazione binomia, x^3 - 2 non scomponibile sugli interi:
x^3 = 2, x = 2^(1/3)

Scomposizione: x^3 - 2 = 0

Soluzioni (legge di annullamento del prodotto):
x^3 - 2 = 0: x = 2^(1/3)

Soluzione reale: x = 2^(1/3)
S = {2^(1/3)}
""",
    "x^2 + 4": b"""Equazione: x^2 + 4 = 0

Somma di quadrati, x^2 + 4 non scomponibile sugli interi:
x^2 = -4: nessuna soluzione reale, un quadrato non \xe8 negativo

Scomposizione: x^2 + 4 = 0

Soluzioni (legge di annullamento del prodotto):
x^2 + 4 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^2 - 3": b"""Equazione: x^2 - 3 = 0

Equazione pura, x^2 - 3 non scomponibile sugli interi:
x^2 = 3, x = +-sqrt(3)

Scomposizione: x^2 - 3 = 0

Soluzioni (legge di annullamento del prodotto):
x^2 - 3 = 0: x = -sqrt(3), x = sqrt(3)

Soluzioni reali in ordine crescente: x1 = -sqrt(3), x2 = sqrt(3)
S = {-sqrt(3); sqrt(3)}
""",
    "2x^2 - 3": b"""Equazione: 2x^2 - 3 = 0

Equazione pura, 2x^2 - 3 non scomponibile sugli interi:
x^2 = 3/2, x = +-sqrt(3/2) = +-sqrt(6)/2

Scomposizione: 2x^2 - 3 = 0

Soluzioni (legge di annullamento del prodotto):
2x^2 - 3 = 0: x = -sqrt(6)/2, x = sqrt(6)/2

Soluzioni reali in ordine crescente: x1 = -sqrt(6)/2, x2 = sqrt(6)/2
S = {-sqrt(6)/2; sqrt(6)/2}
""",
    "x^4 - 2": b"""Equazione: x^4 - 2 = 0

Equazione binomia, x^4 - 2 non scomponibile sugli interi:
x^4 = 2, x = +-2^(1/4)

Scomposizione: x^4 - 2 = 0

Soluzioni (legge di annullamento del prodotto):
x^4 - 2 = 0: x = -2^(1/4), x = 2^(1/4)

Soluzioni reali in ordine crescente: x1 = -2^(1/4), x2 = 2^(1/4)
S = {-2^(1/4); 2^(1/4)}
""",
    "x^4 + 2": b"""Equazione: x^4 + 2 = 0

Equazione binomia, x^4 + 2 non scomponibile sugli interi:
x^4 = -2: nessuna soluzione reale, una potenza di esponente pari non \xe8 negativa

Scomposizione: x^4 + 2 = 0

Soluzioni (legge di annullamento del prodotto):
x^4 + 2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "2x^3 - 3": b"""Equazione: 2x^3 - 3 = 0

Equazione binomia, 2x^3 - 3 non scomponibile sugli interi:
x^3 = 3/2, x = (3/2)^(1/3) = 12^(1/3)/2

Scomposizione: 2x^3 - 3 = 0

Soluzioni (legge di annullamento del prodotto):
2x^3 - 3 = 0: x = 12^(1/3)/2

Soluzione reale: x = 12^(1/3)/2
S = {12^(1/3)/2}
""",
    "x^6 - 5x^3 + 4": b"""Equazione: x^6 - 5x^3 + 4 = 0

Trinomio notevole in t = x^3, t^2 - 5t + 4: somma -5 e prodotto 4, i numeri -4 e -1:
x^6 - 5x^3 + 4 = (x^3 - 4)(x^3 - 1)

Equazione binomia, x^3 - 4 non scomponibile sugli interi:
x^3 = 4, x = 4^(1/3)

Differenza di cubi, A^3 - B^3 = (A - B)(A^2 + AB + B^2), con A = x e B = 1:
x^3 - 1 = (x - 1)(x^2 + x + 1)

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x - 1)(x^2 + x + 1)(x^3 - 4) = 0

Soluzioni (legge di annullamento del prodotto):
x - 1 = 0: x = 1
x^2 + x + 1 = 0: nessuna soluzione reale
x^3 - 4 = 0: x = 4^(1/3)

Soluzioni reali in ordine crescente: x1 = 1, x2 = 4^(1/3)
S = {1; 4^(1/3)}
""",
    "x^4 + 4": b"""Equazione: x^4 + 4 = 0

Completamento del quadrato, con A = x^2 e B = 2: aggiungo e tolgo 4x^2
x^4 + 4 = x^4 + 4x^2 + 4 - 4x^2 = (x^2 + 2)^2 - (2x)^2 = (x^2 - 2x + 2)(x^2 + 2x + 2)

x^2 - 2x + 2 non \xe8 scomponibile: discriminante negativo (-4).
Formula ridotta: Delta/4 = (b/2)^2 - ac = -1 < 0, nessuna soluzione reale.

x^2 + 2x + 2 non \xe8 scomponibile: discriminante negativo (-4).
Formula ridotta: Delta/4 = (b/2)^2 - ac = -1 < 0, nessuna soluzione reale.

Scomposizione: (x^2 - 2x + 2)(x^2 + 2x + 2) = 0

Soluzioni (legge di annullamento del prodotto):
x^2 - 2x + 2 = 0: nessuna soluzione reale
x^2 + 2x + 2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^4 + x^2 + 1": b"""Equazione: x^4 + x^2 + 1 = 0

Completamento del quadrato, con A = x^2 e B = 1: aggiungo e tolgo x^2
x^4 + x^2 + 1 = x^4 + 2x^2 + 1 - x^2 = (x^2 + 1)^2 - x^2 = (x^2 - x + 1)(x^2 + x + 1)

x^2 - x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x^2 - x + 1)(x^2 + x + 1) = 0

Soluzioni (legge di annullamento del prodotto):
x^2 - x + 1 = 0: nessuna soluzione reale
x^2 + x + 1 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^4 - 4x^2 + 1": b"""Equazione: x^4 - 4x^2 + 1 = 0

Equazione biquadratica, x^4 - 4x^2 + 1 non scomponibile sugli interi, con t = x^2:
t^2 - 4t + 1 = 0, Delta/4 = (b/2)^2 - ac = 3 > 0, t = 2 +- sqrt(3)
t = 2 - sqrt(3) > 0: x = +-sqrt(2 - sqrt(3))
t = 2 + sqrt(3) > 0: x = +-sqrt(2 + sqrt(3))

Scomposizione: x^4 - 4x^2 + 1 = 0

Soluzioni (legge di annullamento del prodotto):
x^4 - 4x^2 + 1 = 0: x = -sqrt(2 + sqrt(3)), x = -sqrt(2 - sqrt(3)), x = sqrt(2 - sqrt(3)), x = sqrt(2 + sqrt(3))

Soluzioni reali in ordine crescente: x1 = -sqrt(2 + sqrt(3)), x2 = -sqrt(2 - sqrt(3)), x3 = sqrt(2 - sqrt(3)), x4 = sqrt(2 + sqrt(3))
S = {-sqrt(2 + sqrt(3)); -sqrt(2 - sqrt(3)); sqrt(2 - sqrt(3)); sqrt(2 + sqrt(3))}
""",
    "x^4 + 2x^3 + 3x^2 + 2x + 1": b"""Equazione: x^4 + 2x^3 + 3x^2 + 2x + 1 = 0

Quadrato di trinomio, A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2, con A = x^2, B = x e C = 1:
x^4 + 2x^3 + 3x^2 + 2x + 1 = (x^2 + x + 1)^2

x^2 + x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x^2 + x + 1)^2 = 0

Soluzioni (legge di annullamento del prodotto):
(x^2 + x + 1)^2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^4 - 2x^3 + 3x^2 - 2x + 1": b"""Equazione: x^4 - 2x^3 + 3x^2 - 2x + 1 = 0

Quadrato di trinomio, A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2, con A = x^2, B = -x e C = 1:
x^4 - 2x^3 + 3x^2 - 2x + 1 = (x^2 - x + 1)^2

x^2 - x + 1 non \xe8 scomponibile: discriminante negativo (-3).
Formula risolutiva: Delta = b^2 - 4ac = -3 < 0, nessuna soluzione reale.

Scomposizione: (x^2 - x + 1)^2 = 0

Soluzioni (legge di annullamento del prodotto):
(x^2 - x + 1)^2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^4 + 2x^3 - x^2 - 2x + 1": b"""Equazione: x^4 + 2x^3 - x^2 - 2x + 1 = 0

Quadrato di trinomio, A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2, con A = x^2, B = x e C = -1:
x^4 + 2x^3 - x^2 - 2x + 1 = (x^2 + x - 1)^2

x^2 + x - 1 non \xe8 scomponibile: discriminante positivo ma non quadrato (5).
Formula risolutiva: Delta = b^2 - 4ac = 5 > 0, x = (-1 +- sqrt(5))/2

Scomposizione: (x^2 + x - 1)^2 = 0

Soluzioni (legge di annullamento del prodotto):
(x^2 + x - 1)^2 = 0: x = (-1 - sqrt(5))/2 (doppia), x = (-1 + sqrt(5))/2 (doppia)

Soluzioni reali in ordine crescente: x1 = (-1 - sqrt(5))/2 (doppia), x2 = (-1 + sqrt(5))/2 (doppia)
S = {(-1 - sqrt(5))/2; (-1 + sqrt(5))/2}
""",
    "x^6 - 3x^3 + 1": b"""Equazione: x^6 - 3x^3 + 1 = 0

Equazione trinomia, x^6 - 3x^3 + 1 non scomponibile sugli interi, con t = x^3:
t^2 - 3t + 1 = 0, Delta = b^2 - 4ac = 5 > 0, t = (3 +- sqrt(5))/2
t = (3 - sqrt(5))/2 > 0: x = ((3 - sqrt(5))/2)^(1/3)
t = (3 + sqrt(5))/2 > 0: x = ((3 + sqrt(5))/2)^(1/3)

Scomposizione: x^6 - 3x^3 + 1 = 0

Soluzioni (legge di annullamento del prodotto):
x^6 - 3x^3 + 1 = 0: x = ((3 - sqrt(5))/2)^(1/3), x = ((3 + sqrt(5))/2)^(1/3)

Soluzioni reali in ordine crescente: x1 = ((3 - sqrt(5))/2)^(1/3), x2 = ((3 + sqrt(5))/2)^(1/3)
S = {((3 - sqrt(5))/2)^(1/3); ((3 + sqrt(5))/2)^(1/3)}
""",
    "x^4 + x^2 + 2": b"""Equazione: x^4 + x^2 + 2 = 0

Equazione biquadratica, x^4 + x^2 + 2 non scomponibile sugli interi, con t = x^2:
t^2 + t + 2 = 0, Delta = b^2 - 4ac = -7 < 0: nessuna soluzione reale

Scomposizione: x^4 + x^2 + 2 = 0

Soluzioni (legge di annullamento del prodotto):
x^4 + x^2 + 2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
    "x^5 - 3": b"""Equazione: x^5 - 3 = 0

Equazione binomia, x^5 - 3 non scomponibile sugli interi:
x^5 = 3, x = 3^(1/5)

Scomposizione: x^5 - 3 = 0

Soluzioni (legge di annullamento del prodotto):
x^5 - 3 = 0: x = 3^(1/5)

Soluzione reale: x = 3^(1/5)
S = {3^(1/5)}
""",
    "(x^2 - 1)^2 - (x + 1)^2": b"""Equazione: (x^2 - 1)^2 - (x + 1)^2 = 0

Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x^2 - 1 e B = x + 1:
(x^2 - 1)^2 - (x + 1)^2 = (x^2 - x - 2)(x^2 + x)

Raccoglimento totale:
x^2 + x = x(x + 1)

Trinomio notevole: somma -1 e prodotto -2, i numeri -2 e 1:
x^2 - x - 2 = (x - 2)(x + 1)

Scomposizione: (x + 1)^2x(x - 2) = 0

Soluzioni (legge di annullamento del prodotto):
(x + 1)^2 = 0: x = -1 (doppia)
x = 0
x - 2 = 0: x = 2

Soluzioni reali in ordine crescente: x1 = -1 (doppia), x2 = 0, x3 = 2
S = {-1; 0; 2}
""",
}

# Those that need the fattorizzazione completa, by the factoriser.
COMPLETE = {
    QUARTIC: QUARTIC_SEARCH + b"""nessun metodo scolastico trova questi fattori, che la divisione verifica.
x^4 + 4x^2 + x + 6 = (x^2 - x + 3)(x^2 + x + 2)
(x^4 + 4x^2 + x + 6) : (x^2 - x + 3) = x^2 + x + 2, resto 0

Scomposizione: (x^2 - x + 3)(x^2 + x + 2) = 0

Soluzioni (legge di annullamento del prodotto):
x^2 - x + 3 = 0: nessuna soluzione reale
x^2 + x + 2 = 0: nessuna soluzione reale

L'equazione non ha soluzioni reali.
S = {}
""",
}

# An equazione trinomia whose t is irrational: irreducible, as only the factoriser shows.
COMPLETE["x^6 - 3x^3 + 1"] = TEXTBOOK.pop("x^6 - 3x^3 + 1")

# Without the factoriser the factor is left whole and the run ends with status 1.
INCOMPLETE = QUARTIC_SEARCH + b"""questa versione non la comprende (compilata senza la libreria FLINT): x^4 + 4x^2 + x + 6 resta non scomposto.

Scomposizione non completa: x^4 + 4x^2 + x + 6 = 0
Un fattore resta non scomposto: le soluzioni non sono determinate.
"""

# The raccoglimento parziale of 2x^3 - x^2 + 2x - 1 as JSON, whole.
HALF = {"testo": "1/2", "valore": 0.5, "esatta": True,
        "parti": {"forma": "razionale", "numeratore": "1", "denominatore": "2"}}
EXAMPLE_JSON = {
    "polinomio": ["2", "-1", "2", "-1"],
    "passi": [
        {"metodo": "raccoglimento parziale", "da": ["2", "-1", "2", "-1"], "fattori": [["2", "-1"], ["1", "0", "1"]],
         "gruppi": [["2", "-1", "0", "0"], ["2", "-1"]],
         "raccolti": [{"coefficiente": "1", "esponente": 2}, {"coefficiente": "1", "esponente": 0}],
         "comune": ["2", "-1"]},
        {"metodo": "somma di quadrati", "da": ["1", "0", "1"], "fattori": [["1", "0", "1"]], "t": 1,
         "a": "1", "b": "0", "c": "1", "discriminante": "-4", "irriducibile": True, "ridotta": True,
         "delta_quarti": "-1", "potenza": 2, "termine": "-1", "esatta": True, "soluzioni": 0, "radice": None},
    ],
    "scomposizione": {"costante": "1", "fattori": [{"polinomio": ["2", "-1"], "esponente": 1},
                                                  {"polinomio": ["1", "0", "1"], "esponente": 1}], "completa": True},
    "soluzioni": [{"testo": "1/2", "valore": 0.5, "molteplicita": 1, "esatta": True, "fattore": 0,
                   "parti": {"forma": "razionale", "numeratore": "1", "denominatore": "2"}}],
    "relazione": "=", "esclusi": [], "non_accettabili": [],
    "insieme": {"testo": "x = 1/2", "intervalli_testo": "S = {1/2}", "intervalli": [
        {"da": HALF, "da_compreso": True, "a": HALF, "a_compreso": True}]},
}


def written(coefficients):
    """An operand for the coefficients, highest power first: "3x^2 + -1x^1 + 5"."""
    n = len(coefficients) - 1
    return " + ".join("%dx^%d" % (c, n - i) for i, c in enumerate(coefficients))


def integers(polynomial):
    for c in polynomial:
        assert re.fullmatch(r"-?(0|[1-9][0-9]*)", c), c
    return [int(c) for c in polynomial]


def decimal_text(significand, exponent):
    """significand 10^exponent as the program writes it: every digit and no other, in decimal
    with the Italian comma up to the units, past them with a power of 10."""
    digits = str(abs(significand))
    sign = "-" if significand < 0 else ""
    if exponent > 0:
        return sign + digits[0] + "," + digits[1:] + "*10^" + str(exponent + len(digits) - 1)
    if exponent == 0:
        return sign + digits
    whole = len(digits) + exponent
    if whole > 0:
        return sign + digits[:whole] + "," + digits[whole:]
    return sign + "0," + "0" * -whole + digits


def product_written(constant, factors):
    """The product = 0 as a student writes it: "-2(x - 1)(x^2 + 1)^2"."""
    def factor(f):
        n = len(f) - 1
        terms = ["%dx^%d" % (c, n - i) if i < n else "%d" % c for i, c in enumerate(f) if c != 0]
        return "(" + " + ".join(terms) + ")"
    head = {1: "", -1: "-"}.get(constant, str(constant))
    return head + "".join(factor(f) + ("^%d" % e if e > 1 else "") for f, e in factors)


PARSE = standard_transformations + (implicit_multiplication, convert_xor)


class Textbook(unittest.TestCase):
    def check_text(self, operand, expected, status=0):
        # Through a pipe the Windows program writes Latin-1 in any locale: the ASCII notation
        # (on a console the UTF-8 one: binary_wine_pty_test.py).
        charsets = (("C", expected),) if WINDOWS else (("C", expected), ("C.UTF-8", in_utf8(expected)))
        for locale, text in charsets:
            done = run("--explain", "--no-wait", operand, locale=locale)
            self.assertEqual(done.stdout, text_mode(text), (operand, locale))
            if not WINDOWS:
                self.assertEqual(done.stderr, b"")
            self.assertEqual(done.returncode, status, (operand, locale))

    def test_every_method_byte_for_byte_in_both_character_sets(self):
        for operand, expected in TEXTBOOK.items():
            self.check_text(operand, expected)

    def test_the_complete_factorisation_or_the_factor_left_whole(self):
        if FACTORISER == "none":
            self.check_text(QUARTIC, INCOMPLETE, status=1)
            done = run("--json", QUARTIC)
            self.assertEqual(done.returncode, 1)
            solution = json.loads(done.stdout)
            self.assertFalse(solution["scomposizione"]["completa"])
            self.assertIsNone(solution["soluzioni"])
            self.assertEqual(solution["passi"][0]["esito"], "non disponibile")
            return
        for operand, expected in COMPLETE.items():
            self.check_text(operand, expected)

    @unittest.skipIf(WINDOWS, "the Windows program writes Latin-1 through a pipe")
    def test_the_utf8_text_written_out(self):
        done = run("--explain", "--no-wait", "x^2 - 2x - 1", locale="C.UTF-8")
        self.assertIn(text_mode("x\u00b2 - 2x - 1 non \u00e8 scomponibile".encode()), done.stdout)
        self.assertIn("x = 1 - \u221a2, x = 1 + \u221a2".encode(), done.stdout)

    def test_the_example_as_json(self):
        for locale in ("C", "C.UTF-8"):
            done = run("--json", "2x^3 - x^2 + 2x - 1", locale=locale)
            self.assertEqual(done.returncode, 0)
            self.assertTrue(done.stdout.endswith(text_mode(b"}\n")))
            self.assertEqual(done.stdout.count(b"\n"), 1)
            self.assertEqual(json.loads(done.stdout), EXAMPLE_JSON)

    def test_what_was_done_to_the_equation(self):
        first_side = "Porto tutti i termini al primo membro"
        expanded = "Sviluppo i prodotti"
        for operand, lines, equation in (
                ("x^3 = 6x^2 - 11x + 6", [first_side], "x^3 - 6x^2 + 11x - 6"),
                # A product = 0 is factored as given: developed only inside a factor.
                ("(x - 1)(x + 2)^2", [], "(x - 1)(x + 2)^2"),
                ("((x - 1)^2 - 1)(x + 2)", [expanded], "(x^2 - 2x)(x + 2)"),
                ("(x - 1)(x + 2) = 4", [first_side, expanded], "x^2 + x - 6"),
                ("x^2 - 1/4", ["Moltiplico per 4, il minimo comune multiplo dei denominatori"], "4x^2 - 1"),
                ("0,5x^2 - 2 = x", [first_side, "Moltiplico per 2, il minimo comune multiplo dei denominatori"],
                 "x^2 - 2x - 4"),
                ("2x^2 - 8", [], "2x^2 - 8"), ("(x - 1)^1", [], "x - 1"), ("(-2)^2x + 1", [], "4x + 1")):
            done = run("--explain", "--no-wait", operand)
            self.assertEqual(done.returncode, 0, operand)
            expected = "".join(line + ".\n" for line in lines) + "Equazione: " + equation + " = 0\n"
            self.assertTrue(done.stdout.startswith(text_mode(expected.encode())), (operand, done.stdout[:200]))
            solution = json.loads(run("--json", operand).stdout)
            if lines:
                self.assertEqual(solution["trasformazioni"], lines, operand)
            else:
                self.assertNotIn("trasformazioni", solution)

    def test_typed_answers(self):
        # With --explain the prompts as in the default run, then the solution; with --json none.
        done = run("--explain", "--no-wait", data=typed([1, 0, -2]))
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith(text_mode(prompts(2) + b"\n\nEquazione: x^2 - 2 = 0\n")))
        done = run("--json", data=typed([1, 0, -2]))
        self.assertEqual(done.returncode, 0)
        self.assertEqual(json.loads(done.stdout)["polinomio"], ["1", "0", "-2"])
        self.assertEqual(json.loads(done.stdout)["soluzioni"][0]["testo"], "-sqrt(2)")

    def test_statuses(self):
        # The key wait without a terminal: 255, as the default run.
        self.assertEqual(run("--explain", "x^2 - 1").returncode, 255)
        # --rational, --ruffini and --complete change nothing.
        plain = run("--explain", "--no-wait", QUARTIC)
        implied = run("--explain", "--complete", "--rational", "--ruffini", "--no-wait", QUARTIC)
        self.assertEqual(implied.stdout, plain.stdout)
        self.assertEqual(implied.returncode, plain.returncode)
        self.assertEqual(plain.returncode, 1 if FACTORISER == "none" else 0)
        # A cubic without rational zeros is irreducible in every build.
        self.assertEqual(run("--explain", "--no-wait", "x^3 - 2").returncode, 0)
        # Bad typed input: 2; a leading coefficient of 0: 1, as the default run.
        done = run("--explain", "--no-wait", data=b"2\n1\nx")
        self.assertEqual((done.returncode, done.stdout.endswith(text_mode(INVALID + b"\n"))), (2, True))
        done = run("--explain", "--no-wait", data=b"2\n1\n")
        self.assertEqual((done.returncode, done.stdout.endswith(text_mode(ENDED + b"\n"))), (2, True))
        done = run("--json", data=b"2\n1\nx")
        self.assertEqual(json.loads(done.stdout),
                         {"errore": "Valore non valido: era atteso un numero intero.", "posizione": None})
        self.assertEqual(done.returncode, 2)
        done = run("--json", data=typed([0, 1, 1]))
        self.assertEqual(json.loads(done.stdout), {
            "errore": "L'equazione non \u00e8 di grado 2: il termine di grado massimo \u00e8 nullo.", "posizione": None})
        self.assertEqual(done.returncode, 1)

    def test_a_refused_operand(self):
        for operand, position in (("x^2 + y = 1", 9), ("x^2 +", 6), ("x^20 + 3", None)):
            done = run("--json", operand)
            self.assertEqual(done.returncode, 2)
            refusal = json.loads(done.stdout)
            self.assertEqual(set(refusal), {"errore", "posizione"})
            self.assertEqual(refusal["posizione"], position, operand)
            if not WINDOWS:
                # The message stays on standard error, its first line.
                self.assertEqual(done.stderr.decode("latin-1").splitlines()[0], "scomponi: " + refusal["errore"])
        # Without --json the refusal is the default run's: nothing on standard output.
        done = run("--explain", "x^2 + y = 1")
        self.assertEqual((done.returncode, done.stdout), (2, b""))


def random_textbook_polynomial(rng):
    """A product of textbook-shaped factors: a content, a power of x, linear factors with small
    coefficients, quadratics, binomials x^k +- c, repeated factors; or random coefficients."""
    if rng.random() < 0.2:
        degree = rng.randint(1, 8)
        p = [rng.randint(-50, 50) for _ in range(degree + 1)]
        p[0] = p[0] or 1
        return p
    p = [rng.choice([1, 1, 1, -1, 2, -3, 6])]
    shapes = rng.randint(1, 4)
    for _ in range(shapes):
        kind = rng.random()
        if kind < 0.4:
            factor = [rng.randint(1, 4), rng.randint(-6, 6)]
        elif kind < 0.65:
            factor = [rng.randint(1, 3), rng.randint(-6, 6), rng.randint(-9, 9) or 1]
        elif kind < 0.8:
            k = rng.randint(2, 4)
            factor = [1] + [0] * (k - 1) + [rng.choice([-8, -4, -1, 1, 2, 8, 27])]
        else:
            factor = [1, 0]
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            if len(p) + len(factor) - 2 <= 19:
                p = times(p, factor)
    return p if len(p) > 1 else [1, p[0]]


class Generated(unittest.TestCase):
    """Generated polynomials: the JSON object by its shape, each step's equality multiplied back,
    the factorisation and the real solutions against SymPy."""

    def check(self, coefficients, given=None, squares=None):
        """The solution of the polynomial written out, or with `given` ((constant, [(factor,
        exponent), ...])) of the product = 0 written as those factors, or with `squares` ((A,
        B)) of A^2 - B^2 written so."""
        where = written(coefficients) if given is None else product_written(*given)
        if squares is not None:
            where = product_written(1, [(squares[0], 2)]) + " - " + product_written(1, [(squares[1], 2)])
        done = run("--json", where)
        self.assertEqual(done.stdout.count(b"\n"), 1)
        solution = json.loads(done.stdout)
        self.assertEqual(integers(solution["polinomio"]), coefficients, where)
        complete = solution["scomposizione"]["completa"]
        self.assertEqual(done.returncode, 0 if complete else 1, where)
        self.assertNotIn("trasformazioni", solution)
        self.assertEqual("quadrati_dati" in solution, squares is not None, where)
        if sum(c != 0 for c in coefficients) == 1 and given is None:
            self.assertEqual(solution["passi"], [], where)  # a monomial is its own factorisation
        # Each step: a method of the textbook, and factors whose product is exactly "da".
        made = [coefficients]
        if given is not None:
            # The factors as given, in order, whose product is the polynomial: the steps start
            # from them.
            constant, factors = given
            self.assertEqual(solution["fattori_dati"], {
                "costante": str(constant),
                "fattori": [{"polinomio": [str(c) for c in f], "esponente": e} for f, e in factors]}, where)
            made = [f for f, _ in factors]
        else:
            self.assertNotIn("fattori_dati", solution)
        for step in solution["passi"]:
            self.assertIn(step["metodo"], METHODS, where)
            product = [1]
            for factor in step["fattori"]:
                product = times(product, integers(factor))
            self.assertEqual(product, integers(step["da"]), (where, step))
            # "da" is the polynomial itself or a factor that an earlier step made.
            self.assertIn(integers(step["da"]), made, (where, step))
            made += [integers(factor) for factor in step["fattori"]]
            # Each factor primitive with a positive leading coefficient, but for A - B and
            # A + B of a difference of squares as written.
            for factor in step["fattori"]:
                if not step.get("scritta") and step["metodo"] != "raccoglimento totale":
                    self.assertGreater(int(factor[0]), 0, (where, step))
                    self.assertEqual(sympy.igcd(*integers(factor)), 1, (where, step))
            if step["metodo"] == "raccoglimento totale":
                # Something taken out, and something left that is not a monomial.
                self.assertTrue(step["costante"] != "1" or step["potenza_x"] > 0, (where, step))
                self.assertGreater(sum(c != "0" for c in step["fattori"][-1]), 1, (where, step))
            if step["metodo"] == "trinomio di secondo grado":
                # The formula risolutiva: the reduced one for an even b, with Δ/4; the note's
                # zeros simplified, each a zero of its polynomial (in t = x^k).
                a, b, c = (int(step[k]) for k in "abc")
                self.assertEqual(int(step["discriminante"]), b * b - 4 * a * c, (where, step))
                self.assertEqual(step["ridotta"], b % 2 == 0, (where, step))
                if b % 2 == 0:
                    self.assertEqual(int(step["delta_quarti"]), (b // 2) ** 2 - a * c, (where, step))
                else:
                    self.assertNotIn("delta_quarti", step)
                radical = step.get("zeri_radicali")
                self.assertEqual(radical is not None, step["irriducibile"] and b * b - 4 * a * c > 0, (where, step))
                if radical:
                    minus_b, outside, radicand, denominator = integers(
                        [radical["meno_b"], radical["fuori"], radical["radicando"], radical["denominatore"]])
                    self.assertEqual(sympy.ntheory.factor_.core(radicand), radicand)
                    self.assertEqual(sympy.igcd(minus_b, outside, denominator), 1)
                    t = sympy.Symbol("t")
                    for sign in (-1, 1):
                        zero = (minus_b + sign * outside * sympy.sqrt(radicand)) / denominator
                        self.assertEqual(sympy.expand((a * t ** 2 + b * t + c).subs(t, zero)), 0, (where, step))
            if step["metodo"] in ("equazione pura", "equazione binomia", "somma di quadrati"):
                # x^n = termine, with its real roots ± fuori ⁿ√radicando / denominatore.
                da = integers(step["da"])
                self.assertEqual(sum(c != 0 for c in da), 2, (where, step))
                n = len(da) - 1
                self.assertEqual(step["potenza"], n)
                self.assertEqual(sympy.Rational(step["termine"]), sympy.Rational(-da[-1], da[0]), (where, step))
                if step["esatta"]:
                    r = step["radice"]
                    expected = 0 if n % 2 == 0 and -da[-1] * da[0] < 0 else (2 if n % 2 == 0 else 1)
                    self.assertEqual(step["soluzioni"], expected, (where, step))
                    self.assertEqual(r is None, expected == 0, (where, step))
                    if expected:
                        outside, radicand, denominator = integers([r["fuori"], r["radicando"], r["denominatore"]])
                        value = r["segno"] * outside * sympy.root(radicand, n) / denominator
                        self.assertEqual(sympy.expand(sympy.Poly(da, X).as_expr().subs(X, value)), 0, (where, step))
            if step["metodo"] == "quadrato di trinomio":
                a, b, c = (sympy.Integer(int(step[k]["coefficiente"])) * X ** step[k]["esponente"] for k in "ABC")
                self.assertEqual(sympy.Poly((a + b + c) ** 2, X).all_coeffs(), integers(step["da"]), (where, step))
            if step["metodo"] == "completamento del quadrato":
                a, b, d = ((int(step[k]["coefficiente"]), step[k]["esponente"]) for k in ("A", "B", "sottratto"))
                square = (a[0] * X ** a[1] + b[0]) ** 2 - (d[0] * X ** d[1]) ** 2
                self.assertEqual(sympy.Poly(square, X).all_coeffs(), integers(step["da"]), (where, step))
            if step["metodo"] in ("equazione biquadratica", "equazione trinomia"):
                # t = x^k, t's zeros and their signs.
                a, b, c, k = int(step["a"]), int(step["b"]), int(step["c"]), step["t"]
                self.assertEqual(sympy.Poly(a * X ** (2 * k) + b * X ** k + c, X).all_coeffs(), integers(step["da"]))
                t = sympy.Symbol("t")
                zeros = sorted(sympy.Poly(a * t ** 2 + b * t + c, t).real_roots())
                self.assertEqual(step["segni_t"], [int(sympy.sign(z)) for z in zeros] or [0, 0], (where, step))
            if step["metodo"] == "regola di Ruffini":
                self.assertIsNotNone(step["zero"])
                self.assertLessEqual(len(step["provati"]), 20)
                self.assertEqual(step["provati"][-1]["resto"] == "0", step["provati_in_tutto"] <= 20)
        # The factorisation: the constant times the factors is the polynomial; the factors are
        # SymPy's irreducible ones, up to order.
        factorisation = solution["scomposizione"]
        product = [int(factorisation["costante"])]
        found = []
        for entry in factorisation["fattori"]:
            factor = integers(entry["polinomio"])
            self.assertGreater(factor[0], 0, where)
            self.assertEqual(sympy.igcd(*factor), 1, where)
            for _ in range(entry["esponente"]):
                product = times(product, factor)
            found.append((tuple(factor), entry["esponente"]))
        self.assertEqual(product, coefficients, where)
        if not complete:
            self.assertEqual(FACTORISER, "none", where)
            self.assertIsNone(solution["soluzioni"])
            return
        content, factors = sympy.factor_list(sympy.Poly(coefficients, X))
        expected = []
        for factor, multiplicity in factors:
            c = [int(v) for v in factor.all_coeffs()]
            expected.append((tuple(-v for v in c) if c[0] < 0 else tuple(c), multiplicity))
        self.assertEqual(sorted(found), sorted(expected), where)
        # In the exercise book's order: by degree; of one degree those with real zeros by
        # their least real zero (the linear ones by their zero), then the others by their
        # coefficients.
        def place(entry):
            factor, _ = entry
            zeros = sympy.Poly(factor, X).real_roots()
            return (len(factor), 0, zeros[0], ()) if zeros else (len(factor), 1, 0, factor)
        self.assertEqual(found, sorted(found, key=place), where)
        # The real solutions, in increasing order, with their multiplicities.
        roots = sympy.Poly(coefficients, X).real_roots()
        distinct = []
        for root in roots:
            if distinct and distinct[-1][0] == root:
                distinct[-1][1] += 1
            else:
                distinct.append([root, 1])
        self.assertEqual(len(solution["soluzioni"]), len(distinct), where)
        for given, (root, multiplicity) in zip(solution["soluzioni"], distinct):
            self.assertEqual(set(given), {"testo", "valore", "molteplicita", "esatta", "fattore", "parti"})
            self.assertEqual(given["molteplicita"], multiplicity, where)
            self.check_parts(given, root, factorisation["fattori"], coefficients, where)
            # The double nearest to the root, from SymPy's value to 60 digits.
            self.assertEqual(given["valore"], float(Fraction(str(sympy.N(root, 60)))), (where, given))
            if given["esatta"]:
                # The text's value is the root: a zero of its factor, exactly (the powers of its
                # radicals expanded), and SymPy's root to 80 digits (simplify alone may fail
                # to see that a nested radical is a root).
                value = parse_expr(given["testo"], transformations=PARSE)
                factor = sympy.Poly(integers(factorisation["fattori"][given["fattore"]]["polinomio"]), X)
                self.assertEqual(sympy.expand(factor.as_expr().subs(X, value)), 0, (where, given))
                self.assertLess(abs(sympy.N(value - root, 80)), sympy.Float(10, 80) ** -70, (where, given))
            else:
                parts = given["parti"]
                self.assertEqual(given["testo"], decimal_text(int(parts["cifre"]), parts["esponente"]), (where, given))

    def check_parts(self, given, root, factors, coefficients, where):
        """The exact parts evaluate to the root; "fattore" names the factor that vanishes there,
        with the solution's multiplicity; an approximate root's interval holds it and no other
        real zero of the polynomial."""
        entry = factors[given["fattore"]]
        self.assertEqual(entry["esponente"], given["molteplicita"], (where, given))
        factor = sympy.Poly(integers(entry["polinomio"]), X)
        parts = given["parti"]
        ratio = lambda r: sympy.Rational(int(r["numeratore"]), int(r["denominatore"]))
        if parts["forma"] == "razionale":
            self.assertEqual(set(parts), {"forma", "numeratore", "denominatore"})
            value = ratio(parts)  # reduced, with a positive denominator
            self.assertEqual([value.p, value.q], integers([parts["numeratore"], parts["denominatore"]]))
        elif parts["forma"] == "radicale":
            self.assertEqual(set(parts), {"forma", "meno_b", "segno", "fuori", "radicando", "denominatore"})
            minus_b, outside, radicand, denominator = integers(
                [parts["meno_b"], parts["fuori"], parts["radicando"], parts["denominatore"]])
            self.assertIn(parts["segno"], (-1, 1))
            self.assertGreater(radicand, 1)
            self.assertTrue(sympy.ntheory.factor_.core(radicand) == radicand, (where, given))
            value = (minus_b + parts["segno"] * outside * sympy.sqrt(radicand)) / denominator
        elif parts["forma"] in ("radice", "radice_annidata"):
            # segno fuori ⁿ√radicando / denominatore, the radicand a number or a root of a
            # quadratic in t: equal to SymPy's root (to 60 digits) and a zero of its factor,
            # by its minimal polynomial.
            n = parts["indice"]
            self.assertIn(parts["segno"], (-1, 1))
            if parts["forma"] == "radice":
                self.assertEqual(set(parts), {"forma", "indice", "radicando", "segno", "fuori", "denominatore"})
                outside, radicand, denominator = integers([parts["fuori"], parts["radicando"], parts["denominatore"]])
                self.assertGreater(radicand, 1)
                self.assertEqual(sympy.igcd(outside, denominator), 1)
                value = parts["segno"] * outside * sympy.root(radicand, n) / denominator
            else:
                self.assertEqual(set(parts), {"forma", "indice", "radicando", "segno"})
                t = parts["radicando"]
                self.assertEqual(set(t), {"forma", "meno_b", "segno", "fuori", "radicando", "denominatore"})
                minus_b, outside, radicand, denominator = integers(
                    [t["meno_b"], t["fuori"], t["radicando"], t["denominatore"]])
                self.assertEqual(sympy.ntheory.factor_.core(radicand), radicand)
                inner = (minus_b + t["segno"] * outside * sympy.sqrt(radicand)) / denominator
                self.assertTrue(n % 2 != 0 or inner > 0, (where, given))
                value = parts["segno"] * (sympy.root(inner, n) if inner > 0 else -sympy.root(-inner, n))
            self.assertLess(abs(sympy.N(value - root, 60)), sympy.Rational(1, 10 ** 50), (where, given))
            self.assertTrue(sympy.rem(factor, sympy.Poly(sympy.minimal_polynomial(value, X), X)).is_zero,
                            (where, given))
            return
        else:
            self.assertEqual(parts["forma"], "approssimata")
            self.assertEqual(set(parts), {"forma", "cifre", "esponente", "intervallo"})
            significand = int(parts["cifre"])
            count = len(str(abs(significand)))
            self.assertGreaterEqual(count, 6, (where, given))
            self.assertEqual((significand, parts["esponente"]), rounded_digits(root, count), (where, given))
            low, high = (ratio(end) for end in parts["intervallo"])
            self.assertTrue(low < root < high, (where, given))
            square_free = sympy.Poly(coefficients, X).sqf_part()  # counted on the closed interval
            # As many digits as it take for no other real root to round alike: past 6, one
            # digit fewer would round another one alike.
            cell = [sympy.Rational(end) for end in rounding_cell(significand, parts["esponente"], count)]
            self.assertEqual(square_free.count_roots(*cell), 1, (where, given))
            if count > 6:
                fewer = [sympy.Rational(end) for end in rounding_cell(*rounded_digits(root, count - 1), count - 1)]
                self.assertGreater(square_free.count_roots(*fewer), 1, (where, given))
            inside = square_free.count_roots(low, high) - [square_free.eval(low), square_free.eval(high)].count(0)
            self.assertEqual(inside, 1, (where, given))
            self.assertLess(factor.eval(low) * factor.eval(high), 0, (where, given))
            self.assertEqual(sympy.rem(factor, sympy.Poly(sympy.minimal_polynomial(root, X), X)).is_zero, True)
            return
        self.assertEqual(sympy.simplify(value - root), 0, (where, given))
        self.assertEqual(sympy.expand(factor.as_expr().subs(X, value)), 0, (where, given))

    def test_close_zeros_against_an_exact_reference(self):
        # Mignotte's x^n - 2(ax - 1)^2, with two zeros near 1/a closer than the double's
        # evaluation of the polynomial can tell, alone and times x^k: each "valore" the double
        # nearest to its zero and each text with the digits that tell it from every other zero,
        # checked on the program's intervals by SymPy's exact counts (Sturm's) and an exact
        # bisection, not by its real_roots, which takes minutes on such clusters.
        mignotte = lambda n, a: [1] + [0] * (n - 3) + [-2 * a * a, 4 * a, -2]
        cases = [mignotte(n, a) for n, a in ((18, 8), (19, 7), (19, 2), (17, 6), (12, 20000), (7, 30000), (19, 32767))]
        cases += [mignotte(n, a) + [0] * k for k, n, a in ((1, 18, 8), (2, 17, 6), (3, 16, 5), (4, 15, 30000))]
        for coefficients in cases:
            where = written(coefficients)
            done = run("--json", where)
            self.assertEqual(done.returncode, 0, where)
            solution = json.loads(done.stdout)
            square_free = sympy.Poly(coefficients, X).sqf_part()
            self.assertEqual(len(solution["soluzioni"]), square_free.count_roots(), where)
            texts = []
            for given in solution["soluzioni"]:
                parts = given["parti"]
                texts.append(given["testo"])
                if parts["forma"] == "razionale":
                    self.assertEqual(given["valore"], float(Fraction(int(parts["numeratore"]),
                                                                      int(parts["denominatore"]))), where)
                    continue
                self.assertEqual(parts["forma"], "approssimata", where)
                factor = integers(solution["scomposizione"]["fattori"][given["fattore"]]["polinomio"])
                low, high = (Fraction(int(end["numeratore"]), int(end["denominatore"])) for end in parts["intervallo"])
                self.assertLess(value_at(factor, low) * value_at(factor, high), 0, (where, given))
                at_ends = [square_free.eval(sympy.Rational(low)), square_free.eval(sympy.Rational(high))].count(0)
                self.assertEqual(square_free.count_roots(sympy.Rational(low), sympy.Rational(high)) - at_ends, 1,
                                 (where, given))  # the open interval
                self.assertEqual(given["valore"], nearest_double(factor, low, high), (where, given))
                significand, exponent = int(parts["cifre"]), parts["esponente"]
                count = len(str(abs(significand)))
                self.assertEqual(given["testo"], decimal_text(significand, exponent), (where, given))
                a, b = low, high
                while not (rounded_digits(sympy.Rational(a), count) == rounded_digits(sympy.Rational(b), count)
                           and b - a <= abs(a) / 10 ** (count + 7)):
                    a, b = narrowed(factor, a, b, (b - a) / 2 ** 16)
                self.assertEqual((significand, exponent), rounded_digits(sympy.Rational(a), count), (where, given))
                cell = [sympy.Rational(end) for end in rounding_cell(significand, exponent, count)]
                self.assertEqual(square_free.count_roots(*cell), 1, (where, given))
                if count > 6:
                    fewer = [sympy.Rational(e) for e in rounding_cell(*rounded_digits(sympy.Rational(a), count - 1),
                                                                       count - 1)]
                    self.assertGreater(square_free.count_roots(*fewer), 1, (where, given))
            # Two distinct zeros never read alike, and the text of --explain writes the same.
            self.assertEqual(len(set(texts)), len(texts), where)
            *_, listed, solution_set = run("--explain", "--no-wait", where).stdout.decode("latin-1").splitlines()
            self.assertTrue(listed.startswith("Soluzioni reali in ordine crescente: "), (where, listed))
            self.assertEqual([w.split(" ")[2] for w in listed.split(": ", 1)[1].split(", ")], texts, where)
            self.assertEqual(solution_set, "S = {" + "; ".join(texts) + "}", where)

    def test_random_textbook_products(self):
        rng = random.Random(4099)
        for _ in range(60 if WINDOWS else 300):
            self.check(random_textbook_polynomial(rng))

    def test_random_products_as_given(self):
        rng = random.Random(36)
        for _ in range(20 if WINDOWS else 150):
            constant = rng.choice([1, 1, 1, -1, 2, -3])
            factors, degree = [], 0
            for _ in range(rng.randint(2, 4)):
                kind = rng.random()
                if kind < 0.45:
                    factor = [rng.randint(1, 4), rng.randint(-6, 6)]
                elif kind < 0.75:
                    factor = [rng.randint(1, 3), rng.randint(-6, 6), rng.randint(-9, 9) or 1]
                elif kind < 0.9:
                    k = rng.randint(2, 4)
                    factor = [1] + [0] * (k - 1) + [rng.choice([-8, -4, -1, 1, 2, 8, 27])]
                else:
                    factor = [1, 0]
                exponent = rng.choice([1, 1, 1, 2])
                if degree + (len(factor) - 1) * exponent <= 12:
                    factors.append((factor, exponent))
                    degree += (len(factor) - 1) * exponent
            p = [constant]
            for f, e in factors:
                for _ in range(e):
                    p = times(p, f)
            some_sum = any(sum(c != 0 for c in f) > 1 for f, _ in factors)
            if len(factors) >= 2 and some_sum and all(-2 ** 31 <= c < 2 ** 31 for c in p):
                self.check(p, (constant, factors))

    def test_random_differences_of_squares_as_written(self):
        # A^2 - B^2 written so: its first step the differenza di quadrati of A and B as given,
        # factors A - B and A + B, then the rest checked as any solution.
        rng = random.Random(9)
        for _ in range(10 if WINDOWS else 80):
            a = [rng.randint(1, 3)] + [rng.randint(-5, 5) for _ in range(rng.randint(1, 2))]
            b = [rng.randint(-3, 3) or 1] + [rng.randint(-5, 5) for _ in range(rng.randint(1, 2))]
            difference = sympy.Poly(a, X) - sympy.Poly(b, X)
            total = sympy.Poly(a, X) + sympy.Poly(b, X)
            p = [int(c) for c in (sympy.Poly(a, X) ** 2 - sympy.Poly(b, X) ** 2).all_coeffs()]
            if difference.degree() < 1 or total.degree() < 1 or (len(p) < 2) or \
                    (sum(c != 0 for c in a) < 2 and sum(c != 0 for c in b) < 2):
                continue
            operand = product_written(1, [(a, 2)]) + " - " + product_written(1, [(b, 2)])
            solution = json.loads(run("--json", operand).stdout)
            self.assertEqual(solution["quadrati_dati"], {"A": [str(c) for c in a], "B": [str(c) for c in b]}, operand)
            first = solution["passi"][0]
            self.assertEqual((first["metodo"], first["scritta"]), ("differenza di quadrati", True), operand)
            self.assertEqual(sorted(integers(f) for f in first["fattori"]),
                             sorted([[int(c) for c in difference.all_coeffs()], [int(c) for c in total.all_coeffs()]]))
            self.check(p, squares=(a, b))

    def test_random_equations_solved_by_a_root(self):
        # Binomials a x^n + c and trinomials a x^2k + b x^k + c: the binomie, the pure, the
        # biquadratiche and trinomie, and the completamento del quadrato, checked as any.
        rng = random.Random(2027)
        for _ in range(15 if WINDOWS else 120):
            if rng.random() < 0.5:
                n = rng.randint(2, 9)
                p = [rng.randint(1, 6)] + [0] * (n - 1) + [rng.choice([-1, 1]) * rng.randint(1, 40)]
            else:
                k = rng.choice([2, 2, 2, 3])
                p = [rng.randint(1, 4)] + [0] * (k - 1) + [rng.randint(-12, 12)] + [0] * (k - 1) + \
                    [rng.choice([-1, 1]) * rng.randint(1, 30)]
            self.check(p)

    def test_named_cases(self):
        for p in ([1, 0, 0, -2], [1, 0, 0, 0, 4], [1, 0, -10, 0, 1], [1, 0, -4, 0, 1], [1, 0, 0, -3, 0, 0, 1],
                  [1] + [0] * 18 + [-2], [1] + [0] * 17 + [-3], [4, 0, 0, 0, 0, 0, 0, 0, 1], [1, 2, 3, 2, 1], [2, 0, -3, 0, -7, 5], [1, 0, 0, 0, 0, -1],
                  [-2 ** 31, 0, 2 ** 31 - 1], [6, -7, -39, 28, 60], [1, -2 ** 31 + 1, 0, 3], [1, -1000001, 0, 1],
                  [1, 0, 0, 0], [-7, 0], [5, 0, 0, 0, 0, 0, 0], [6, -2, 0, 0], [3, 0, -3, 0],
                  [2147483647, 1, -1073741826], [2147483629, 2147483647, -2147483587],  # radicands past 2^63
                  [123823, -566048, 646872],  # two zeros close together: an interval set aside, then made again
                  # Close zeros beside a double 0 (x^2 (x^15 - 2(5x - 1)^2)), and (x - 8)^9 (2x + 8) - 1.
                  [1] + [0] * 12 + [-50, 20, -2, 0, 0],
                  [int(v) for v in sympy.Poly((X - 8) ** 9 * (2 * X + 8) - 1, X).all_coeffs()]):
            self.check(p)


if __name__ == "__main__":
    unittest.main()
