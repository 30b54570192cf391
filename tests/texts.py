"""The program's texts and prompts, as bytes, shared by the tests that drive the real binary."""

import re

DEGREE = b"Inserire il grado dell'equazione che si desidera scomporre: "
RETRY = b"\nIl grado inserito non \xe8 valido. Reinserire il grado!\n(0 < grado < 20): "
WARNING = b"\nL'equazione inserita non \xe8 valida. Raccogliere e riprovare."
HEADING = b"\n\n\nLa scomposizione finale e':\n"
COMPLETE_HEADING = b"\n\n\nLa scomposizione in fattori irriducibili e':\n"
RUNNING = b"La scomposizione allo stato corrente e':\n"
NO_ZERO = b"\nNessuno zero trovato."
ENDED = b"\nInput terminato: l'equazione \xe8 incompleta."
INVALID = b"\nValore non valido: era atteso un numero intero."
BEYOND_64_BITS = (b"\n\n\nScomposizione finale non calcolabile: il discriminante supera l'intervallo degli "
                  b"interi a 64 bit.")


def coefficient_prompt(exponent):
    return b"Inserire il coefficente della x^%d: " % exponent


def prompts(degree):
    """The degree prompt and every coefficient prompt of a dialogue of that degree."""
    return DEGREE + b"".join(coefficient_prompt(e) for e in range(degree, -1, -1))


def typed(poly):
    """The input that types the degree and then each coefficient, one per line."""
    return b"%d\n" % (len(poly) - 1) + b"".join(b"%d\n" % c for c in poly)


def echo(poly):
    """The blank lines and the echo of the equation, with its newline."""
    n = len(poly) - 1
    return b"\n\n" + b"".join(b"%dx^%d+" % (c, n - i) for i, c in enumerate(poly[:-1])) + b"%d = 0\n" % poly[-1]


def not_of_degree(degree):
    return b"\nL'equazione non \xe8 di grado %d: il termine di grado massimo \xe8 nullo." % degree


def command_from_arguments(argv):
    """The program to run, taken out of the test's arguments: BINARY, or --windows WINE
    scomponi.exe for the Windows build under Wine; and whether it is that one."""
    if len(argv) > 2 and argv[1] == "--windows":
        command = [argv[2], argv[3]]
        del argv[1:4]
        return command, True
    return [argv.pop(1) if len(argv) > 1 else "build/scomponi"], False


SUPERSCRIPTS = "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079"


def in_utf8(ascii_text):
    """The text of --explain under a UTF-8 locale from the ASCII one: powers as superscripts,
    roots as the root sign, "~" as "\u2248", "Delta" and "+-" as "\u0394" and "\u00b1", x1 as
    "x\u2081", the Latin-1 letters as UTF-8."""
    text = ascii_text.decode("latin-1")
    text = re.sub(r"\^(\d+)", lambda m: "".join(SUPERSCRIPTS[int(d)] for d in m.group(1)), text)
    text = re.sub(r"sqrt\((\d+)\)", "\u221a\\1", text)
    # The roots of an index n from 3 on, "2^(1/3)", "2*3^(1/3)", "((3 - sqrt(5))/2)^(1/3)", as
    # "\u221b2", "2\u221b3", "\u221b((3 - \u221a5)/2)"; "sqrt(2 - sqrt(3))" as "\u221a(2 - \u221a3)".
    sign = lambda n: {3: "\u221b", 4: "\u221c"}.get(int(n)) or "".join(SUPERSCRIPTS[int(d)] for d in n) + "\u221a"
    text = re.sub(r"(\d+)(?:\*)?(\d+)\^\(1/(\d+)\)", lambda m: m.group(1) + sign(m.group(3)) + m.group(2)
                  if m.group(0).count("*") else m.group(0), text)
    text = re.sub(r"(?<![\d)])(\d+)\^\(1/(\d+)\)", lambda m: sign(m.group(2)) + m.group(1), text)
    text = re.sub(r"\(((?:[^()]|\([^()]*\))*)\)\^\(1/(\d+)\)", lambda m: sign(m.group(2)) + "(" + m.group(1) + ")", text)
    text = text.replace("sqrt(", "\u221a(")
    # The final list's x1, x2, ... as x with subscripts.
    text = re.sub(r"(?<![\w^])x(\d+)(?= [=~] )", lambda m: "x" + "".join(chr(0x2080 + int(d)) for d in m.group(1)), text)
    text = re.sub("(x[\u2080-\u2089]*) ~ ", "\\1 \u2248 ", text)
    text = re.sub(r"\+-(?!-)", "\u00b1", text.replace("Delta", "\u0394"))  # not Ruffini's table's "+---"
    text = re.sub(r"^S = \{\}$", "S = \u2205", text, flags=re.M)
    return text.encode("utf-8")
