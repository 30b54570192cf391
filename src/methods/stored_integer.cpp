/*
 * Converts between big_integer and its compact form: store peels off base 2^32 digits from the
 * least significant up, value folds them back from the most significant down.
 */
#include "methods/stored_integer.hpp"

namespace scomponi {

big_integer stored_integer::value() const {
    big_integer v(0);
    for (std::int32_t i = size; i-- > 0;) {
        v = shifted_left(v, 32) + static_cast<std::int64_t>(pieces[static_cast<std::size_t>(i)]);
    }
    return negative ? -v : v;
}

stored_integer store(const big_integer& v) {
    stored_integer s;
    // An oversized value leaves size at 0, which value() would read as 0: fits tells them apart.
    if (v.overflowed() || bit_width(v) > 32 * static_cast<int>(s.pieces.size())) {
        s.fits = false;
        return s;
    }
    s.negative = v.sign() < 0;
    big_integer rest = abs(v);
    while (!rest.is_zero()) {
        const big_division d = divide(rest, std::int64_t{1} << 32);
        s.pieces[static_cast<std::size_t>(s.size++)] = static_cast<std::uint32_t>(d.remainder);
        rest = d.quotient;
    }
    return s;
}

} // namespace scomponi
