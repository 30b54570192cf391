#include "options/options.hpp"

#ifndef SCOMPONI_VERSION
#error "SCOMPONI_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace scomponi {

command_line parse_command_line(int argc, const char* const* argv) {
    command_line line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            line.action = command::help;
            return line;
        }
        if (argument == "--version") {
            line.action = command::version;
            return line;
        }
        if (argument == "--no-wait") {
            line.no_wait = true;
        } else if (argument == "--complete") {
            line.complete = true;
        } else if (argument == "--rational") {
            line.rational = true;
        } else if (argument == "--ruffini") {
            line.ruffini = true;
        } else {
            line.action = command::unrecognised;
            line.argument = argument;
            return line;
        }
    }
    return line;
}

std::string_view usage_text() {
    return "Uso: scomponi [OPZIONE]...\n"
           "Scompone passo per passo un'equazione polinomiale a coefficienti interi.\n"
           "Chiede il grado (da 1 a 19) e i coefficienti dalla potenza pi\xF9 alta al termine\n"
           "noto, cerca gli zeri interi fra i divisori del termine noto, divide il polinomio\n"
           "per (x - zero) con la regola di Ruffini e scrive la scomposizione finale; poi\n"
           "attende un tasto.\n"
           "\n"
           "      --rational  cerca anche gli zeri razionali p/q (p divisore del termine noto,\n"
           "                  q del coefficiente direttivo) quando nessun intero lo \xE8, e\n"
           "                  raccoglie x quando il termine noto \xE8 nullo\n"
           "      --ruffini   disegna la tabella di Ruffini di ogni divisione\n"
           "      --complete  scrive anche la scomposizione in fattori irriducibili sugli interi\n"
           "      --no-wait   non attende il tasto finale (per script e pipe)\n"
           "      --help      mostra questo aiuto ed esce\n"
           "      --version   mostra la versione ed esce\n"
           "\n"
           "Stato di uscita: il codice del tasto premuto alla fine (255 senza terminale).\n"
           "Con --no-wait: 0 se il programma ha scritto una scomposizione, 1 se non ha potuto,\n"
           "2 per un input non valido o incompleto.\n"
           "In ogni caso 2 per un'opzione non riconosciuta o un errore di lettura o scrittura.\n"
           "\n"
           "Manuale completo: man scomponi\n";
}

std::string_view version_text(bool with_ntl) {
    if (with_ntl) {
        return "scomponi " SCOMPONI_VERSION "\n"
               "Licenza MIT: <https://opensource.org/licenses/MIT>.\n"
               "Con --complete usa NTL (LGPL 2.1 o successiva) e GMP (LGPL 3 o GPL 2 o successive).\n";
    }
    return "scomponi " SCOMPONI_VERSION "\n"
           "Licenza MIT: <https://opensource.org/licenses/MIT>.\n";
}

} // namespace scomponi
