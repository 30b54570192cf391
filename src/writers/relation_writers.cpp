/*
 * Writes a solved relation, a polynomial or a fraction N/D compared with zero, as text for a
 * reader and as JSON, from a sign_study that it reads and never changes. A point is an index into
 * study.solutions.solutions, and the intervals, the grid columns and the zero_of_denominator marks
 * all use that same index. The private helpers turn points and intervals into text with the
 * symbols of the console's notation, and the JSON writers reuse them through the console that
 * write_string_by hands over. The points must come in increasing order: the positive intervals,
 * the "±" form and the columns of the grid rest on it.
 */
#include "writers/relation_writers.hpp"

#include <string_view>

#include "writers/explanation.hpp"

namespace scomponi {

namespace {

// The symbols, in UTF-8 or in ASCII.
struct symbols {
    // Both tables below fill these by position, so a new symbol needs the same place in each.
    // either, both and union_of carry their own spaces around them; the callers add the spaces
    // around the others.
    std::string_view not_equal, less_equal, greater_equal, either, both, every_x, union_of, infinity, reals, empty_set,
        undefined;
};
constexpr symbols utf8_symbols{"\xE2\x89\xA0",   "\xE2\x89\xA4",   "\xE2\x89\xA5",
                               " \xE2\x88\xA8 ", " \xE2\x88\xA7 ", "\xE2\x88\x80x \xE2\x88\x88 \xE2\x84\x9D",
                               " \xE2\x88\xAA ", "\xE2\x88\x9E",   "\xE2\x84\x9D",
                               "\xE2\x88\x85",   "\xE2\x88\x84"};
// undefined is one character wide in both tables, because write_grid gives an interval's column a
// width of one and write_padded can't take a text wider than its column.
constexpr symbols ascii_symbols{"!=", "<=", ">=", " oppure ", " e ", "per ogni x", " U ", "inf", "R", "{}", "X"};

const symbols& symbols_of(notation style) {
    return style.unicode ? utf8_symbols : ascii_symbols;
}

// i is a point's index in the study, not a place in a list of chosen points: callers that filter
// points pass the stored index.
void write_point(console& con, const sign_study& study, std::size_t i) {
    write_solution_value(con, notation_of(con), study.solutions, study.solutions.solutions[i]);
}

// Whether points a and b are opposite: -r and r of a rational zero, or the two zeros of one
// factor a x^2 + c.
bool opposite(const sign_study& study, std::size_t a, std::size_t b) {
    const real_solution& p = study.solutions.solutions[a];
    const real_solution& q = study.solutions.solutions[b];
    // Rational zeros are compared by value before the factors are looked at, since -3 and 3 come
    // from two factors, x + 3 and x - 3. The test needs equal denominators and the sign in the
    // numerator, as in -3/2 and 3/2.
    if (p.form == solution_form::rational && q.form == solution_form::rational) {
        return p.exact.numerator == -q.exact.numerator && p.exact.denominator == q.exact.denominator;
    }
    // Irrational zeros of two different factors are never reported as opposite, so they are
    // written out one by one.
    if (p.factor != q.factor) {
        return false;
    }
    // The two zeros of a quadratic lie evenly around 0 just when the part outside the root is
    // zero: x^2 - 2 gives -√2 and √2, while x^2 - 2x - 1 gives 1 - √2 and 1 + √2.
    if (p.form == solution_form::surd) {
        return study.solutions.factors[p.factor].surd.minus_b == 0;
    }
    return p.form == solution_form::radical && q.form == solution_form::radical;
}

// "x ≠ a ∧ x ≠ b" over the points with `which`; "x ≠ ±a" for two opposite ones.
template <typename Which> void write_not_equal(console& con, const sign_study& study, Which which) {
    const symbols& sym = symbols_of(notation_of(con));
    std::array<std::size_t, most_points> chosen{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < study.point_count; ++i) {
        if (which(i)) {
            chosen[count++] = i;
        }
    }
    // With the points in increasing order chosen[1] is the positive one, so for -3 and 3 the "±"
    // goes before 3 and gives "x ≠ ±3".
    if (count == 2 && opposite(study, chosen[0], chosen[1])) {
        write_ascii(con, "x ");
        write_ascii(con, sym.not_equal);
        write_ascii(con, " ");
        write_plus_minus(con, notation_of(con));
        write_point(con, study, chosen[1]);
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        write_ascii(con, k > 0 ? sym.both : "");
        write_ascii(con, "x ");
        write_ascii(con, sym.not_equal);
        write_ascii(con, " ");
        write_point(con, study, chosen[k]);
    }
}

// The intervals as inequalities joined by "∨".
void write_inequalities(console& con, const sign_study& study, const set_interval* intervals, std::size_t count) {
    const notation style = notation_of(con);
    const symbols& sym = symbols_of(style);
    if (count == 0) {
        write_text(con, "impossibile");
        return;
    }
    if (count == 1 && intervals[0].from_infinite && intervals[0].to_infinite) {
        write_ascii(con, sym.every_x);
        return;
    }
    // ℝ without some points: "x ≠ a ∧ x ≠ b".
    bool all_but_points = intervals[0].from_infinite && intervals[count - 1].to_infinite;
    // The line lacks just some points when each interval starts where the one before ends and
    // neither includes that point. ]-∞; -1[, ]-1; 3[, ]3; +∞[ passes and becomes "x ≠ -1 ∧ x ≠ 3";
    // a gap, or an end that is included, fails.
    for (std::size_t k = 0; all_but_points && k < count; ++k) {
        all_but_points = (k == 0 || (!intervals[k].from_included && intervals[k].from == intervals[k - 1].to &&
                                     !intervals[k - 1].to_included));
    }
    if (all_but_points) {
        // Starts from 1 because the first interval has no finite start; the start of each later
        // one is a missing point, so count intervals give count - 1 points.
        for (std::size_t k = 1; k < count; ++k) {
            write_ascii(con, k > 1 ? sym.both : "");
            write_ascii(con, "x ");
            write_ascii(con, sym.not_equal);
            write_ascii(con, " ");
            write_point(con, study, intervals[k].from);
        }
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const set_interval& in = intervals[k];
        write_ascii(con, k > 0 ? sym.either : "");
        // The infinite flags are tested before from and to are compared, because an index beside
        // an infinite flag is a mere filler: write_sign_study puts 0 there.
        if (!in.from_infinite && !in.to_infinite && in.from == in.to) {
            write_ascii(con, "x = ");
            write_point(con, study, in.from);
            continue;
        }
        if (!in.from_infinite) {
            if (in.to_infinite) {
                write_ascii(con, "x ");
                write_ascii(con, in.from_included ? sym.greater_equal : ">");
                write_ascii(con, " ");
                write_point(con, study, in.from);
                continue;
            }
            // A bounded interval is written in two halves: "-1 < " here, then "x < 3" by the lines
            // below, which also serve alone for an interval with no lower end. That is why this
            // branch doesn't end with continue.
            write_point(con, study, in.from);
            write_ascii(con, " ");
            write_ascii(con, in.from_included ? sym.less_equal : "<");
            write_ascii(con, " ");
        }
        write_ascii(con, "x ");
        write_ascii(con, in.to_included ? sym.less_equal : "<");
        write_ascii(con, " ");
        write_point(con, study, in.to);
    }
}

// "S = ]-∞; -1[ ∪ [3; +∞[", "S = {-5}", "S = ℝ - {2}", "S = ℝ", "S = ∅".
void write_interval_set(console& con, const sign_study& study) {
    const symbols& sym = symbols_of(notation_of(con));
    const set_interval* intervals = study.intervals.data();
    const std::size_t count = study.interval_count;
    write_ascii(con, "S = ");
    if (count == 0) {
        write_ascii(con, sym.empty_set);
        return;
    }
    if (count == 1 && intervals[0].from_infinite && intervals[0].to_infinite) {
        write_ascii(con, sym.reals);
        return;
    }
    bool all_but_points = intervals[0].from_infinite && intervals[count - 1].to_infinite;
    bool points_only = true;
    // One pass tests two shapes: the line without some points, as in write_inequalities, and
    // isolated points alone. {-1} and {3} keep points_only true and give "S = {-1; 3}"; {0} with
    // [1; +∞[ fails both and goes to the union below.
    for (std::size_t k = 0; k < count; ++k) {
        all_but_points =
            all_but_points && (k == 0 || (!intervals[k].from_included && intervals[k].from == intervals[k - 1].to &&
                                          !intervals[k - 1].to_included));
        points_only = points_only && !intervals[k].from_infinite && !intervals[k].to_infinite &&
                      intervals[k].from == intervals[k].to;
    }
    if (all_but_points) {
        write_ascii(con, sym.reals);
        write_ascii(con, " - {");
        for (std::size_t k = 1; k < count; ++k) {
            write_ascii(con, k > 1 ? "; " : "");
            write_point(con, study, intervals[k].from);
        }
        write_ascii(con, "}");
        return;
    }
    if (points_only) {
        write_ascii(con, "{");
        for (std::size_t k = 0; k < count; ++k) {
            write_ascii(con, k > 0 ? "; " : "");
            write_point(con, study, intervals[k].from);
        }
        write_ascii(con, "}");
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const set_interval& in = intervals[k];
        write_ascii(con, k > 0 ? sym.union_of : "");
        // An isolated point among real intervals gets its own braces, as in "{0} ∪ [1; +∞[".
        if (!in.from_infinite && !in.to_infinite && in.from == in.to) {
            write_ascii(con, "{");
            write_point(con, study, in.from);
            write_ascii(con, "}");
            continue;
        }
        if (in.from_infinite) {
            // An infinite end always has its bracket turned outwards, whatever the included flag
            // says.
            write_ascii(con, "]-");
            write_ascii(con, sym.infinity);
        } else {
            write_ascii(con, in.from_included ? "[" : "]");
            write_point(con, study, in.from);
        }
        write_ascii(con, "; ");
        if (in.to_infinite) {
            write_ascii(con, "+");
            write_ascii(con, sym.infinity);
            write_ascii(con, "[");
        } else {
            write_point(con, study, in.to);
            write_ascii(con, in.to_included ? "]" : "[");
        }
    }
}

// A row's factor: "x - 3", "(x - 1)²", "-2".
void write_row_factor(console& con, const sign_row& row) {
    write_factor(con, notation_of(con), row.factor, row.exponent, row.exponent == 1);
}

// ---- The grid: each cell written into memory first, to be measured.

struct cell_text {
    // A fixed buffer, so a cell needs no allocation. Just the first size bytes count; what an
    // earlier, longer text left after them is ignored.
    std::array<char, 384> bytes{};
    std::size_t size = 0;
    std::size_t width() const {
        std::size_t w = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Counts the bytes that don't continue a UTF-8 character (those of the form 10xxxxxx),
            // so a character of several bytes takes one column: "-√2" is 5 bytes and has width 3.
            w += (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80 ? 1 : 0;
        }
        return w;
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

// The sink of the scratch console in capture: context is the cell_text to fill. It may be called
// several times for one text, so it appends; bytes beyond the capacity of the cell are dropped and
// the result is still 0.
int append_to_cell(void* context, const unsigned char* data, std::size_t size) {
    auto& cell = *static_cast<cell_text*>(context);
    for (std::size_t i = 0; i < size && cell.size < cell.bytes.size(); ++i) {
        cell.bytes[cell.size++] = static_cast<char>(data[i]);
    }
    return 0;
}

// Runs write on a scratch console whose output lands in cell, so the ordinary writers can be
// measured before anything is printed. The scratch takes utf8_texts from the real console, so that
// the text measured is the text shown.
template <typename Write> void capture(const console& like, cell_text& cell, Write write) {
    cell.size = 0;
    console scratch = make_console(byte_source{}, byte_sink{&cell, append_to_cell}, keyboard{}, false, like.utf8_texts);
    write(scratch);
    // The scratch console may still hold output; without this flush the cell could be read before
    // its text has arrived.
    flush_output(scratch);
}

// Centres text in a column, with the odd space on the right: width 1 in a column of 4 gets 1 space
// before and 2 after. column must not be less than width, since the subtraction is unsigned and
// would wrap round.
void write_padded(console& con, std::string_view text, std::size_t width, std::size_t column) {
    const std::size_t left = (column - width) / 2;
    for (std::size_t i = 0; i < left; ++i) {
        write_ascii(con, " ");
    }
    write_ascii(con, text);
    for (std::size_t i = left + width; i < column; ++i) {
        write_ascii(con, " ");
    }
}

// One line of the grid: the label, then the entries, the trailing spaces left out.
void write_grid_line(console& con, const cell_text& label, std::size_t label_width, const cell_text* entries,
                     const std::size_t* widths, std::size_t count) {
    std::size_t last = count;
    // Drops the empty entries at the end of the line, such as the interval after the last point in
    // the top line. If none is left, the label isn't padded either.
    while (last > 0 && entries[last - 1].size == 0) {
        --last;
    }
    write_ascii(con, label.view());
    for (std::size_t i = label.width(); i < label_width && last > 0; ++i) {
        write_ascii(con, " ");
    }
    for (std::size_t e = 0; e < last; ++e) {
        write_ascii(con, "  ");
        // The last entry is centred by its left spaces alone; write_padded would add the spaces on
        // its right as well.
        if (e + 1 == last) {
            const std::size_t left = (widths[e] - entries[e].width()) / 2;
            for (std::size_t i = 0; i < left; ++i) {
                write_ascii(con, " ");
            }
            write_ascii(con, entries[e].view());
        } else {
            write_padded(con, entries[e].view(), entries[e].width(), widths[e]);
        }
    }
    write_ascii(con, "\n");
}

// Lays out n = 2k + 1 columns for k points: even entries are the intervals, and odd entry e is
// point e / 2. With 2 points there are 5 columns: interval, point 0, interval, point 1, interval.
// Widths are measured first, because every line must be aligned to the same columns.
void write_grid(console& con, const sign_study& study) {
    const std::size_t k = study.point_count;
    const std::size_t n = 2 * k + 1;
    const symbols& sym = symbols_of(notation_of(con));
    std::array<std::size_t, most_entries> widths{};
    std::array<cell_text, most_entries> cells; // one line's entries
    cell_text label;
    // The widths: a point's column as wide as its value, an interval's one character.
    for (std::size_t e = 0; e < n; ++e) {
        widths[e] = 1;
        if (e % 2 == 1) {
            capture(con, cells[e], [&](console& c) { write_point(c, study, e / 2); });
            widths[e] = cells[e].width() > 0 ? cells[e].width() : 1;
        }
    }
    // Starts from 3, the width of "N/D", so the label of the last line fits even when the factors
    // are shorter.
    std::size_t label_width = 3;
    for (std::size_t r = 0; r < study.row_count; ++r) {
        capture(con, label, [&](console& c) { write_row_factor(c, study.rows[r]); });
        label_width = label.width() > label_width ? label.width() : label_width;
    }
    // The points across the top.
    label.size = 0;
    // The odd cells still hold the point values captured while measuring, so the top line must be
    // written before the rows below overwrite them. The label was used for measuring too, hence
    // its reset just above.
    for (std::size_t e = 0; e < n; ++e) {
        if (e % 2 == 0) {
            cells[e].size = 0;
        }
    }
    if (k > 0) {
        write_grid_line(con, label, label_width, cells.data(), widths.data(), n);
    }
    // Turns a mark of the study into a cell: 'n' becomes the symbol for undefined, a space becomes
    // an empty cell that write_grid_line can drop at the end, and other marks are copied as they
    // are. The view of mark is valid just within this call, so its bytes are copied.
    auto entry = [&](cell_text& cell, char mark) {
        cell.size = 0;
        const std::string_view text = mark == 'n' ? sym.undefined : mark == ' ' ? "" : std::string_view(&mark, 1);
        for (const char c : text) {
            cell.bytes[cell.size++] = c;
        }
    };
    for (std::size_t r = 0; r < study.row_count; ++r) {
        capture(con, label, [&](console& c) { write_row_factor(c, study.rows[r]); });
        for (std::size_t e = 0; e < n; ++e) {
            entry(cells[e], study.rows[r].signs[e]);
        }
        write_grid_line(con, label, label_width, cells.data(), widths.data(), n);
    }
    // The study describes a fraction when some factor has a positive exponent in the denominator;
    // the last line is then labelled "N/D" for the quotient, otherwise "P" for the product.
    bool fraction = false;
    for (std::size_t f = 0; f < study.factors.count; ++f) {
        fraction = fraction || study.in_denominator[f] > 0;
    }
    capture(con, label, [&](console& c) { write_ascii(c, fraction ? "N/D" : "P"); });
    for (std::size_t e = 0; e < n; ++e) {
        entry(cells[e], study.product[e]);
    }
    write_grid_line(con, label, label_width, cells.data(), widths.data(), n);
}

void write_relation_word(console& con, comparison relation) {
    write_ascii(con, " ");
    write_comparison(con, notation_of(con), relation);
    write_ascii(con, " 0");
}

} // namespace

// Takes the notation as a parameter instead of asking the console, so that write_comparison_json
// can fix it. The style changes just the "less or equal" and "greater or equal" signs.
void write_comparison(console& con, notation style, comparison relation) {
    const symbols& sym = symbols_of(style);
    switch (relation) {
    case comparison::equal:
        write_ascii(con, "=");
        return;
    case comparison::less:
        write_ascii(con, "<");
        return;
    case comparison::greater:
        write_ascii(con, ">");
        return;
    case comparison::less_equal:
        write_ascii(con, sym.less_equal);
        return;
    case comparison::greater_equal:
        write_ascii(con, sym.greater_equal);
        return;
    }
}

// denominator may be null, for a relation without a fraction. A zero numerator is written as a
// plain "0" and the denominator is left out, so 0/(x - 1) = 0 shows as "0 = 0".
void write_normal_form(console& con, const polynomial& numerator, const polynomial* denominator, comparison relation) {
    const notation style = notation_of(con);
    // Counts the coefficients that are not zero, to tell a single term, which needs no brackets as
    // a numerator, from a sum.
    auto terms = [](const polynomial& p) {
        int count = 0;
        for (std::int32_t i = 0; i <= p.degree; ++i) {
            count += p.coefficients[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
        }
        return count;
    };
    const bool zero = numerator.degree == 0 && numerator.coefficients[0] == 0;
    if (denominator == nullptr || zero) {
        if (zero) {
            write_ascii(con, "0");
        } else {
            write_polynomial(con, style, numerator);
        }
    } else {
        const bool wrap_n = terms(numerator) > 1;
        // A denominator goes without brackets only when it is the constant 1. A single term such
        // as x has constant coefficient 0, so it gets them: (x - 1)/(x).
        const bool wrap_d = terms(*denominator) > 1 || denominator->coefficients[0] != 1;
        write_ascii(con, wrap_n ? "(" : "");
        write_polynomial(con, style, numerator);
        write_ascii(con, wrap_n ? ")/" : "/");
        write_ascii(con, wrap_d ? "(" : "");
        write_polynomial(con, style, *denominator);
        write_ascii(con, wrap_d ? ")" : "");
    }
    write_relation_word(con, relation);
}

void write_conditions(console& con, const sign_study& study) {
    write_text(con, "C.E.: ");
    bool any = false;
    for (std::size_t i = 0; i < study.point_count; ++i) {
        any = any || study.zero_of_denominator[i];
    }
    // With no real zero in the denominator there is nothing to exclude; write_not_equal would
    // write an empty condition here.
    if (!any) {
        write_ascii(con, symbols_of(notation_of(con)).every_x);
    } else {
        write_not_equal(con, study, [&study](std::size_t i) { return study.zero_of_denominator[i]; });
    }
    write_ascii(con, "\n");
}

void write_sign_study(console& con, const sign_study& study) {
    const notation style = notation_of(con);
    bool fraction = false;
    for (std::size_t f = 0; f < study.factors.count; ++f) {
        fraction = fraction || study.in_denominator[f] > 0;
    }
    write_text(con, fraction ? "\nStudio del segno, N(x) > 0 e D(x) > 0:\n" : "\nStudio del segno:\n");
    for (std::size_t r = 0; r < study.row_count; ++r) {
        const sign_row& row = study.rows[r];
        write_row_factor(con, row);
        // A constant row is reported as negative without a look at its value, so the study must
        // not give a row to a positive constant.
        if (row.factor.degree == 0) {
            write_text(con, " < 0 per ogni x\n");
            continue;
        }
        write_text(con, " > 0 per ");
        // Its own zeros, and the intervals where it is positive.
        std::array<std::size_t, most_points> zeros{};
        std::size_t m = 0;
        std::size_t f = 0;
        // A row carries its polynomial but not its place among the study's factors, while the
        // solutions name their factor by place. The search recovers that place so the row's own
        // zeros can be picked out.
        for (std::size_t i = 0; i < study.factors.count; ++i) {
            if (same_polynomial(study.factors.factors[i].factor, row.factor)) {
                f = i;
            }
        }
        for (std::size_t i = 0; i < study.point_count; ++i) {
            if (study.solutions.solutions[i].factor == f) {
                zeros[m++] = i;
            }
        }
        // A factor without real zeros keeps one sign, and it is written as positive everywhere,
        // which needs a positive leading coefficient. The discriminant is given as the reason for
        // degree 2 alone.
        if (m == 0) {
            write_text(con, "ogni x");
            if (row.factor.degree == 2) {
                write_ascii(con, ": ");
                write_delta(con, style);
                write_ascii(con, " < 0");
            }
            write_ascii(con, "\n");
            continue;
        }
        // An even power is positive everywhere except at its own zeros: (x - 1)² > 0 for x ≠ 1.
        if (row.exponent % 2 == 0) {
            write_not_equal(con, study, [&](std::size_t i) { return study.solutions.solutions[i].factor == f; });
            write_ascii(con, "\n");
            continue;
        }
        std::array<set_interval, most_points + 1> positive{};
        std::size_t count = 0;
        // The m zeros cut the line into m + 1 pieces, and piece j runs from zeros[j - 1] to
        // zeros[j]. The last is positive and the sign changes at each zero, so piece j is positive
        // when m - j is even. With zeros -1 and 3, pieces 0 and 2 are kept: x < -1 and x > 3.
        for (std::size_t j = 0; j <= m; ++j) {
            if ((m - j) % 2 != 0) {
                continue;
            }
            set_interval& in = positive[count++];
            in.from_infinite = j == 0;
            in.from = j == 0 ? 0 : zeros[j - 1];
            in.to_infinite = j == m;
            in.to = j == m ? 0 : zeros[j];
        }
        write_inequalities(con, study, positive.data(), count);
        write_ascii(con, "\n");
    }
    write_text(con, "\nTabella dei segni:\n");
    write_grid(con, study);
}

// Applies the zero-product rule to the numerator's factors, listing also the zeros that the
// conditions exclude, so the reader sees why they are rejected. In (x - 1)/((x - 1)(x + 2)) the
// factor x - 1 gives "x = 1 non accettabile".
void write_fraction_zeros(console& con, const sign_study& study) {
    const notation style = notation_of(con);
    write_text(con, "\nSoluzioni (legge di annullamento del prodotto), N(x) = 0:\n");
    bool any = false;
    for (std::size_t f = 0; f < study.factors.count; ++f) {
        if (study.in_numerator[f] == 0) {
            continue;
        }
        any = true;
        write_factor(con, style, study.factors.factors[f].factor, study.in_numerator[f], true);
        write_ascii(con, " = 0: ");
        std::size_t written = 0;
        for (std::size_t i = 0; i < study.point_count; ++i) {
            if (study.solutions.solutions[i].factor != f) {
                continue;
            }
            write_ascii(con, written++ > 0 ? ", " : "");
            write_ascii(con, "x = ");
            write_point(con, study, i);
            if (study.zero_of_denominator[i]) {
                write_text(con, " non accettabile");
            }
        }
        if (written == 0) {
            write_text(con, "nessuna soluzione reale");
        }
        write_ascii(con, "\n");
    }
    // No factor of the study belongs to the numerator, so there was no equation to list.
    if (!any) {
        write_text(con, "il numeratore non si annulla mai\n");
    }
}

void write_comparison_json(json_writer& json, comparison relation) {
    write_key(json, "relazione");
    // Uses a default notation and not the console's, so the value of this key doesn't change with
    // the console's settings.
    write_string_by(json, [relation](console& con) { write_comparison(con, notation{}, relation); });
}

namespace {

// The texts of the set under UTF-8, as in a UTF-8 locale, whatever the console's.
template <typename Write> void write_utf8_string(json_writer& json, Write write) {
    write_string_by(json, [&write](console& con) {
        const bool was = con.utf8_texts;
        // The console's flag is changed just while this string is written and then put back, so
        // what follows on the same console keeps its own setting.
        con.utf8_texts = true;
        write(con);
        con.utf8_texts = was;
    });
}

// The place of the factor of point i in N's factorisation, -1 when it is none of N's.
std::int64_t numerator_place(const sign_study& study, const irreducible_factorisation& numerator, std::size_t i) {
    // The study numbers the factors of numerator and denominator together, while the JSON refers
    // to places in the factorisation of N. The two numberings can differ, so the factor is found
    // by comparing polynomials.
    const polynomial& p = study.factors.factors[study.solutions.solutions[i].factor].factor;
    for (std::size_t f = 0; f < numerator.count; ++f) {
        if (same_polynomial(numerator.factors[f].factor, p)) {
            return static_cast<std::int64_t>(f);
        }
    }
    return -1;
}

// The points with `which` (all with null); with `numerator`, each with its factor's place in it.
void write_points_json(json_writer& json, const sign_study& study, const bool* which,
                       const irreducible_factorisation* numerator = nullptr) {
    begin_array(json);
    for (std::size_t i = 0; i < study.point_count; ++i) {
        if (which == nullptr || which[i]) {
            write_value_object(json, study.solutions, study.solutions.solutions[i], 0,
                               numerator != nullptr ? numerator_place(study, *numerator, i) : -1);
        }
    }
    end_array(json);
}

// Writes the 2k + 1 marks in the column order of write_grid. The undefined mark is always the
// UTF-8 symbol here, never the ASCII "X", and an empty cell becomes an empty string.
void write_signs_json(json_writer& json, const std::array<char, most_entries>& signs, std::size_t k) {
    begin_array(json);
    for (std::size_t e = 0; e < 2 * k + 1; ++e) {
        const char c = signs[e];
        write_string_by(json, [c](console& con) {
            write_ascii(con, c == 'n' ? "\xE2\x88\x84" : c == ' ' ? "" : std::string_view(&c, 1));
        });
    }
    end_array(json);
}

} // namespace

// study.factors covers both parts of the fraction, so numerator is passed apart to give the places
// of N's factors. Equations get the rejected zeros, inequalities the table of signs; both end with
// the solution set.
void write_study_json(json_writer& json, const sign_study& study, const irreducible_factorisation& numerator) {
    const std::size_t k = study.point_count;
    write_key(json, "soluzioni");
    begin_array(json);
    for (std::size_t i = 0; i < k; ++i) {
        const real_solution& s = study.solutions.solutions[i];
        // The multiplicity is the exponent of the point's factor in the numerator, so 0 means that
        // the point comes from the denominator alone.
        const std::int32_t multiplicity = study.in_numerator[s.factor];
        if (multiplicity == 0 || study.zero_of_denominator[i]) {
            continue; // not a zero of the fraction: its C.E. exclude it
        }
        write_value_object(json, study.solutions, s, multiplicity, numerator_place(study, numerator, i));
    }
    end_array(json);
    write_key(json, "esclusi");
    write_points_json(json, study, study.zero_of_denominator.data());
    if (study.relation == comparison::equal) {
        std::array<bool, most_points> both{};
        for (std::size_t i = 0; i < k; ++i) {
            // Picks the zeros shared by N and D. In (x - 1)/((x - 1)(x + 2)) = 0 that is 1, while
            // -2 appears just under "esclusi".
            both[i] = study.zero_of_numerator[i] && study.zero_of_denominator[i];
        }
        write_key(json, "non_accettabili");
        write_points_json(json, study, both.data(), &numerator);
    } else {
        write_key(json, "segni");
        begin_object(json);
        write_key(json, "punti");
        write_points_json(json, study, nullptr);
        write_key(json, "righe");
        begin_array(json);
        for (std::size_t r = 0; r < study.row_count; ++r) {
            const sign_row& row = study.rows[r];
            begin_object(json);
            write_key(json, "fattore");
            begin_object(json);
            write_key(json, "polinomio");
            write_polynomial(json, row.factor);
            write_key(json, "esponente");
            write_number(json, static_cast<std::int64_t>(row.exponent));
            end_object(json);
            write_key(json, "denominatore");
            write_boolean(json, row.denominator);
            write_key(json, "segni");
            write_signs_json(json, row.signs, k);
            end_object(json);
        }
        end_array(json);
        write_key(json, "prodotto");
        write_signs_json(json, study.product, k);
        end_object(json);
    }
    write_solution_set_json(json, study);
}

void write_solution_set_json(json_writer& json, const sign_study& study) {
    write_key(json, "insieme");
    begin_object(json);
    write_key(json, "testo");
    write_utf8_string(json, [&study](console& con) {
        // An equation with isolated solutions is listed from the start of each interval alone,
        // which holds because there each interval is a single point. An equation true on the whole
        // line, perhaps without some points, goes on to write_inequalities.
        if (study.relation == comparison::equal && study.interval_count > 0 && !(study.intervals[0].from_infinite)) {
            for (std::size_t i = 0; i < study.interval_count; ++i) {
                write_ascii(con, i > 0 ? symbols_of(notation_of(con)).either : "");
                write_ascii(con, "x = ");
                write_point(con, study, study.intervals[i].from);
            }
            return;
        }
        write_inequalities(con, study, study.intervals.data(), study.interval_count);
    });
    write_key(json, "intervalli_testo");
    write_utf8_string(json, [&study](console& con) { write_interval_set(con, study); });
    write_key(json, "intervalli");
    begin_array(json);
    for (std::size_t i = 0; i < study.interval_count; ++i) {
        const set_interval& in = study.intervals[i];
        begin_object(json);
        write_key(json, "da");
        // Taken after the key, so that the two positions enclose just the value of "da", and can
        // serve again for "a".
        const std::uint64_t from_start = output_position(*json.con);
        if (in.from_infinite) {
            write_null(json);
        } else {
            write_value_object(json, study.solutions, study.solutions.solutions[in.from]);
        }
        const std::uint64_t from_end = output_position(*json.con);
        write_key(json, "da_compreso");
        write_boolean(json, in.from_included);
        write_key(json, "a");
        // A point's interval: its end is the object just written, copied when still at hand.
        const bool point = !in.from_infinite && !in.to_infinite && in.from == in.to;
        if (in.to_infinite) {
            write_null(json);
        } else if (!point || !copy_value(json, from_start, from_end)) {
            write_value_object(json, study.solutions, study.solutions.solutions[in.to]);
        }
        write_key(json, "a_compreso");
        write_boolean(json, in.to_included);
        end_object(json);
    }
    end_array(json);
    end_object(json);
}

// An equation gets a sentence when it has no solution or is an identity, otherwise just an empty
// line; the interval set follows in all cases. An identity may still lack points: 0/(x - 1) = 0 is
// followed by "S = ℝ - {1}".
void write_solution_set(console& con, const sign_study& study) {
    if (study.relation != comparison::equal) {
        write_text(con, "\nSoluzione: ");
        write_inequalities(con, study, study.intervals.data(), study.interval_count);
        write_ascii(con, "\n");
    } else if (study.interval_count == 0) {
        // The accented letters given to write_text are single Latin-1 bytes, unlike the symbols
        // given to write_ascii, which are already in UTF-8.
        write_text(con, "\nL'equazione \xE8 impossibile.\n");
    } else if (study.intervals[0].from_infinite) {
        write_text(con, "\nL'equazione \xE8 un'identit\xE0.\n");
    } else {
        write_ascii(con, "\n");
    }
    write_interval_set(con, study);
    write_ascii(con, "\n");
}

} // namespace scomponi
