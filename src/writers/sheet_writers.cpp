/*
 * Writes one sheet of exercises in three forms: plain text, a JSON object and a LaTeX document.
 * The text and LaTeX writers go over the versions twice, first for the equations and then for the
 * solutions, while the JSON writer puts each solution beside its exercise in a single pass. All
 * three solve an exercise into the caller's `work` right before writing its solution, so `work`
 * holds one solution at a time and the next exercise overwrites it.
 */
#include "writers/sheet_writers.hpp"

#include <array>
#include <charconv>
#include <span>

#include "writers/explanation.hpp"
#include "writers/json_output.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

namespace {

// The seed is unsigned 64-bit: through write_integer, a value of 2^63 or more would turn negative.
// The longest seed has 20 digits, so to_chars cannot run out of room.
void write_seed(console& con, std::uint64_t seed) {
    std::array<char, 24> digits;
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), seed).ptr;
    write_ascii(con, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// " 1." to "40.": the numbers aligned.
void write_exercise_number(console& con, std::size_t i) {
    // `i` counts from 0: 8 gives " 9." and 9 gives "10.", both three characters wide. The
    // alignment holds up to 99 exercises.
    if (i + 1 < 10) {
        write_ascii(con, " ");
    }
    write_integer(con, static_cast<std::int64_t>(i + 1));
    write_ascii(con, ".");
}

// The factorisation as the program writes it, without " = 0".
struct factor_powers {
    std::array<factor_power, max_degree> entries{};
    std::size_t count = 0;
    std::span<const factor_power> view() const { return {entries.data(), count}; }
};

// The entries point into `f` instead of copying its polynomials, so the table is usable while `f`
// lives and is unchanged; the next solve_exercise into the same solution makes an older table
// stale.
factor_powers powers_of(const irreducible_factorisation& f) {
    factor_powers table;
    for (std::size_t i = 0; i < f.count; ++i) {
        table.entries[table.count++] = {&f.factors[i].factor, f.factors[i].multiplicity};
    }
    return table;
}

// "raccoglimento totale, differenza di quadrati"
void write_method_names(console& con, const sheet_exercise& e) {
    const exercise_method_list list = methods_of(e);
    for (std::size_t k = 0; k < list.count; ++k) {
        write_text(con, k > 0 ? ", " : "");
        write_text(con, exercise_method_names[list.names[k]].name);
    }
}

// "—" under UTF-8, which Latin-1 has not: "-" there.
void write_dash(console& con) {
    write_ascii(con, con.utf8_texts ? "\xE2\x80\x94" : "-");
}

// Reads what solve_exercise left in `solution`, so that call has to come first and must be for the
// same exercise `e`.
void write_short_solution(console& con, const sheet_exercise& e, const exercise_solution& solution) {
    const notation style = notation_of(con);
    write_text(con, "    Metodi: ");
    write_method_names(con, e);
    write_text(con, "\n    Scomposizione: ");
    // powers_of returns a temporary and view() a span into it; both last until the end of this
    // full expression, so the span is valid throughout write_product. Storing the view in a
    // variable first would leave it dangling.
    write_product(con, style, solution.plan.factorisation.content, powers_of(solution.plan.factorisation).view());
    write_ascii(con, " = 0\n    S = ");
    const real_solutions& real = solution.solutions;
    if (real.solution_count == 0) {
        write_ascii(con, con.utf8_texts ? "\xE2\x88\x85" : "{}");
    } else {
        write_ascii(con, "{");
        for (std::size_t k = 0; k < real.solution_count; ++k) {
            write_ascii(con, k > 0 ? "; " : "");
            write_solution_value(con, style, real, real.solutions[k]);
        }
        write_ascii(con, "}");
    }
    write_ascii(con, "\n");
}

} // namespace

void write_sheet_text(console& con, const sheet& s, candidate_lists* lists, const polynomial_factoriser& factoriser,
                      exercise_solution& work) {
    const notation style = notation_of(con);
    write_text(con, "Verifica: scomposizione in fattori ed equazioni\nSeme: ");
    write_seed(con, s.seed);
    write_text(con, " (lo stesso seme, con le stesse opzioni, d\xE0 la stessa verifica)\n");
    for (std::size_t v = 0; v < s.version_count; ++v) {
        write_text(con, "\n\nFila ");
        write_char(con, version_letter(v));
        write_text(con, "\n\nNome ______________________   Classe ________   Data ______________\n\n");
        write_text(con, "Risolvi le equazioni scomponendo in fattori il primo membro.\n");
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            write_ascii(con, "\n");
            write_exercise_number(con, i);
            write_ascii(con, " ");
            write_polynomial(con, style, s.versions[v][i].equation);
            write_ascii(con, " = 0\n\n");
        }
    }
    for (std::size_t v = 0; v < s.version_count; ++v) {
        write_text(con, "\n\nSoluzioni ");
        write_dash(con);
        write_text(con, " Fila ");
        write_char(con, version_letter(v));
        write_ascii(con, "\n");
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            const sheet_exercise& e = s.versions[v][i];
            solve_exercise(e.equation, factoriser, work);
            write_ascii(con, "\n");
            write_exercise_number(con, i);
            if (lists != nullptr) {
                write_ascii(con, "\n");
                write_explanation(con, work.plan, work.solved ? &work.solutions : nullptr, equation_changes{}, *lists);
                continue;
            }
            write_ascii(con, " ");
            write_polynomial(con, style, e.equation);
            write_ascii(con, " = 0\n");
            write_short_solution(con, e, work);
        }
    }
}

