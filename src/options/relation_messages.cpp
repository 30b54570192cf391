/*
 * Turns a refused relation operand into printable pieces, or into the single position to report.
 * An error inside one side goes to the operand's own reporter; the others are built here, piece by
 * piece, and end with the help hint. The pieces are views of literals or of digits in the caller's
 * buffer, which must outlive the result.
 */
#include "options/relation_messages.hpp"

#include <charconv>

namespace scomponi {

error_lines describe_relation_error(const operand_relation& relation, std::array<char, 64>& numbers) {
    if (relation.error == relation_error::operand) {
        return describe_operand_error(relation.side_error, numbers);
    }
    error_lines lines;
    auto add = [&lines](std::string_view piece) {
        // No bound is checked: the longest message, a second relation sign, takes 8 of the 48
        // pieces. No piece holds user bytes, so from_user stays 0 and the Latin-1 accents are
        // written unescaped.
        lines.pieces[lines.count++] = piece;
    };
    char* next = numbers.data();
    auto add_number = [&](std::int64_t value) {
        char* const start = next;
        // Moving `next` on keeps an earlier number's digits intact. A message has at most two
        // numbers of up to 20 characters, so 40 of the 64 bytes suffice.
        next = std::to_chars(next, numbers.data() + numbers.size(), value).ptr;
        add(std::string_view(start, static_cast<std::size_t>(next - start)));
    };
    auto at_position = [&](std::size_t position) {
        add(" alla posizione ");
        add_number(static_cast<std::int64_t>(position));
    };
    switch (relation.error) {
    case relation_error::none:
    case relation_error::operand:
        // No error gives zero pieces, without even the hint.
        return lines;
    case relation_error::second_relation:
        add("scomponi: polinomio non valido: un secondo segno di relazione");
        at_position(relation.position);
        add(": c'\xE8 gi\xE0 quello");
        at_position(relation.other_position);
        break;
    case relation_error::nothing_before:
        add("scomponi: polinomio non valido: manca il primo membro prima del segno di relazione");
        at_position(relation.position);
        break;
    case relation_error::nothing_after:
        add("scomponi: polinomio non valido: manca il secondo membro dopo il segno di relazione");
        at_position(relation.position);
        break;
    case relation_error::zero_denominator:
        add("scomponi: polinomio non valido: un denominatore \xE8 identicamente nullo");
        at_position(relation.position);
        break;
    case relation_error::degree_too_high:
        add(relation.in_denominator ? "scomponi: il denominatore della forma normale ha grado "
                                    : "scomponi: il numeratore della forma normale ha grado ");
        add_number(relation.degree);
        add(": il grado deve essere al massimo 19");
        break;
    case relation_error::coefficient_range:
        add(relation.in_denominator ? "scomponi: nel denominatore della forma normale il coefficiente della x^"
                                    : "scomponi: nel numeratore della forma normale il coefficiente della x^");
        add_number(relation.degree);
        add(" supera l'intervallo degli interi a 32 bit con segno");
        break;
    }
    add("\n");
    add(help_hint);
    return lines;
}

std::size_t relation_position(const operand_relation& relation) {
    if (relation.error == relation_error::operand) {
        return relation.side_error.position;
    }
    // These two errors concern the computed normal form, not a place in the typed text, so they
    // report 0.
    return relation.error == relation_error::degree_too_high || relation.error == relation_error::coefficient_range
               ? 0
               : relation.position;
}

} // namespace scomponi
