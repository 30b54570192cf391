// A build without a factoriser in several letters: a factor that no school method splits is
// left whole.
#include "letters/literal_plan.hpp"

namespace scomponi {

literal_factoriser built_in_literal_factoriser() {
    return nullptr;
}

} // namespace scomponi