namespace {

// The bytes of an inner console's output passed on to an outer console, but for a last line
// feed: the solution's object, which --json ends with one, as a member of the sheet's.
struct member_sink {
    console* outer = nullptr;
    // True when the last block ended in a line feed that has not been written to `outer` yet.
    bool line_feed_held = false;
};

// Holds back a line feed at the end of a block until more bytes prove it was not the last. The
// blocks "a\n" and "b\n" reach the outer console as "a\nb": the first line feed is written when
// the second block arrives, and the second stays held and is dropped with the sink.
int pass_on(void* context, const unsigned char* data, std::size_t size) {
    auto& sink = *static_cast<member_sink*>(context);
    // An empty block must leave a held line feed held, and data[size - 1] below needs at least one
    // byte.
    if (size == 0) {
        return 0;
    }
    if (sink.line_feed_held) {
        write_ascii(*sink.outer, "\n");
        sink.line_feed_held = false;
    }
    if (data[size - 1] == '\n') {
        sink.line_feed_held = true;
        --size;
    }
    write_ascii(*sink.outer, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

// The inner console is used for output alone, but make_console takes a source and a keyboard too;
// this source delivers zero bytes.
read_result nothing_to_read(void*, unsigned char*, std::size_t) {
    return {0, true};
}

std::int32_t no_key(void*) {
    return -1;
}

// The solution as the program's own --json gives it, its solution set included.
void write_solution_member(json_writer& json, const exercise_solution& solution) {
    // The object's bytes reach json.con without going through the json writer, so the writer is
    // told of the value here, before the first of them.
    begin_value(json);
    member_sink sink{json.con};
    // `sink` is declared before `inner` because `inner` is given its address and must not outlive
    // it. The outer console's utf8_texts is passed on so that both encode text alike.
    console inner = make_console(byte_source{nullptr, nothing_to_read}, byte_sink{&sink, pass_on},
                                 keyboard{nullptr, no_key}, false, json.con->utf8_texts);
    write_explanation_json(inner, solution.plan, solution.solved ? &solution.solutions : nullptr, equation_changes{},
                           solution.set_found ? &solution.set : nullptr);
    // Pushes out what `inner` still buffers while `sink` exists. The closing line feed then rests
    // in line_feed_held, and the sheet's object continues on the same line.
    flush_output(inner);
}

} // namespace

void write_sheet_json(console& con, const sheet& s, const polynomial_factoriser& factoriser, exercise_solution& work) {
    json_writer json = make_json_writer(con);
    begin_object(json);
    write_key(json, "seme");
    // Written as a string: many JSON readers hold numbers as doubles, which are exact for all
    // integers only up to 2^53, while a seed can use all 64 bits.
    write_string_by(json, [&s](console& c) { write_seed(c, s.seed); });
    write_key(json, "versioni");
    begin_array(json);
    for (std::size_t v = 0; v < s.version_count; ++v) {
        begin_object(json);
        write_key(json, "nome");
        const char letter = version_letter(v);
        write_string(json, std::string_view(&letter, 1));
        write_key(json, "esercizi");
        begin_array(json);
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            const sheet_exercise& e = s.versions[v][i];
            begin_object(json);
            write_key(json, "testo");
            write_string_by(json, [&e](console& c) {
                // notation{} rather than notation_of(con) keeps this text the same whatever the
                // console's character set.
                write_polynomial(c, notation{}, e.equation);
                write_ascii(c, " = 0");
            });
            write_key(json, "metodi");
            begin_array(json);
            const exercise_method_list list = methods_of(e);
            for (std::size_t k = 0; k < list.count; ++k) {
                write_string(json, exercise_method_names[list.names[k]].name);
            }
            end_array(json);
            write_key(json, "soluzione");
            solve_exercise(e.equation, factoriser, work, true);
            write_solution_member(json, work);
            end_object(json);
        }
        end_array(json);
        end_object(json);
    }
    end_array(json);
    end_object(json);
    write_ascii(con, "\n");
}

namespace {

// A polynomial or a product in LaTeX: the ASCII notation's "x^2 - 5x + 6" and "(x - 1)^2(x + 3)"
// are LaTeX already while every exponent is one digit, as on the sheet (degree 6 at most).
void write_latex_integer(console& con, std::int64_t value) {
    write_integer(con, value);
}

// "\frac{1}{2}", "-\frac{3}{4}", "5".
void write_latex_fraction(console& con, fraction f) {
    if (f.denominator == 1) {
        write_latex_integer(con, f.numerator);
        return;
    }
    // The sign goes in front of the fraction, so the numerator inside is written as a magnitude:
    // -3/4 gives "-\dfrac{3}{4}". This relies on the denominator being positive.
    if (f.numerator < 0) {
        write_ascii(con, "-");
    }
    // \dfrac comes from amsmath and keeps full size inside the inline $...$ of the sheet, where
    // \frac would shrink.
    write_ascii(con, "\\dfrac{");
    write_latex_integer(con, f.numerator < 0 ? -f.numerator : f.numerator);
    write_ascii(con, "}{");
    write_latex_integer(con, f.denominator);
    write_ascii(con, "}");
}

// (minus_b +- outside sqrt(radicand)) / denominator: "1 - \sqrt{2}", "\frac{1 + \sqrt{5}}{2}",
// "-2\sqrt{3}", "\frac{\sqrt{5}}{2}".
void write_latex_surd(console& con, const surd_zeros& z, std::int32_t sign) {
    // The place of a minus depends on the form. With minus_b = 1, outside = 1, radicand = 5 and
    // denominator = 2 it sits between the terms, "\dfrac{1 - \sqrt{5}}{2}"; with minus_b = 0 it
    // moves in front of the fraction, "-\dfrac{\sqrt{5}}{2}"; with denominator 1 as well it comes
    // directly before the root.
    const bool fraction_form = z.denominator != 1;
    if (fraction_form && (z.minus_b != 0 || sign > 0)) {
        write_ascii(con, "\\dfrac{");
    } else if (fraction_form) {
        write_ascii(con, "-\\dfrac{");
    }
    if (z.minus_b != 0) {
        write_latex_integer(con, z.minus_b);
        write_ascii(con, sign < 0 ? " - " : " + ");
    } else if (sign < 0 && !fraction_form) {
        write_ascii(con, "-");
    }
    if (z.outside != 1) {
        write_latex_integer(con, z.outside);
    }
    write_ascii(con, "\\sqrt{");
    write_int128(con, z.radicand);
    write_ascii(con, "}");
    if (fraction_form) {
        write_ascii(con, "}{");
        write_latex_integer(con, z.denominator);
        write_ascii(con, "}");
    }
}

// "\\sqrt{" or "\\sqrt[n]{", to be closed by "}".
void write_latex_root_start(console& con, std::int32_t index) {
    if (index == 2) {
        write_ascii(con, "\\sqrt{");
        return;
    }
    write_ascii(con, "\\sqrt[");
    write_latex_integer(con, index);
    write_ascii(con, "]{");
}

// Must be called inside math mode. For a surd, `x` holds the index of its factor and a sign, so it
// has to belong to `real`, whose factors hold the surd itself.
void write_latex_solution(console& con, const real_solutions& real, const real_solution& x) {
    switch (x.form) {
    case solution_form::rational:
        write_latex_fraction(con, x.exact);
        return;
    case solution_form::surd:
        write_latex_surd(con, real.factors[x.factor].surd, x.sign);
        return;
    // The braces limit the scope of `r`: without them the later case labels would jump past its
    // initialisation, which C++ rejects.
    case solution_form::radical: {
        const nth_root& r = x.root;
        // Sign, then outside times root over denominator: with sign -1, outside 2, index 3,
        // radicand 5 and denominator 3 the text is "-\dfrac{2\sqrt[3]{5}}{3}".
        write_ascii(con, x.sign < 0 ? "-" : "");
        if (r.denominator != 1) {
            write_ascii(con, "\\dfrac{");
        }
        if (r.outside != 1) {
            write_latex_integer(con, r.outside);
        }
        write_latex_root_start(con, r.index);
        write_int128(con, r.radicand);
        write_ascii(con, "}");
        if (r.denominator != 1) {
            write_ascii(con, "}{");
            write_latex_integer(con, r.denominator);
            write_ascii(con, "}");
        }
        return;
    }
    case solution_form::nested:
        // x.sign stands before the outer root, while t_sign chooses the + or - of the surd under
        // it, as in "-\sqrt{1 + \sqrt{2}}".
        write_ascii(con, x.sign < 0 ? "-" : "");
        write_latex_root_start(con, x.nested.index);
        write_latex_surd(con, x.nested.t, x.nested.t_sign);
        write_ascii(con, "}");
        return;
    case solution_form::approximated: // never on a sheet: its solutions are exact
        write_ascii(con, "\\approx ");
        write_decimal(con, notation{}, x.digits.significand, x.digits.exponent);
        return;
    }
}

// The program's Latin-1 texts in LaTeX's ASCII: the accented letters as LaTeX's accents.
void write_latex_text(console& con, std::string_view latin1) {
    for (const char c : latin1) {
        // The cast matters where plain char is signed: byte 0xE0 would be -32 there and match no
        // case.
        switch (static_cast<unsigned char>(c)) {
        case 0xE0:
            write_ascii(con, "\\`a");
            break;
        case 0xE8:
            write_ascii(con, "\\`e");
            break;
        case 0xE9:
            write_ascii(con, "\\'e");
            break;
        case 0xEC:
            // \i is the dotless i, which takes the accent in place of its dot; the {} ends the
            // command name, so a following space is not swallowed.
            write_ascii(con, "\\`\\i{}");
            break;
        case 0xF2:
            write_ascii(con, "\\`o");
            break;
        case 0xF9:
            write_ascii(con, "\\`u");
            break;
        default:
            // Other bytes pass unchanged, so a text must not contain further accented letters or
            // characters special to LaTeX, such as & or %.
            write_char(con, c);
            break;
        }
    }
}

void write_latex_equation(console& con, const polynomial& p) {
    write_ascii(con, "$");
    write_polynomial(con, notation{}, p);
    write_ascii(con, " = 0$");
}

} // namespace

void write_sheet_latex(console& con, const sheet& s, const polynomial_factoriser& factoriser, exercise_solution& work) {
    write_ascii(con, "\\documentclass[a4paper,12pt]{article}\n"
                     "\\usepackage{amsmath}\n"
                     "\\usepackage[margin=2cm]{geometry}\n"
                     "\\pagestyle{empty}\n"
                     "\\setlength{\\parindent}{0pt}\n"
                     "\\begin{document}\n");
    for (std::size_t v = 0; v < s.version_count; ++v) {
        if (v > 0) {
            write_ascii(con, "\\newpage\n");
        }
        write_ascii(con, "\\section*{Verifica: scomposizione in fattori ed equazioni --- Fila ");
        write_char(con, version_letter(v));
        write_ascii(con, "}\n"
                         "Nome \\rule{6cm}{0.4pt}\\hfill Classe \\rule{2cm}{0.4pt}\\hfill Data \\rule{3cm}{0.4pt}\n\n"
                         "\\bigskip\n");
        write_latex_text(con, "Risolvi le equazioni scomponendo in fattori il primo membro.\n");
        write_ascii(con, "\\begin{enumerate}\n");
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            write_ascii(con, "\\item ");
            write_latex_equation(con, s.versions[v][i].equation);
            write_ascii(con, "\n\\vspace{2.5cm}\n");
        }
        write_ascii(con, "\\end{enumerate}\n");
    }
    for (std::size_t v = 0; v < s.version_count; ++v) {
        write_ascii(con, "\\newpage\n\\section*{Soluzioni --- Fila ");
        write_char(con, version_letter(v));
        write_ascii(con, "}\nSeme ");
        write_seed(con, s.seed);
        write_ascii(con, "\n\\begin{enumerate}\n");
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            const sheet_exercise& e = s.versions[v][i];
            solve_exercise(e.equation, factoriser, work);
            write_ascii(con, "\\item ");
            write_latex_equation(con, e.equation);
            write_ascii(con, "\\\\\n\\emph{");
            const exercise_method_list list = methods_of(e);
            for (std::size_t k = 0; k < list.count; ++k) {
                write_ascii(con, k > 0 ? ", " : "");
                write_latex_text(con, exercise_method_names[list.names[k]].name);
            }
            write_ascii(con, "}\\\\\n$");
            write_product(con, notation{}, work.plan.factorisation.content, powers_of(work.plan.factorisation).view());
            write_ascii(con, " = 0$\\\\\n$S = ");
            const real_solutions& real = work.solutions;
            if (real.solution_count == 0) {
                write_ascii(con, "\\emptyset");
            } else {
                write_ascii(con, "\\left\\{");
                for (std::size_t k = 0; k < real.solution_count; ++k) {
                    write_ascii(con, k > 0 ? ";\\ " : "");
                    write_latex_solution(con, real, real.solutions[k]);
                }
                write_ascii(con, "\\right\\}");
            }
            write_ascii(con, "$\n");
        }
        write_ascii(con, "\\end{enumerate}\n");
    }
    write_ascii(con, "\\end{document}\n");
}

} // namespace scomponi
